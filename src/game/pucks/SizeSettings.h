#pragma once
// The size tuning panel: one slider per value. Shown, the sliders read the stored scales (or
// the panel's defaults); hidden, they are stored and every puck reloads its size table
// (PuckEvents::CheckSizeChanges).
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "game/pucks/PuckSizeTable.h"

namespace Engine::UI {
class Slider;
class Text;
}  // namespace Engine::UI

class SizeSettings : public Engine::Component {
public:
    Engine::UI::Slider *puck2 = nullptr, *puck4 = nullptr, *puck8 = nullptr, *puck16 = nullptr, *puck32 = nullptr,
                       *puck64 = nullptr, *puck128 = nullptr, *puck256 = nullptr, *puck512 = nullptr,
                       *puck1024 = nullptr, *puck2048 = nullptr;
    Engine::UI::Text *text2 = nullptr, *text4 = nullptr, *text8 = nullptr, *text16 = nullptr, *text32 = nullptr,
                     *text64 = nullptr, *text128 = nullptr, *text256 = nullptr, *text512 = nullptr,
                     *text1024 = nullptr, *text2048 = nullptr;

    // Each shows its slider's value with one decimal place.
    void Set2x() { ShowValue(0); }
    void Set4x() { ShowValue(1); }
    void Set8x() { ShowValue(2); }
    void Set16x() { ShowValue(3); }
    void Set32x() { ShowValue(4); }
    void Set64x() { ShowValue(5); }
    void Set128x() { ShowValue(6); }
    void Set256x() { ShowValue(7); }
    void Set512x() { ShowValue(8); }
    void Set1024x() { ShowValue(9); }
    void Set2048x() { ShowValue(10); }

    // "F1": fixed point with one decimal place.
    static std::string FormatScale(float value);
    // What the panel's slider i starts at.
    static float InitialSliderValue(int i);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::array<Engine::UI::Slider*, PuckSizeTable::COUNT> Sliders() const;
    std::array<Engine::UI::Text*, PuckSizeTable::COUNT> Texts() const;
    void ShowValue(int i);

    Engine::Connections _connections;
};
