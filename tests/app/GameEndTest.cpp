// A game that ends in full play (bodies in contact, a trigger touching, tweens with callbacks,
// the ad pause holding game time) ends it all: the objects first, while the physics world and
// the tweens still answer them, then the systems. The sanitizer build checks that nothing is
// left behind.
#include <gtest/gtest.h>

#include <memory>

#include "app/AdPause.h"
#include "engine/core/Component.h"
#include "engine/core/Context.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace Engine;

constexpr float FRAME = 1.0f / 60.0f;

// What the objects found of their game's systems as they went.
struct Seen {
    int disabledWithWorld = 0;
    int disabledWithTweens = 0;
    int destroyedWithWorld = 0;
};

class Watcher : public Component {
public:
    Seen* seen = nullptr;
    void OnDisable() override {
        if (PhysicsWorld::In(context())) ++seen->disabledWithWorld;
        if (TweenSystem* tweens = TweenSystem::Current(); tweens && tweens->RunningCount() > 0)
            ++seen->disabledWithTweens;
    }
    void OnDestroy() override {
        if (PhysicsWorld::In(context())) ++seen->destroyedWithWorld;
    }
};

GameObject* Disc(Context& game, const char* name, Vector2 at, bool trigger = false) {
    GameObject* o = game.runtime().CreateObject(name);
    o->transform()->SetPosition({at, 0});
    o->SetActive(false);  // fields first, as loading does
    if (!trigger) o->AddComponent<Rigidbody2D>();
    o->AddComponent<CircleCollider2D>()->isTrigger = trigger;
    o->SetActive(true);
    return o;
}

TEST(GameEnd, ObjectsGoWhileTheirSystemsRunThenTheSystemsGo) {
    Context other;  // current on this thread, and untouched by the end of the game beside it
    Seen seen;
    auto held = std::make_shared<int>(0);  // held by the tweens' callbacks while they live
    {
        Context game;
        Context::Scope scope(game);
        game.Get<PhysicsWorld>();
        game.Get<TweenSystem>();
        game.Get<App::AdPause>();
        GameObject* a = Disc(game, "a", {0, 0});
        GameObject* b = Disc(game, "b", {0.9f, 0});  // overlaps a: a contact
        Disc(game, "zone", {-0.5f, 0}, true);        // a trigger touching a
        for (GameObject* o : {a, b}) o->AddComponent<Watcher>()->seen = &seen;
        a->GetComponent<Rigidbody2D>()->SetVelocity({0, 1});
        Tweens::Move(a->transform(), {0, 5, 0}, 10).OnComplete([held] { ++*held; });
        Tweens::Scale(b->transform(), 2, 10).SetLoops(-1);
        Tweens::Float(0, 1, 10, [held](float) {});
        App::AdPause::SetWindowAway(true);
        for (int i = 0; i < 30; ++i) game.runtime().Frame(FRAME);
        ASSERT_TRUE(game.clocks.paused) << "the ad pause holds game time";
        ASSERT_EQ(PhysicsWorld::In(game)->bodyCount(), 2);
        ASSERT_EQ(game.Get<TweenSystem>().RunningCount(), 3);
        ASSERT_GT(held.use_count(), 1);
    }  // the scope gives the thread back to `other`, then the game ends
    EXPECT_EQ(seen.disabledWithWorld, 2) << "each object went while the world still ran";
    EXPECT_EQ(seen.disabledWithTweens, 2) << "and while the tweens still ran";
    EXPECT_EQ(seen.destroyedWithWorld, 2);
    EXPECT_EQ(*held, 0) << "an ended game completes no tween";
    EXPECT_EQ(held.use_count(), 1) << "the tweens' callbacks ended with the game";
    EXPECT_EQ(&Context::Current(), &other);
    EXPECT_FALSE(other.clocks.paused);
    EXPECT_EQ(PhysicsWorld::In(other), nullptr);
    EXPECT_EQ(other.Find<TweenSystem>(), nullptr);
}

}  // namespace
