#pragma once
// A clickable button. A click comes from the window (pointer released over it) or from a
// named press, Engine::Input::PressButton(buttonName) — the way scripts and the bot click.
// Subscribers run in the frame update of the frame the click arrived in.
#include <algorithm>
#include <string>

#include "engine/core/Event.h"
#include "engine/render/ui/Widget.h"

namespace Engine::UI {

class Button : public Widget {
public:
    Button() { raycastTarget = true; }

    std::string buttonName;
    std::string label;        // drawn centred, optional
    float fontSize = 52;
    std::string icon;         // optional Picture sprite drawn in the button
    bool interactable = true;
    // While no modal screen shows, this key (SDL's name in lower case, "c") or controller
    // button (SDL's name, "y") clicks it, for players without a pointer.
    std::string shortcut;
    std::string padShortcut;

    // The click is traced as a "ui" line with the button's name, so the event itself is not.
    Event<> onClick{UNTRACED};

    // Space kept clear of the label at each end of a button `w` × `h`: its rounded end and a
    // little more, so no label runs edge to edge.
    static float LabelPadding(float w, float h) { return std::max(0.3f * std::min(w, h), 0.35f * h); }

    // Queues a click for this frame's update (what the window's hit test calls).
    void Click() { _pending = true; }
    bool pressedVisual() const { return _pressedVisual; }

    void Update() override;
    void OnDisable() override { _pending = false; _pressedVisual = false; }
    void PointerDown(Vector2) override { _pressedVisual = true; }
    void PointerUp(Vector2, bool inside) override;

private:
    bool _pending = false;
    bool _pressedVisual = false;
};

}  // namespace Engine::UI
