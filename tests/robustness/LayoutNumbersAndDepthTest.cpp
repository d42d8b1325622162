// Layouts at the limits of their numbers and nesting: refused at load with the file, the
// object and the field, never an abort inside Box2D or a reader that recurses without end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/JsonDocument.h"
#include "engine/core/Template.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/PhysicsFixture.h"

using namespace Engine;
using namespace PhysicsTesting;
using nlohmann::json;

namespace {

class LayoutNumbersTest : public PhysicsTest {};

// A layout of one body, with `change` written over one of its numbers.
json Layout(const std::string& key, const json& value, bool onCollider) {
    json body = {{"name", "Disc"},
                 {"position", {0, 1, 0}},
                 {"components",
                  {{{"type", "Rigidbody2D"}, {"mass", 1}}, {{"type", "CircleCollider2D"}, {"radius", 0.5}}}}};
    if (onCollider) body["components"][1][key] = value;
    else if (key == "mass") body["components"][0][key] = value;
    else body[key] = value;
    return json::array({{{"name", "Layout"}, {"children", {body}}}});
}

TEST_F(LayoutNumbersTest, NumbersOutOfRangeAreRefusedWithTheirPlace) {
    struct Case {
        const char* key;
        json value;
        bool onCollider;
        const char* place;
    } cases[] = {
        {"position", {1e39, 0, 0}, false, "object 'Layout/Disc': \"position\" element 0"},
        {"position", {0, 1e308, 0}, false, "object 'Layout/Disc': \"position\" element 1"},
        {"rotation", {0, 0, 1e39}, false, "object 'Layout/Disc': \"rotation\""},
        {"scale", 1e39, false, "object 'Layout/Disc': \"scale\""},
        {"scale", {1, -1e308, 1}, false, "object 'Layout/Disc': \"scale\""},
        {"mass", 1e39, false, "component 'Rigidbody2D', field 'mass'"},
        {"radius", 1e308, true, "component 'CircleCollider2D', field 'radius'"},
        {"offset", {1e39, 0}, true, "component 'CircleCollider2D', field 'offset'"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        auto list = ObjectList::FromJson(Layout(c.key, c.value, c.onCollider), "layout.json", errors);
        EXPECT_FALSE(list) << c.key;
        ASSERT_EQ(errors.size(), 1u) << c.key;
        EXPECT_NE(errors[0].find("layout.json: "), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.place), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("out of range"), std::string::npos) << errors[0];
    }
    std::vector<std::string> errors;
    EXPECT_TRUE(ObjectList::FromJson(Layout("position", {1e6, -1e6, 0}, false), "layout.json", errors))
        << "the limit itself is allowed";
}

TEST_F(LayoutNumbersTest, IntegersBeyondAnIntAreRefusedNotWrapped) {
    std::vector<std::string> errors;
    json layout = json::array({{{"name", "Body"}, {"layer", 4294967297LL}}});
    EXPECT_FALSE(ObjectList::FromJson(layout, "layout.json", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"layer\""), std::string::npos) << errors[0];
}

// Scales that are each in range can still multiply past what Box2D takes. A layout says so at
// load, naming the first object out of reach; the physics holds what code builds so at the edge
// of its range with one line, instead of aborting.
TEST_F(LayoutNumbersTest, ChainedScalesBeyondThePhysicsRangeAreRefusedOrHeld) {
    json node = {{"name", "Disc"},
                 {"position", {1e6, 0, 0}},
                 {"components", {{{"type", "Rigidbody2D"}}, {{"type", "CircleCollider2D"}, {"radius", 1}}}}};
    for (int i = 0; i < 7; ++i) node = {{"name", "N" + std::to_string(i)}, {"scale", 1e6}, {"children", {node}}};
    std::vector<std::string> errors;
    EXPECT_FALSE(ObjectList::FromJson(json::array({node}), "layout.json", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("layout.json: object 'N6/N5': its nested places and scales reach"), std::string::npos)
        << errors[0];

    Transform* parent = nullptr;
    for (int i = 0; i < 7; ++i) {
        GameObject* level = Object(("N" + std::to_string(i)).c_str(), {0, 0}, parent);
        level->transform()->localScale = {1e6f, 1e6f, 1e6f};
        parent = level->transform();
    }
    GameObject* disc = Object("Disc", {0, 0}, parent);
    disc->transform()->localPosition = {1e6f, 0, 0};
    disc->AddComponent<Rigidbody2D>();
    Circle(disc, 1);
    Steps(3);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("'N0/N1/N2/N3/N4/N5/N6/Disc' lies outside the physics range"), std::string::npos)
        << problems[0];
}

TEST(LayoutDepth, DeepNestingIsOneLocatedErrorNotARecursion) {
    std::string deep;
    constexpr int LEVELS = 20000;
    for (int i = 0; i < LEVELS; ++i) deep += "{\"name\":\"N\",\"children\":[\n";
    deep += "{}";
    for (int i = 0; i < LEVELS; ++i) deep += "]}";
    std::string error;
    EXPECT_FALSE(ParseJsonDocument("{\"objects\":[" + deep + "]}", "deep.json", error));
    EXPECT_EQ(error, "deep.json: line 64, column 1: nested more than 128 levels deep");

    // Within the limit the same shape reads, and brackets inside strings do not count.
    std::string shallow = "{\"objects\":[{\"name\":\"[[[[{{{{\",\"children\":[{\"name\":\"B\"}]}]}";
    EXPECT_TRUE(ParseJsonDocument(shallow, "shallow.json", error)) << error;

    // A tree built in code skips the text's check; the reader still stops at the limit.
    json tree = {{"name", "Leaf"}};
    for (int i = 0; i < 1000; ++i) tree = {{"name", "N"}, {"children", {tree}}};
    std::vector<std::string> errors;
    EXPECT_FALSE(ObjectList::FromJson(json::array({tree}), "tree.json", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("nested too deep"), std::string::npos) << errors[0];
}

}  // namespace
