// A game's frame systems are slots of its context: made in that game whichever game is current
// on the thread, run by its frames only.
#include <gtest/gtest.h>

#include "engine/core/Context.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

using namespace Engine;

TEST(ContextSystems, ASystemMadeThroughAContextJoinsThatGameNotTheCurrentOne) {
    Context current;  // the first made on this thread
    Context game;
    // Constructing a second context does not displace the first as current, so both systems below
    // are made while the other game is current.
    ASSERT_EQ(&Context::Current(), &current);
    PhysicsWorld& world = game.Get<PhysicsWorld>();
    TweenSystem& tweens = game.Get<TweenSystem>();
    EXPECT_EQ(PhysicsWorld::In(game), &world);
    // The lookup reports null rather than making a world, so this check leaves the current game
    // without one.
    EXPECT_EQ(PhysicsWorld::In(current), nullptr);
    EXPECT_EQ(TweenSystem::Current(), nullptr) << "the current game has no tweens of its own";

    GameObject* disc;
    {
        // Tweens::Scale below is given no context, so the game must be current here; the end of
        // the block makes the other one current again, while disc lives on.
        Context::Scope scope(game);
        EXPECT_EQ(TweenSystem::Current(), &tweens);
        disc = game.runtime().CreateObject("disc");
        disc->AddComponent<Rigidbody2D>();
        disc->AddComponent<CircleCollider2D>();
        disc->GetComponent<Rigidbody2D>()->SetVelocity({1, 0});
        Tweens::Scale(disc->transform(), 2, 1);
    }
    // Proves the body joined this world, so the zero movement checked next means something.
    ASSERT_EQ(world.bodyCount(), 1);
    current.runtime().Frame(0.1f);
    EXPECT_EQ(disc->transform()->position().x, 0) << "another game's frame moves nothing of this one";
    {
        Context::Scope scope(game);
        // Simulates 0.3 s at velocity 1; the checks ask only for some progress, not exact values.
        for (int i = 0; i < 3; ++i) game.runtime().Frame(0.1f);
    }
    EXPECT_GT(disc->transform()->position().x, 0) << "its own frame steps its world";
    EXPECT_GT(disc->transform()->localScale.x, 1) << "and its tweens";
}
