#pragma once
// The player's input for the current frame, whatever its source (SDL window or a script).
// The pointer is in world x/y: the window's input source projects screen positions onto the
// field plane (z = 0); scripts give world positions directly. Each game context keeps its own
// input; the static calls read and write the one of the current context.
#include <string>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"

namespace Engine {

// Clears its per-frame flags when the runtime ends a frame. It registers when its game first
// uses it and never unregisters: the runtime ends before the context's slots.
class Input final : public RuntimeSystem {
public:
    Input() { Runtime::Current().AddSystem(this); }
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Pointer (mouse button 0 or the first touch).
    static bool GetPointerDown() { return Current()._down; }  // went down this frame
    static bool GetPointer() { return Current()._held; }      // is down
    static bool GetPointerUp() { return Current()._up; }      // went up this frame
    static Vector2 PointerPosition() { return Current()._position; }

    // Named keys: "escape", "f11", "space", ... pressed this frame.
    static bool GetKeyDown(const std::string& key);
    // Named UI buttons pressed this frame ("continue", "restart", "clear_field", "settings",
    // "modal_ok", ...). UI buttons with that name react as if clicked.
    static bool WasButtonPressed(const std::string& name);

    // --- written by input sources before or during the frame's input phase; the per-frame
    // flags are cleared when the frame ends, so input given before Frame() is seen once.
    static void PointerDown(Vector2 world);
    static void PointerMove(Vector2 world);
    static void PointerUp(Vector2 world);
    static void PressKey(const std::string& key) { Current()._keys.push_back(key); }
    static void PressButton(const std::string& name) { Current()._buttons.push_back(name); }
    static void Reset();

    void OnFrameEnd() override { ClearFrame(); }

private:
    static Input& Current() { return Shared<Input>(); }
    void ClearFrame();

    bool _down = false, _held = false, _up = false;
    Vector2 _position{};
    std::vector<std::string> _keys, _buttons;
};

}  // namespace Engine
