// From process start to the kit's `initialized` flag, with the bundled configuration document
// and no configuration host: the goal is at most three frames of the loop. Prints the frame
// count and the wall time of this run; exits 1 when the goal is missed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "kit/Velmora.h"
#include "kit/VelmoraConfig.h"

int main() {
    const auto begin = std::chrono::steady_clock::now();
    constexpr int MAX_FRAMES = 3;
    char pattern[] = "/tmp/puckmerge_kit_bench_XXXXXX";
    const std::string folder = mkdtemp(pattern);
    unsetenv("PUCKMERGE_CONFIG_HOST");

    int frames = 0;
    {
        Engine::Context context;  // a fresh game: its own data folder, log and build settings
        Engine::Runtime& runtime = context.runtime();
        Engine::Log::SetEchoToStderr(false);
        Engine::DataFolder::Use(folder);
        VelmoraConfig::Init();
        while (!Velmora::Current().initialized && frames < 100) {
            runtime.Frame(1.0f / 60.0f);
            ++frames;
        }
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    std::filesystem::remove_all(folder);
    std::printf("kit start: %d frames (goal <= %d), %.2f ms wall time\n", frames, MAX_FRAMES, ms);
    return frames <= MAX_FRAMES ? 0 : 1;
}
