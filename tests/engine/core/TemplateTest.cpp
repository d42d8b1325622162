/*
 * Checks that JSON templates and scene lists become live objects with the right fields and
 * references, and that bad input yields precise messages. The tests pass parsed JSON to
 * Template::FromJson or ObjectList::FromJson along with an error list; on success they instantiate
 * the result and inspect its components. A template that a list places by name must be added to
 * TemplateLibrary::Current() before the list is parsed, because an unknown name already fails
 * there. A reference that goes wrong only during instantiation is looked for in the log instead,
 * since Instantiate takes no error list.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "RowName.h"

using namespace Engine;
using nlohmann::json;

namespace {

class TestMover : public Component {
public:
    float speed = 1;
    int hits = 0;
    Vector3 target{};
    GameObject* tip = nullptr;
    const Template* spawn = nullptr;
    // Awake copies speed here, so a test can tell a value set before Awake (2.5 from GOOD) from
    // one set after it (the default 1). The -1 means Awake has not run.
    float speedAtAwake = -1;
    void Awake() override { speedAtAwake = speed; }
};

// These strings are the keys a component's JSON may use. A key that is not registered is reported
// as an unknown field, so speedAtAwake cannot be set from JSON.
REGISTER_COMPONENT(TestMover) {
    type.Field("speed", &TestMover::speed)
        .Field("hits", &TestMover::hits)
        .Field("target", &TestMover::target)
        .Field("tip", &TestMover::tip)
        .Field("spawn", &TestMover::spawn);
}

// Lists refer to this template by its "name", Mover, not by the file name given to FromJson. The
// path "Arm/Tip" starts below the object that holds the component, so the root's own name is not
// part of it.
const char* GOOD = R"({
  "name": "Mover", "layer": 3, "position": [1, 2, 0], "rotation": [0, 0, 90],
  "components": [ { "type": "TestMover", "speed": 2.5, "hits": 3, "target": [0, 5, 0], "tip": "Arm/Tip" } ],
  "children": [ { "name": "Arm", "children": [ { "name": "Tip", "active": false } ] } ]
})";

class TemplateTest : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the context still exists while the
    // library is emptied. Several tests add a template called Mover, and each must start without
    // the previous one.
    void TearDown() override { TemplateLibrary::Current().Clear(); }
    Context context;
    // Must stay below context: members are initialised in declaration order, and this one is bound
    // from it.
    Runtime& rt = context.runtime();
};

}  // namespace

TEST_F(TemplateTest, FieldsAreSetBeforeAwakeAndReferencesResolve) {
    std::vector<std::string> errors;
    auto t = Template::FromJson(json::parse(GOOD), "mover.json", errors);
    // The streamed message is evaluated only when the assertion fails, so errors[0] is not read
    // from an empty list after a good parse.
    ASSERT_TRUE(t) << errors[0];
    GameObject* o = t->Instantiate({5, 5, 0}, Quaternion::Identity());
    auto* m = o->GetComponent<TestMover>();
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->speedAtAwake, 2.5f);
    EXPECT_EQ(m->hits, 3);
    EXPECT_EQ(o->layer, 3);
    // The position passed to Instantiate replaces the template's own [1, 2, 0].
    EXPECT_EQ(o->transform()->position(), (Vector3{5, 5, 0}));
    ASSERT_NE(m->tip, nullptr);
    EXPECT_EQ(m->tip->name, "Tip");
    // An inactive object can still be the target of a reference.
    EXPECT_FALSE(m->tip->activeSelf());
    EXPECT_STREQ(m->TypeName(), "TestMover");
}

struct BadCase {
    // expectedPlace is a fragment looked for inside the message, so a row may give just the part
    // that matters to it.
    const char* name;
    const char* json;
    const char* expectedPlace;
};

class TemplateErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(TemplateErrors, NameTheFileObjectAndFieldAndCreateNothing) {
    Context context;
    Runtime& rt = context.runtime();
    std::vector<std::string> errors;
    auto t = Template::FromJson(json::parse(GetParam().json), "bad.json", errors);
    EXPECT_EQ(t, nullptr);
    // One mistake must give exactly one message, with no follow-on errors. Each row's JSON
    // therefore holds a single mistake.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bad.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(GetParam().expectedPlace), std::string::npos) << errors[0];
    // Parsing alone creates no objects, so a rejected template leaves nothing behind to remove.
    EXPECT_EQ(rt.ObjectCount(), 0u);
}

// Objects are named by their path from the root, as in 'A/B' for a child. A template's reference
// to a missing object is caught while parsing, before any instance exists. Layer 40 lies outside
// the accepted 0..31.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateErrors,
    ::testing::Values(
        BadCase{"FieldOfTheWrongType", R"({"name":"A","components":[{"type":"TestMover","speed":"fast"}]})", "object 'A', component 'TestMover', field 'speed': expected a number"},
        BadCase{"UnknownFieldInAChild", R"({"name":"A","children":[{"name":"B","components":[{"type":"TestMover","hitz":1}]}]})", "object 'A/B', component 'TestMover', field 'hitz': unknown field"},
        BadCase{"UnknownComponentType", R"({"name":"A","components":[{"type":"NoSuchThing"}]})", "object 'A': unknown component type \"NoSuchThing\""},
        BadCase{"UnknownObjectKey", R"({"name":"A","positon":[0,0,0]})", "object 'A': unknown key \"positon\""},
        BadCase{"ReferenceToNoObject", R"({"name":"A","components":[{"type":"TestMover","tip":"Nope"}]})", "no object at path \"Nope\""},
        BadCase{"LayerOutOfRange", R"({"name":"A","layer":40})", "\"layer\" must be an integer 0..31"}),
    NamedRow{});

TEST_F(TemplateTest, InstancesOverrideFieldsAndSceneListsReferToEachOther) {
    std::vector<std::string> errors;
    TemplateLibrary::Current().Add(Template::FromJson(json::parse(GOOD), "mover.json", errors));
    ASSERT_TRUE(errors.empty());
    // The leading slash makes "/Fast/Arm" start at the list's roots. It uses the instance's new
    // name, Fast, while Arm comes from the template's children.
    json scene = json::parse(R"([
      { "template": "Mover", "name": "Fast", "components": [ { "type": "TestMover", "speed": 9, "spawn": "Mover" } ] },
      { "name": "Watcher", "components": [ { "type": "TestMover", "tip": "/Fast/Arm" } ] }
    ])");
    auto list = ObjectList::FromJson(scene, "scene.json", errors);
    ASSERT_TRUE(list) << errors[0];
    auto roots = list->Instantiate();
    ASSERT_EQ(roots.size(), 2u);
    auto* fast = roots[0]->GetComponent<TestMover>();
    EXPECT_EQ(roots[0]->name, "Fast");
    EXPECT_FLOAT_EQ(fast->speed, 9);
    EXPECT_EQ(fast->hits, 3) << "fields not overridden keep the template's value";
    // A template reference points at the library's own entry, not at a copy.
    EXPECT_EQ(fast->spawn, TemplateLibrary::Current().Find("Mover"));
    EXPECT_EQ(roots[1]->GetComponent<TestMover>()->tip->name, "Arm");

    json unknown = json::parse(R"([{ "template": "Missing" }])");
    EXPECT_EQ(ObjectList::FromJson(unknown, "scene.json", errors), nullptr);
    // The same error list served the earlier calls, so the newest message is the one to look at.
    EXPECT_NE(errors.back().find("unknown template \"Missing\""), std::string::npos);
}

// A layout's slider names its end point, a sibling of the instance, not a part of it.
TEST_F(TemplateTest, AnOverrideOnAnInstanceFindsItsOwnPartsFirstThenTheTreeAroundIt) {
    std::vector<std::string> errors;
    TemplateLibrary::Current().Add(Template::FromJson(json::parse(GOOD), "mover.json", errors));
    // "End" exists only beside the instances, so that lookup has to go on to the surrounding tree.
    // "Arm" exists both inside the instance and beside it, which shows which one wins.
    json scene = json::parse(R"([{ "name": "Layout", "children": [
      { "template": "Mover", "name": "ToEnd", "components": [ { "type": "TestMover", "tip": "End" } ] },
      { "template": "Mover", "name": "ToArm", "components": [ { "type": "TestMover", "tip": "Arm" } ] },
      { "name": "End" }, { "name": "Arm" } ] }])");
    auto list = ObjectList::FromJson(scene, "layout.json", errors);
    ASSERT_TRUE(list) << errors[0];
    std::vector<std::string> logged;
    // The handler holds logged by reference, so it is disconnected as soon as Instantiate returns
    // and does not outlive the vector.
    Engine::Connection listening = Log::MessageReceived().Connect([&](const std::string& m, const std::string&, LogLevel) { logged.push_back(m); });
    GameObject* layout = list->Instantiate()[0];
    listening.Disconnect();
    EXPECT_TRUE(logged.empty()) << logged[0];
    GameObject* end = layout->transform()->Find("End")->gameObject();
    GameObject* toArm = layout->transform()->Find("ToArm")->gameObject();
    EXPECT_EQ(layout->transform()->Find("ToEnd")->gameObject()->GetComponent<TestMover>()->tip, end);
    EXPECT_EQ(toArm->GetComponent<TestMover>()->tip, toArm->transform()->Find("Arm")->gameObject())
        << "the instance's own part comes before a namesake around it";
}

namespace {
// The fields point to components rather than objects, so a path must pick out one TestMover on the
// object it reaches.
class TestPair : public Component {
public:
    TestMover* first = nullptr;
    TestMover* second = nullptr;
};
REGISTER_COMPONENT(TestPair) { type.Field("first", &TestPair::first).Field("second", &TestPair::second); }
}  // namespace

// A pyramid's top puck carries a trigger and a solid circle of one type: "path#1" names the
// second, and the second override of a type on an instance sets the second component.
TEST_F(TemplateTest, SecondComponentOfATypeIsNamedAndOverriddenByItsNumber) {
    std::vector<std::string> errors;
    TemplateLibrary::Current().Add(Template::FromJson(
        json::parse(R"({"name":"Twin","components":[{"type":"TestMover","hits":1},{"type":"TestMover","hits":2}]})"),
        "twin.json", errors));
    ASSERT_TRUE(errors.empty()) << errors[0];
    // Numbers count from zero: "Top" is the first TestMover and "Top#1" the second. The overrides
    // pair up by order within the type, so speed 3 goes to the first and speed 4, with enabled
    // false, to the second.
    json scene = json::parse(R"([{ "name": "Layout", "components": [ { "type": "TestPair", "first": "Top", "second": "Top#1" } ],
      "children": [ { "name": "Top", "template": "Twin",
                      "components": [ { "type": "TestMover", "speed": 3 }, { "type": "TestMover", "speed": 4, "enabled": false } ] } ] }])");
    auto list = ObjectList::FromJson(scene, "layout.json", errors);
    ASSERT_TRUE(list) << errors[0];
    GameObject* layout = list->Instantiate()[0];
    std::vector<TestMover*> movers;
    layout->transform()->Find("Top")->gameObject()->GetComponents(movers);
    ASSERT_EQ(movers.size(), 2u);
    EXPECT_FLOAT_EQ(movers[0]->speed, 3);
    EXPECT_TRUE(movers[0]->enabled());
    EXPECT_FLOAT_EQ(movers[1]->speed, 4);
    EXPECT_FALSE(movers[1]->enabled());
    auto* pair = layout->GetComponent<TestPair>();
    EXPECT_EQ(pair->first, movers[0]);
    EXPECT_EQ(pair->second, movers[1]);

    // Twin has components 0 and 1, so #2 is one past the end; the other two have no valid number
    // after the #.
    for (const char* bad : {"Top#2", "Top#x", "Top#"}) {
        // Without this, a message left from an earlier round could satisfy the check below.
        errors.clear();
        json wrong = json::parse(std::string(R"([{ "name": "L", "components": [ { "type": "TestPair", "second": ")") + bad +
                                 R"(" } ], "children": [ { "name": "Top", "template": "Twin" } ] }])");
        auto l = ObjectList::FromJson(wrong, "layout.json", errors);
        // A bad number may be refused while parsing or reported in the log on instantiation.
        // Either passes, but silence does not.
        if (l) {
            std::vector<std::string> logged;
            Engine::Connection listening = Log::MessageReceived().Connect([&](const std::string& m, const std::string&, LogLevel) { logged.push_back(m); });
            l->Instantiate();
            listening.Disconnect();
            EXPECT_FALSE(logged.empty()) << bad;
        } else {
            EXPECT_FALSE(errors.empty()) << bad;
        }
    }
}

// Stored layouts keep old spellings while the templates they place move to the new names.
TEST_F(TemplateTest, OldSpellingsLoadAsTheTypeAndFieldTheyBecame) {
    ComponentRegistry& registry = ComponentRegistry::ProcessWide();
    // The old spelling comes first and the current one second. A field alias also names the type
    // it belongs to.
    registry.AliasType("TestMoover", "TestMover");
    registry.AliasField("TestMover", "sped", "speed");
    EXPECT_EQ(registry.Find("TestMoover"), registry.Find("TestMover"));
    // One more "o" than the alias: only the exact old spelling is accepted, not something close to
    // it.
    EXPECT_EQ(registry.Find("TestMooover"), nullptr);
    std::vector<std::string> errors;
    TemplateLibrary::Current().Add(Template::FromJson(
        json::parse(R"({"name": "Mover", "components": [{"type": "TestMover", "speed": 1, "hits": 2}]})"), "mover.json",
        errors));
    // The instance's override under the old names sets the template's component, not a second one.
    auto list = ObjectList::FromJson(json::parse(R"([{"name": "Layout", "children": [{"name": "M", "template": "Mover",
        "components": [{"type": "TestMoover", "sped": 4}]}]}])"), "layout.json", errors);
    ASSERT_TRUE(list) << errors[0];
    std::vector<TestMover*> movers;
    list->Instantiate()[0]->transform()->Find("M")->gameObject()->GetComponents(movers);
    // A single component shows that the old type name was resolved before the override was matched
    // to the template's component. Otherwise TestMoover would have added a second one.
    ASSERT_EQ(movers.size(), 1u);
    EXPECT_STREQ(movers[0]->TypeName(), "TestMover");
    EXPECT_FLOAT_EQ(movers[0]->speed, 4);
    // The override leaves hits alone, so the template's 2 remains.
    EXPECT_EQ(movers[0]->hits, 2);

    Template::FromJson(json::parse(R"({"name": "Bad", "components": [{"type": "TestMover", "spd": 1}]})"), "bad.json",
                       errors);
    // Counts on every earlier parse in this test having added no message to the same list.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("field 'spd': unknown field"), std::string::npos) << errors[0];
}
