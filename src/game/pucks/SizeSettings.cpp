/*
 * Links a row of sliders to the stored puck scales and prints each slider's value in the text
 * beside it. Awake fills the sliders from the preferences, OnEnable connects their change events
 * to the texts, and OnDisable drops those connections, writes the values back and announces the
 * change. One index ties slider, text, preference key and default together.
 */
#include "game/pucks/SizeSettings.h"

#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Context.h"
#include "engine/core/Prefs.h"
#include "engine/render/ui/Slider.h"
#include "engine/render/ui/Text.h"
#include "game/hubs/PuckEvents.h"

// The order must match PuckSizeTable::Keys() and Texts(): index 3 is puck16, text16 and the key
// for 16. A swapped pair would store one value's scale under another's key.
std::array<Engine::UI::Slider*, PuckSizeTable::COUNT> SizeSettings::Sliders() const {
    return {puck2, puck4, puck8, puck16, puck32, puck64, puck128, puck256, puck512, puck1024, puck2048};
}

std::array<Engine::UI::Text*, PuckSizeTable::COUNT> SizeSettings::Texts() const {
    return {text2, text4, text8, text16, text32, text64, text128, text256, text512, text1024, text2048};
}

std::string SizeSettings::FormatScale(float value) {
    // The longest finite float takes 39 digits, so with sign, point, decimal and terminator it
    // needs 43 bytes and fits. 973 gives "973.0".
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(value));
    return buffer;
}

float SizeSettings::InitialSliderValue(int i) {
    const size_t k = static_cast<size_t>(i);
    return Engine::Prefs::GetFloat(PuckSizeTable::Keys()[k], PuckSizeTable::PanelDefaults()[k]);
}

void SizeSettings::Awake() {
    const auto sliders = Sliders();
    for (int i = 0; i < PuckSizeTable::COUNT; ++i)
        if (auto* slider = sliders[static_cast<size_t>(i)]) {
            slider->SetValueWithoutNotify(InitialSliderValue(i));
            // The value was set without a notification, so the text has to be brought up to date
            // by hand.
            ShowValue(i);
        }
}

void SizeSettings::OnEnable() {
    const auto sliders = Sliders();
    for (int i = 0; i < PuckSizeTable::COUNT; ++i)
        if (auto* slider = sliders[static_cast<size_t>(i)])
            _connections += slider->onValueChanged.Connect([this, i](float) { ShowValue(i); });
}

void SizeSettings::OnDisable() {
    _connections.Clear();
    const auto sliders = Sliders();
    for (int i = 0; i < PuckSizeTable::COUNT; ++i)
        if (auto* slider = sliders[static_cast<size_t>(i)]) {
            Engine::Prefs::SetFloat(PuckSizeTable::Keys()[static_cast<size_t>(i)], slider->value());
        }
    // Raised only after the whole loop, because each listening PuckMaterial rereads all eleven
    // scales from the preferences; raised earlier, it would pick up a mix of old and new ones.
    context().Get<PuckEvents>().CheckSizeChanges.Raise();
}

void SizeSettings::ShowValue(int i) {
    Engine::UI::Slider* slider = Sliders()[static_cast<size_t>(i)];
    Engine::UI::Text* text = Texts()[static_cast<size_t>(i)];
    if (slider && text) text->SetText(FormatScale(slider->value()));
}

REGISTER_COMPONENT(SizeSettings) {
    type.Field("puck2", &SizeSettings::puck2).Field("puck4", &SizeSettings::puck4).Field("puck8", &SizeSettings::puck8)
        .Field("puck16", &SizeSettings::puck16).Field("puck32", &SizeSettings::puck32)
        .Field("puck64", &SizeSettings::puck64).Field("puck128", &SizeSettings::puck128)
        .Field("puck256", &SizeSettings::puck256).Field("puck512", &SizeSettings::puck512)
        .Field("puck1024", &SizeSettings::puck1024).Field("puck2048", &SizeSettings::puck2048)
        .Field("text2", &SizeSettings::text2).Field("text4", &SizeSettings::text4).Field("text8", &SizeSettings::text8)
        .Field("text16", &SizeSettings::text16).Field("text32", &SizeSettings::text32)
        .Field("text64", &SizeSettings::text64).Field("text128", &SizeSettings::text128)
        .Field("text256", &SizeSettings::text256).Field("text512", &SizeSettings::text512)
        .Field("text1024", &SizeSettings::text1024).Field("text2048", &SizeSettings::text2048);
}
