#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Runtime.h"

using namespace Engine;

namespace {

class Shape : public Component {};
class Disc final : public Shape {};
class Square final : public Shape {};

}  // namespace

// Lookups by exact type take a shortcut; a base type, a removed component and a component
// attached without its type known must still be found (or not) as by dynamic_cast.
TEST(ComponentLookup, ExactBaseRemovedAndUntypedComponents) {
    Context context;
    Runtime& rt = context.runtime();
    GameObject* o = rt.CreateObject("o");
    auto* square = o->AddComponent<Square>();
    auto* disc = o->AddComponent<Disc>();
    EXPECT_EQ(o->GetComponent<Disc>(), disc);
    EXPECT_EQ(o->GetComponent<Square>(), square);
    EXPECT_EQ(o->GetComponent<Shape>(), square) << "the first one that is a Shape";
    std::vector<Shape*> shapes;
    o->GetComponents(shapes);
    EXPECT_EQ(shapes, (std::vector<Shape*>{square, disc}));

    rt.Destroy(disc);
    EXPECT_EQ(o->GetComponent<Disc>(), nullptr) << "marked for removal counts as gone";
    rt.Frame(1 / 60.f);

    auto untyped = std::unique_ptr<Component>(new Disc());
    Component* raw = untyped.get();
    o->Attach(std::move(untyped));
    EXPECT_EQ(o->GetComponent<Disc>(), raw);
}
