#pragma once
// What a built layout must keep so that play can reach what it shows: fail sensors that see
// only pucks, fail thresholds that come one after another, and breakable obstacles within reach
// of a puck resting on the field. `puckmerge levels check` runs these on every layout.
#include <string>
#include <vector>

namespace Engine {
class GameObject;
}

namespace LayoutRules {

struct Finding {
    std::string place;  // "object 'Layout/FailSensors/S3', component 'FailChecker'"
    std::string what;
};

struct Field {
    float left = -5, right = 5, top = 26, bottom = 0;  // inner faces of the walls
    float puckRadius = 0.2f;               // the smallest resting puck
    float mergeRange = 2.5f;               // the smallest merge reach of a puck (ice blocks)
};

// `roots` is the built layout; objects below a `boundaries` root (the field walls) are not
// field elements.
std::vector<Finding> Check(const std::vector<Engine::GameObject*>& roots,
                           const std::vector<Engine::GameObject*>& boundaries, const Field& field = {});

// The counts at which the warning, the modal screen and game over come, for `sensors` sensors.
struct FailSteps {
    int warning, modal, gameOver;
    bool InOrder() const { return 1 <= warning && warning < modal && modal < gameOver; }
};
FailSteps StepsOf(float warningValue, float criticalValue, int sensors);

}  // namespace LayoutRules
