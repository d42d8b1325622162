// A player's first run prints nothing alarming: no error or warning line but the one that says
// there is no sound, and nothing SDL or ALSA print on their own, with a display and without.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "RunProgram.h"
#include "TempFolder.h"

namespace {

// A clean session (no runtime folder, no sound server, no chosen audio driver), keeping only
// what the sanitizer build needs. The window draws through Mesa, whose allocations outlive the
// leak check (as in the other window tests).
std::string CleanEnvironment(const TempFolder& home, bool window) {
    std::string env = "env -i PATH=/usr/bin:/bin HOME=" + home.path();
    for (const char* keep : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "ASAN_SYMBOLIZER_PATH"})
        if (const char* value = std::getenv(keep)) env += std::string(" ") + keep + "='" + value + "'";
    if (window) env += " LSAN_OPTIONS=detect_leaks=0";
    else if (const char* lsan = std::getenv("LSAN_OPTIONS")) env += std::string(" LSAN_OPTIONS='") + lsan + "'";
    return env + " ";
}

TEST(FirstRun, PrintsNothingAlarming) {
    struct Case {
        const char* name;
        std::string wrap;  // what runs the game
        int soundLines;    // "[warning] No sound" lines expected
    };
    const Case cases[] = {{"without a display", "", 0}, {"in a virtual display", "xvfb-run -a ", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.wrap.empty() && std::system("command -v xvfb-run >/dev/null 2>&1") != 0) continue;
        TempFolder home;
        const ProgramResult r = RunProgram(CleanEnvironment(home, !c.wrap.empty()) + c.wrap + PUCKMERGE_BINARY + " --seconds 3");
        EXPECT_EQ(r.status, 0) << r.output;
        int sound = 0;
        std::istringstream lines(r.output);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("[warning] No sound: ", 0) == 0) {
                ++sound;
                continue;
            }
            EXPECT_EQ(line.rfind("[error]", 0), std::string::npos) << line;
            EXPECT_EQ(line.rfind("[warning]", 0), std::string::npos) << line;
            for (const char* noise : {"ALSA", "XDG_RUNTIME_DIR", "onConversionData"})
                EXPECT_EQ(line.find(noise), std::string::npos) << line;
        }
        EXPECT_EQ(sound, c.soundLines) << r.output;
    }
}

TEST(FirstRun, VerboseShowsTheDebugLines) {
    TempFolder home;
    const ProgramResult r = RunProgram(CleanEnvironment(home, false) + PUCKMERGE_BINARY + " --seconds 2 --verbose");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("[debug] onConversionDataSuccess"), std::string::npos) << r.output;
}

}  // namespace
