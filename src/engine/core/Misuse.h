#pragma once
// A caller broke an engine contract in a way the engine can step over without harm (cancelling
// a delayed call it was never given). A player's game logs it as an error and goes on; the test
// main installs a handler that fails the running test, so the fault is found where it is made.
#include <functional>
#include <string>

namespace Engine {

using MisuseHandler = std::function<void(const std::string& message)>;

void ReportMisuse(const std::string& message);
// Replaces the handler for the whole process (an empty one restores the log line); returns the
// previous handler.
MisuseHandler SetMisuseHandler(MisuseHandler handler);

}  // namespace Engine
