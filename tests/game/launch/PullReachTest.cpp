// The pull the tutorial shows — from the waiting puck straight down to just above the view's
// bottom edge, which lies inside the window whatever its shape — must carry the lightest and the heaviest puck past the pile, whatever the
// window's shape. The game runs headless; the finger's window point is turned into the field
// point the window would report, through the letterboxed 9:16 view and the game's camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "RunProgram.h"
#include "TempFolder.h"
#include "game/pucks/PuckSizeTable.h"
#include "shell/tutorial/Tutor.h"

namespace {

using nlohmann::json;

std::string Here(const char* file) { return std::string(PUCKMERGE_ASSETS_DIR) + "/../tests/game/launch/" + file; }

json ReadJson(const std::string& path) {
    std::ifstream in(path);
    return json::parse(in);
}

struct WindowShape {
    const char* name;
    int w, h;
};

// The field y under the view's row `share` of its height from the top: the 9:16 view fitted
// into the window, then the camera's ray through that row meeting the field plane (z = 0).
float FieldYAtViewRow(const WindowShape& s, float share) {
    const json scene = ReadJson(std::string(PUCKMERGE_ASSETS_DIR) + "/scenes/Game.json");
    json cameras;
    for (const json& o : scene["objects"])
        if (o["name"] == "Cameras") cameras = o;
    const float camY = cameras["position"][1], camZ = cameras["position"][2];
    const float fov = cameras["components"][0]["fieldOfView"];
    const int viewH = std::min(s.h, s.w * 16 / 9);
    EXPECT_LE(viewH, s.h);  // the view, and so the pull's end, lies inside the window
    const float fromMiddle = share - 0.5f;
    return camY - fromMiddle * 2 * std::tan(fov * 0.5f * 3.14159265f / 180) * -camZ;
}

float Radius(int value) {
    int i = 0;
    for (int v = value; v > 2; v >>= 1) ++i;
    return 0.5f * PuckSizeTable::PuckDefaults()[static_cast<size_t>(i)] * PuckSizeTable::MODEL_UNIT;
}

}  // namespace

TEST(PullReach, TheTutorialsPullSendsA2AndA2048PastThePileOnEveryWindowShape) {
    const WindowShape shapes[] = {{"portrait 540x960", 540, 960},
                                  {"tall portrait 600x1200", 600, 1200},
                                  {"landscape 1280x720", 1280, 720},
                                  {"fullscreen 1920x1080", 1920, 1080}};
    const float launchY = 2.5f;
    for (const WindowShape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        // Where the tutorial's hand ends its pull.
        const float fingerY = FieldYAtViewRow(shape, 1 - Tutor::END_ABOVE_BOTTOM);
        ASSERT_LT(fingerY, launchY - 4);
        json script = json::array();
        for (float t : {3.0f, 6.0f}) {
            script.push_back({{"t", t}, {"pointer", "down"}, {"x", 0}, {"y", launchY}});
            script.push_back({{"t", t + 0.15f}, {"pointer", "move"}, {"x", 0}, {"y", fingerY}});
            script.push_back({{"t", t + 0.3f}, {"pointer", "up"}, {"x", 0}, {"y", fingerY}});
        }
        TempFolder folder;
        std::ofstream(folder.File("script.json")) << script.dump();
        const ProgramResult run = RunPuckmerge("sim --data-dir " + folder.path() + " --layout " + Here("reach_layout.json") +
                                               " --script " + folder.File("script.json") + " --seconds 14 --dump " +
                                               folder.File("dump.json"));
        ASSERT_EQ(run.status, 0) << run.output;
        const json dump = ReadJson(folder.File("dump.json"));
        float pileLowest = 1e9f;
        float shot2 = -1e9f, shot2048 = -1e9f;
        for (const json& p : dump["pucks"]) {
            const int value = p["value"];
            const float y = p["position"][1];
            const std::string path = p["path"];
            if (path.rfind("Layout/Pile", 0) == 0) pileLowest = std::min(pileLowest, y - Radius(value));
            else if (value == 2 && y > launchY + 1) shot2 = y;  // not the next one waiting
            else if (value == 2048) shot2048 = y;
        }
        ASSERT_LT(pileLowest, 1e9f) << dump.dump();
        EXPECT_GT(shot2, pileLowest) << dump.dump();
        EXPECT_GT(shot2048, pileLowest) << dump.dump();
    }
}
