#pragma once
// Whether a window can be opened on this machine (a display server is reachable).
namespace Engine::Display {

bool CanOpen();

}  // namespace Engine::Display
