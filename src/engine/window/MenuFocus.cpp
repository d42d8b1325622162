#include "engine/window/MenuFocus.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/input/Input.h"
#include "engine/render/Canvas.h"
#include "engine/render/UiPass.h"
#include "engine/render/ui/Button.h"
#include "engine/render/ui/Screen.h"
#include "engine/render/ui/Slider.h"
#include "engine/render/ui/Widget.h"

namespace Engine {

std::vector<UI::Widget*> MenuFocus::Controls() {
    std::vector<UI::Widget*> widgets;
    UiPass::CollectWidgets(widgets);
    // The topmost modal screen: the controls drawn after it (on it) are the menu's.
    size_t from = widgets.size();
    for (size_t i = widgets.size(); i-- > 0;) {
        auto* screen = dynamic_cast<UI::Screen*>(widgets[i]);
        if (screen && screen->raycastTarget && screen->Visible()) {
            from = i + 1;
            break;
        }
    }
    std::vector<UI::Widget*> out;
    for (size_t i = from; i < widgets.size(); ++i)
        if (widgets[i]->raycastTarget && widgets[i]->Visible() && !dynamic_cast<UI::Screen*>(widgets[i]))
            out.push_back(widgets[i]);
    std::stable_sort(out.begin(), out.end(), [](UI::Widget* a, UI::Widget* b) {
        const UI::Rect ra = a->ScreenRect(), rb = b->ScreenRect();
        // Rows first (controls whose middles lie within 40 pixels share a row), then columns.
        const float ya = ra.y + ra.h / 2, yb = rb.y + rb.h / 2;
        if (std::abs(ya - yb) > 40) return ya < yb;
        return ra.x < rb.x;
    });
    return out;
}

UI::Widget* MenuFocus::focused() const {
    const std::vector<UI::Widget*> controls = Controls();
    if (controls.empty()) return nullptr;
    UI::Widget* w = _focus.get();
    if (!w || std::find(controls.begin(), controls.end(), w) == controls.end()) {
        // A screen that just opened focuses its last control: the one that goes on.
        w = controls.back();
        _focus = w;
    }
    return w;
}

void MenuFocus::Move(int step) {
    const std::vector<UI::Widget*> controls = Controls();
    UI::Widget* now = focused();
    if (!now) return;
    const auto at = std::find(controls.begin(), controls.end(), now) - controls.begin();
    const auto n = static_cast<std::ptrdiff_t>(controls.size());
    _focus = controls[static_cast<size_t>(((at + step) % n + n) % n)];
}

namespace {

// One press on a focused slider: a tenth of its range, at least one step of a whole-number one.
void Nudge(UI::Slider& slider, int direction) {
    float step = (slider.maxValue - slider.minValue) * MenuFocus::SLIDER_STEP;
    if (slider.wholeNumbers) step = std::copysign(std::max(1.0f, std::round(std::fabs(step))), step);
    slider.SetValue(slider.value() + step * static_cast<float>(direction));
}

// Without a menu, the visible button whose shortcut the event names is clicked.
bool PressShortcut(const SDL_Event& e) {
    std::string name;
    bool pad = false;
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        name = SDL_GetKeyName(e.key.keysym.sym);
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    } else if (e.type == SDL_CONTROLLERBUTTONDOWN) {
        const char* button = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
        name = button ? button : "";
        pad = true;
    }
    if (name.empty()) return false;
    std::vector<UI::Widget*> widgets;
    UiPass::CollectWidgets(widgets);
    for (UI::Widget* w : widgets) {
        auto* button = dynamic_cast<UI::Button*>(w);
        if (button && button->Visible() && (pad ? button->padShortcut : button->shortcut) == name) {
            button->Click();
            return true;
        }
    }
    return false;
}

}  // namespace

bool MenuFocus::HandleEvent(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN && e.type != SDL_CONTROLLERBUTTONDOWN) return false;  // pointers go on unlooked-at
    UI::Widget* w = focused();
    if (!w) return PressShortcut(e);  // no menu: a button's own key, else the keys aim
    int step = 0, across = 0;  // to the previous/next control; left/right
    bool press = false, back = false;
    if (e.type == SDL_KEYDOWN) {
        switch (e.key.keysym.sym) {
            case SDLK_UP: case SDLK_w: step = -1; break;
            case SDLK_DOWN: case SDLK_s: step = 1; break;
            case SDLK_LEFT: case SDLK_a: across = -1; break;
            case SDLK_RIGHT: case SDLK_d: across = 1; break;
            case SDLK_TAB: step = (e.key.keysym.mod & KMOD_SHIFT) ? -1 : 1; break;
            case SDLK_RETURN: case SDLK_KP_ENTER: case SDLK_SPACE: press = !e.key.repeat; break;
            default: return false;
        }
    } else {
        switch (e.cbutton.button) {
            case SDL_CONTROLLER_BUTTON_DPAD_UP: step = -1; break;
            case SDL_CONTROLLER_BUTTON_DPAD_DOWN: step = 1; break;
            case SDL_CONTROLLER_BUTTON_DPAD_LEFT: across = -1; break;
            case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: across = 1; break;
            case SDL_CONTROLLER_BUTTON_A: press = true; break;
            case SDL_CONTROLLER_BUTTON_B: back = true; break;
            default: return false;
        }
    }
    auto* slider = dynamic_cast<UI::Slider*>(w);
    if (across && slider && slider->interactable) Nudge(*slider, across);
    else if (across) step = across;  // elsewhere left and right move the focus too
    if (step) Move(step);
    if (back) Input::PressKey("escape");
    // A slider has no press: a pointer pressed in its middle would move it there.
    if (press && !slider) {
        // Pressed as a pointer presses it, in its middle.
        const UI::Rect r = w->ScreenRect();
        const Vector2 middle{r.x + r.w / 2, r.y + r.h / 2};
        w->PointerDown(middle);
        w->PointerUp(middle, true);
    }
    return true;
}

void MenuFocus::Draw(Canvas& canvas, float k) const {
    if (UI::Widget* w = focused()) DrawRing(canvas, w->ScreenRect(), k);
}

void MenuFocus::DrawRing(Canvas& canvas, const UI::Rect& r, float k) {
    const float pad = 12, width = 8;
    const Color c{1, 0.85f, 0.3f, 1};
    const float x0 = (r.x - pad) * k, y0 = (r.y - pad) * k, x1 = (r.x + r.w + pad) * k, y1 = (r.y + r.h + pad) * k;
    const float t = width * k;
    canvas.FillRect(x0, y0, x1 - x0, t, c);
    canvas.FillRect(x0, y1 - t, x1 - x0, t, c);
    canvas.FillRect(x0, y0, t, y1 - y0, c);
    canvas.FillRect(x1 - t, y0, t, y1 - y0, c);
}

}  // namespace Engine
