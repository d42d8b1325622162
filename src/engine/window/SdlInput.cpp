/*
 * Turns SDL mouse and key events into calls on the interface pointer or on Input. The left press
 * picks the receiver, and the moves and release after it follow that choice, not what lies under
 * the cursor.
 */
#include "engine/window/SdlInput.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace Engine {

bool SdlInput::WindowToWorld(float x, float y, Vector2& world) const {
    Camera* cam = Camera::main();
    if (!cam) return false;
    const Vector2 v = _renderer.WindowToView(x, y);
    const Vector3 origin = cam->viewPosition();
    const Vector3 dir = cam->ScreenToWorldPoint({v.x, v.y, 1}) - origin;
    // A ray parallel to the plane never meets it, and the division below would blow up.
    if (std::fabs(dir.z) < 1e-6f) return false;
    // Solves origin.z + dir.z * t = 0: from z = -10 with dir.z = 1, t is 10. Zero or less means
    // the plane is not ahead.
    const float t = -origin.z / dir.z;
    if (t <= 0) return false;
    const Vector3 hit = origin + dir * t;
    world = {hit.x, hit.y};
    return true;
}

void SdlInput::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN: {
            if (e.button.button != SDL_BUTTON_LEFT) return;
            const float x = static_cast<float>(e.button.x), y = static_cast<float>(e.button.y);
            if (_ui.Down(_renderer.WindowToReference(x, y))) return;
            Vector2 w;
            if (WindowToWorld(x, y, w)) {
                Input::PointerDown(w);
                // Set only when the ray hit, so a press Input never got sends no release either.
                _fieldPointer = true;
            }
            return;
        }
        case SDL_MOUSEMOTION: {
            const float x = static_cast<float>(e.motion.x), y = static_cast<float>(e.motion.y);
            if (_ui.Captured()) { _ui.Move(_renderer.WindowToReference(x, y)); return; }
            Vector2 w;
            if (WindowToWorld(x, y, w)) Input::PointerMove(w);
            return;
        }
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button != SDL_BUTTON_LEFT) return;
            const float x = static_cast<float>(e.button.x), y = static_cast<float>(e.button.y);
            if (_ui.Captured()) { _ui.Up(_renderer.WindowToReference(x, y)); return; }
            if (!_fieldPointer) return;
            _fieldPointer = false;
            // WindowToWorld writes only on success, so a release that misses the plane ends at
            // Input's last position.
            Vector2 w = Input::PointerPosition();
            WindowToWorld(x, y, w);
            Input::PointerUp(w);
            return;
        }
        case SDL_KEYDOWN: {
            if (e.key.repeat) return;
            std::string name = SDL_GetKeyName(e.key.keysym.sym);
            // "Escape" becomes "escape"; tolower needs the unsigned char for non-ASCII bytes.
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (!name.empty()) Input::PressKey(name);
            return;
        }
        default:
            return;
    }
}

}  // namespace Engine
