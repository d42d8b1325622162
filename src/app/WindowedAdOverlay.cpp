/*
 * Paints the ad and answers its input from the ad screen's state, read afresh in each call, so
 * nothing is kept here between calls. The layout is in reference pixels: Draw multiplies it by the
 * scale, while Press compares unscaled points. Key becomes a press at the button's centre, so keys
 * and pointer pass the same test of whether the ad may be closed.
 */
#include "app/WindowedAdOverlay.h"

#include <cmath>

#include "app/AdPlacementName.h"
#include "engine/window/MenuFocus.h"
#include "engine/render/Canvas.h"
#include "engine/render/Palette.h"
#include "engine/render/TextRenderer.h"
#include "kit/VelmoraLocalization.h"
#include "kit/VelmoraLocalizationText.h"
#include "platform/ads/AdScreen.h"

namespace App {
namespace {

// Reference-pixel rectangle of the close button (top right, out of the way of the countdown).
constexpr float CLOSE_X = 900, CLOSE_Y = 60, CLOSE_SIZE = 120;

}  // namespace

bool WindowedAdOverlay::Showing() { return Platform::Ads::AdScreen::Current().showing; }

void WindowedAdOverlay::Draw(Engine::Canvas& canvas, Engine::TextRenderer& text, float k) {
    const auto state = Platform::Ads::AdScreen::Current();
    if (!state.showing) return;
    using Engine::Color;
    // Opaque over the whole reference area, so the game's picture does not show through.
    canvas.FillRect(0, 0, 1080 * k, 1920 * k, {0.05f, 0.05f, 0.08f, 1});
    canvas.FillRoundedRect(90 * k, 560 * k, 900 * k, 700 * k, 40 * k, {0.22f, 0.36f, 0.75f, 1});
    const bool rewarded = state.format == Platform::Ads::AdFormat::Rewarded;
    const std::string title = rewarded ? VelmoraSpace::VelmoraLocalization::LocalizedOrEnglish("rewarded_ad", "Rewarded ad")
                                       : VelmoraSpace::VelmoraLocalization::LocalizedOrEnglish("ad", "Ad");
    text.Draw(VelmoraLocalizationText::Transform(title, TextTransformation::ToUpper), {540 * k, 760 * k}, 110 * k,
              {1, 1, 1, 1}, Engine::HAlign::Center, true, 860 * k);
    text.Draw(AdPlacementName(state.placement), {540 * k, 900 * k}, 40 * k, {0.85f, 0.9f, 1, 1}, Engine::HAlign::Center, false, 860 * k);
    // Rounded up, so 4.2 s shows 5 and the last second shows 1 rather than 0; at zero the number
    // is gone.
    if (state.secondsLeft > 0)
        text.Draw(std::to_string(static_cast<int>(std::ceil(state.secondsLeft))), {540 * k, 1080 * k}, 120 * k, {1, 0.85f, 0.3f, 1});
    if (state.closable) {
        canvas.FillCircle({(CLOSE_X + CLOSE_SIZE / 2) * k, (CLOSE_Y + CLOSE_SIZE / 2) * k}, CLOSE_SIZE / 2 * k, {1, 1, 1, 0.9f});
        text.Draw("X", {(CLOSE_X + CLOSE_SIZE / 2) * k, (CLOSE_Y + CLOSE_SIZE / 2) * k}, 64 * k, {0.1f, 0.1f, 0.12f, 1}, Engine::HAlign::Center, false);
        // The ring takes the rectangle in reference pixels and the scale apart, unlike the calls
        // above, which get scaled figures.
        Engine::MenuFocus::DrawRing(canvas, {CLOSE_X, CLOSE_Y, CLOSE_SIZE, CLOSE_SIZE}, k);
    }
}

void WindowedAdOverlay::Press(Engine::Vector2 p) {
    const auto state = Platform::Ads::AdScreen::Current();
    if (!state.showing || !state.closable) return;
    // The whole square counts, edges included, not just the drawn circle: x from 900 to 1020 and y
    // from 60 to 180.
    if (p.x >= CLOSE_X && p.x <= CLOSE_X + CLOSE_SIZE && p.y >= CLOSE_Y && p.y <= CLOSE_Y + CLOSE_SIZE)
        Platform::Ads::AdScreen::RequestClose();
}

void WindowedAdOverlay::Key(const SDL_Event& e) {
    bool press = false;
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        const SDL_Keycode key = e.key.keysym.sym;
        press = key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE || key == SDLK_ESCAPE || key == SDLK_AC_BACK;
    } else if (e.type == SDL_CONTROLLERBUTTONDOWN) {
        press = e.cbutton.button == SDL_CONTROLLER_BUTTON_A || e.cbutton.button == SDL_CONTROLLER_BUTTON_B;
    }
    // The centre, (960, 120), always lies inside the button, so Press alone decides: before the ad
    // is closable the key does nothing.
    if (press) Press({CLOSE_X + CLOSE_SIZE / 2, CLOSE_Y + CLOSE_SIZE / 2});
}

}  // namespace App
