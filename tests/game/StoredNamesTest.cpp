// Stored layouts and templates keep loading under the names they were written with.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Template.h"
#include "game/field/ForceArea.h"
#include "game/level/FailChecker.h"
#include "game/pucks/FreezeRotation.h"
#include "level/LevelFixture.h"

using namespace LevelTesting;
using nlohmann::json;

namespace {

// `name` becomes the suffix of the generated test, so it must be unique in the table and hold only
// characters gtest accepts. `check` runs on the instantiated object, after the load has reported
// no errors.
struct StoredCase {
    const char* name;
    const char* component;  // as data writes it
    std::function<void(Engine::GameObject&)> check;
};

// Dereferences the lookup directly, so a row that uses it passes only if its data yields a
// component found as ForceArea. That includes the rows whose type is "SlowArea".
float Strength(Engine::GameObject& o) { return o.GetComponent<ForceArea>()->forceModifier; }

class StoredNamesTest : public LevelTest, public ::testing::WithParamInterface<StoredCase> {};
class StoredFieldTest : public LevelTest {};

}  // namespace

TEST_P(StoredNamesTest, LoadsAsTheComponentItBecame) {
    const StoredCase& c = GetParam();
    std::vector<std::string> errors;
    const json root = {{"name", "Stored"}, {"components", json::array({json::parse(c.component)})}};
    auto t = Engine::Template::FromJson(root, "stored.json", errors);
    ASSERT_TRUE(t) << errors.front();
    ASSERT_TRUE(errors.empty()) << errors.front();
    Engine::GameObject* o = t->Instantiate({0, 0, 0}, Engine::Quaternion::Identity());
    c.check(*o);
}

// The "SlowArea" rows pin the change of sign: a slowModyfier of 4 loads as a forceModifier of -4,
// and leaving the factor out gives -2.5, where a bare ForceArea gives 0.
INSTANTIATE_TEST_SUITE_P(
    OldSpellings, StoredNamesTest,
    ::testing::Values(
        StoredCase{"RotationHold", R"({"type": "FrezeeRotation", "unParetUpValue": 3})",
                   [](Engine::GameObject& o) {
                       auto* hold = o.GetComponent<FreezeRotation>();
                       // ASSERT_NE returns from this lambda only, which is enough to keep the two
                       // lines below from using a null pointer.
                       ASSERT_NE(hold, nullptr);
                       EXPECT_STREQ(hold->TypeName(), "FreezeRotation");
                       EXPECT_FLOAT_EQ(hold->unParetUpValue, 3);
                   }},
        StoredCase{"SensorRay", R"({"type": "FailChecker", "hitLenght": 1.6})",
                   [](Engine::GameObject& o) { EXPECT_FLOAT_EQ(o.GetComponent<FailChecker>()->hitLength, 1.6f); }},
        StoredCase{"Boost", R"({"type": "ForceArea", "forceModyfier": 1.5})",
                   [](Engine::GameObject& o) { EXPECT_FLOAT_EQ(Strength(o), 1.5f); }},
        StoredCase{"BoostNewName", R"({"type": "ForceArea", "forceModifier": -1})",
                   [](Engine::GameObject& o) { EXPECT_FLOAT_EQ(Strength(o), -1); }},
        StoredCase{"SlowDefault", R"({"type": "SlowArea"})",
                   [](Engine::GameObject& o) { EXPECT_FLOAT_EQ(Strength(o), -2.5f); }},
        StoredCase{"SlowFactor", R"({"type": "SlowArea", "slowModyfier": 4})",
                   [](Engine::GameObject& o) { EXPECT_FLOAT_EQ(Strength(o), -4); }},
        StoredCase{"ForceAreaDefault", R"({"type": "ForceArea"})",
                   [](Engine::GameObject& o) { EXPECT_FLOAT_EQ(Strength(o), 0); }}),
    [](const auto& param) { return std::string(param.param.name); });

// The SensorRay row shows "hitLenght" accepted on a FailChecker. Here the same spelling sits on a
// ForceArea and must be reported, so old names are matched per type and not globally.
TEST_F(StoredFieldTest, AnOldFieldNameOnAnotherTypeIsStillUnknown) {
    std::vector<std::string> errors;
    const json root = {{"name", "Stored"}, {"components", json::array({{{"type", "ForceArea"}, {"hitLenght", 1}}})}};
    Engine::Template::FromJson(root, "stored.json", errors);
    // Stops the test on any other count, since the next line indexes the first error.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("field 'hitLenght': unknown field"), std::string::npos) << errors[0];
}
