// A second start on the data folder of a running game: a player who started it from a menu
// sees no log, so it says so in a message box on screen (and in the log), then exits once the
// box is closed. The box is found and its button pressed as a player would, on the X server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "RunProgram.h"
#include "TempFolder.h"
#include "engine/core/AtomicFile.h"

namespace {

TEST(ShellSecondStart, SaysSoInAMessageBoxThenExits) {
    for (const char* tool : {"xvfb-run", "xdotool", "xwininfo"})
        if (std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) != 0)
            GTEST_SKIP() << tool << " is not installed";
    TempFolder dir;
    const std::string game = std::string(PUCKMERGE_BINARY) + " --data-dir " + dir.File("data");
    // The box is the top-level window named Puckmerge without the game's class; its only
    // button sits in the middle of its lower part.
    const std::string script =
        game + " --seconds 25 > " + dir.File("first.log") + " 2>&1 & first=$!; sleep 3; " +
        game + " > " + dir.File("second.log") + " 2>&1 & second=$!; box=; "
        "for i in $(seq 100); do "
        "  box=$(xwininfo -root -tree | awk \"/\\\"Puckmerge\\\": \\\\(\\\\)/ {print \\$1}\"); "
        "  [ -n \"$box\" ] && break; sleep 0.1; done; "
        "[ -n \"$box\" ] || { echo no box; kill $first $second; exit 3; }; "
        "xwininfo -id $box > " + dir.File("box.txt") + "; "
        "x=$(awk \"/Absolute upper-left X/ {print \\$4}\" " + dir.File("box.txt") + "); "
        "y=$(awk \"/Absolute upper-left Y/ {print \\$4}\" " + dir.File("box.txt") + "); "
        "w=$(awk \"/Width/ {print \\$2}\" " + dir.File("box.txt") + "); "
        "h=$(awk \"/Height/ {print \\$2}\" " + dir.File("box.txt") + "); "
        "xdotool mousemove $((x + w / 2)) $((y + h - 40)) click 1; "
        "for i in $(seq 50); do kill -0 $second 2>/dev/null || break; sleep 0.1; done; "
        "kill -0 $second 2>/dev/null && { echo still open; kill $first $second; exit 4; }; "
        "wait $second; rc=$?; kill $first; exit $rc";
    const ProgramResult r = RunProgram("SDL_AUDIODRIVER=dummy LSAN_OPTIONS=detect_leaks=0 xvfb-run -a -s \"-screen 0 1000x1000x24\" "
                                       "sh -c '" + script + "'");
    EXPECT_EQ(r.status, 1) << "the second start ends with status 1 once the box is closed: " << r.output;
    const std::string box = Engine::ReadWholeFile(dir.File("box.txt")).value_or("");
    EXPECT_NE(box.find("Map State: IsViewable"), std::string::npos) << box;
    EXPECT_NE(Engine::ReadWholeFile(dir.File("second.log")).value_or("").find("is in use by another running game"),
              std::string::npos);
}

}  // namespace
