/*
 * Checks what blasts, torus bursts, hard hits, the win and the field clear do to pucks. A typical
 * test places its pucks, runs one step so that they are live, then moves one into contact or
 * raises an event, and reads velocities, component states and the fixture's event log. Several
 * tests clear the log after that first step, so that their counts cover only the action under
 * test.
 */
#include "PuckFixture.h"

#include "engine/render/ParticleEmitter.h"
#include "game/hubs/Keys.h"
#include "game/hubs/LevelEvents.h"
#include "game/pucks/FreezeRotation.h"
#include "game/pucks/Torus.h"

using namespace PuckTesting;
using Engine::Vector2;

class PuckExplosion : public PuckTest {};

TEST_F(PuckExplosion, PushesLaunchedPucksStrictlyInsideThreeUnitsWithTheFullImpulse) {
    struct Case {
        float distance;
        bool shooting;
        float expectedSpeed;
    };
    // The last column holds the impulse; the check divides it by the mass, 1.2 / 2 = 0.6. The rows
    // at 0.5 and 2.99 expect the same push, so there is no falloff with distance. At distance 0
    // there is no direction to push in, and a puck not launched stays put even within reach.
    const Case cases[] = {{2.99f, true, 1.2f}, {3.0f, true, 0}, {0.5f, true, 1.2f}, {2.0f, false, 0}, {0, true, 0}};
    std::vector<Puck*> pucks;
    // Each row has its own centre, 10 units above the last, so a blast reaches only its own puck:
    // the one at y 2.99 is 7.01 away from the second centre.
    for (size_t i = 0; i < std::size(cases); ++i)
        pucks.push_back(MakePuck("P" + std::to_string(i), 2, {0, 10.0f * i + cases[i].distance},
                                 {.shooting = cases[i].shooting, .mass = 2.0f}));
    Steps(1);
    // No step runs between these raises and the readings, so the velocities show the impulse
    // alone.
    for (size_t i = 0; i < std::size(cases); ++i) puckEvents.OnExplosion.Raise({0, 10.0f * i});
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].distance);
        // An impulse of 1.2 on a body of mass 2, straight away from the centre.
        const Vector2 v = Velocity(pucks[i]);
        EXPECT_NEAR(v.y, cases[i].expectedSpeed / 2.0f, 1e-5f);
        EXPECT_NEAR(v.x, 0, 1e-5f);
    }
}

TEST_F(PuckExplosion, TwoTorusPucksBothBurstWithoutMerging) {
    // A is neither launched nor enabled and its value differs from B's, yet it is expected to
    // burst along with B.
    Puck* a = MakePuck("TorusA", 4, {0, 0}, {.shooting = false, .torus = true, .enabled = false});
    Puck* b = MakePuck("TorusB", 16, {5, 0}, {.torus = true});
    for (Puck* p : {a, b}) {
        auto* torus = p->gameObject()->AddComponent<Torus>();
        torus->parent = p->gameObject();
        Engine::GameObject* parts = runtime.CreateObject("Parts", p->transform());
        parts->SetActive(false);
        torus->partsHolder = parts;
        Engine::GameObject* effect = runtime.CreateObject("Burst", p->transform());
        torus->particles = effect->AddComponent<Engine::ParticleEmitter>();
    }
    // References that turn false once their object is destroyed. The raw pointers a and b must not
    // be used after the burst.
    Engine::Ref<Engine::GameObject> objA = a->gameObject(), objB = b->gameObject();
    Steps(1);
    events.Clear();
    // At 1.1 apart the merge areas overlap (0.6 + 0.6 = 1.2) while the solid discs, which touch at
    // 1.0, do not collide.
    b->transform()->SetPosition({1.1f, 0, 0});
    Steps(2);
    EXPECT_EQ(events.Count("OnExplosion"), 2);
    EXPECT_EQ(events.Count("OnMerge"), 0);
    EXPECT_FALSE(objA);
    EXPECT_FALSE(objB);
    // The parts began as inactive children of the two pucks. Finding both present and active after
    // the pucks are gone means they were released first.
    std::vector<Engine::GameObject*> parts;
    for (auto& o : runtime.objects())
        if (o->name == "Parts" && !o->IsRemoved()) parts.push_back(o.get());
    ASSERT_EQ(parts.size(), 2u);
    for (auto* p : parts) EXPECT_TRUE(p->activeSelf());
    // The burst effects outlive their tori by 3 s.
    Seconds(3.1f);
    for (auto& o : runtime.objects()) EXPECT_NE(o->name, "Burst");
}

TEST_F(PuckExplosion, ALaunchedTorusOfEqualValueIsAbsorbedByTheOrdinaryPuck) {
    Puck* torus = MakePuck("Torus", 8, {0, 0}, {.torus = true});
    Puck* plain = MakePuck("Plain", 8, {5, 0});
    Steps(1);
    plain->transform()->SetPosition({1.1f, 0, 0});
    Steps(1);
    EXPECT_EQ(events.Count("OnMerge"), 1);
    // With equal values the merge wins over the burst: the ordinary puck goes on with 8 + 8 = 16.
    EXPECT_EQ(plain->puckValue, 16);
    EXPECT_FALSE(torus->enabled());
}

TEST_F(PuckExplosion, HardHitOnAnotherValueRaisesOnColliderAboveTheSparkSpeed) {
    struct Case {
        int otherValue;
        float speed;
        int expected;  // OnCollider raises
    };
    // Equal bodies leave a hit together at half the speed: both above 1, or both not. An equal
    // value makes no sparks at any speed.
    const Case cases[] = {{4, 5.0f, 2}, {2, 5.0f, 0}, {4, 1.6f, 0}};
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(row);
        // Pucks of earlier rows stay in the field, so each pair gets its own lane 20 units above
        // the last.
        const float y = 20.0f * row++;
        Puck* mover = MakePuck("Mover", 2, {0, y}, {.shooting = false});
        MakePuck("Still", c.otherValue, {3, y}, {.shooting = false});
        Steps(1);
        events.Clear();
        mover->_rigidbody->SetVelocity({c.speed, 0});
        Seconds(1.0f);
        EXPECT_EQ(events.Count("OnCollider"), c.expected);
    }
}

TEST_F(PuckExplosion, BigExplosionBlastsEveryEnabledPuckOnceAndSwitchesItOff) {
    Puck* a = MakePuck("A", 2, {0, 0});
    Puck* b = MakePuck("B", 4, {2, 0});
    Puck* c = MakePuck("C", 8, {20, 0});
    Steps(1);
    events.Clear();
    puckEvents.OnPuckToCam.Raise();
    // The raise has done all its work when it returns, as no step runs before the checks. C is 18
    // from B, beyond any push, and still has its own blast.
    EXPECT_EQ(events.Count("OnExplosion"), 3);
    for (Puck* p : {a, b, c}) EXPECT_FALSE(p->enabled());
    // A blasted first and pushed B; B's own blast came after A was off.
    EXPECT_GT(Velocity(b).x, 0);
    // B's blast, 2 units away, would have given A a speed of -1.2 had A still been on.
    EXPECT_NEAR(Velocity(a).x, 0, 1e-6f);
}

TEST_F(PuckExplosion, HidingAtTheWinShrinksOnlyPucksNotLaunched) {
    Puck* waiting = MakePuck("Waiting", 2, {0, 0}, {.shooting = false});
    Puck* launched = MakePuck("Launched", 2, {10, 0});
    Steps(1);
    context.Get<LevelEvents>().OnStopSpawner.Raise();
    Seconds(0.2f);
    // Compared exactly, so the shrink has to be complete within 0.2 s, not merely close to zero.
    EXPECT_EQ(waiting->transform()->localScale, Engine::Vector3(0, 0, 0));
    EXPECT_EQ(launched->transform()->localScale, Engine::Vector3::One());
}

TEST_F(PuckExplosion, FieldClearShrinkAndItsUndoAtTheNextMerge) {
    Puck* a = MakePuck("A", 2, {0, 0}, {.magnetism = true});
    Puck* b = MakePuck("B", 2, {10, 0});
    Steps(1);
    a->DelaySetColliderSize();
    // The two waits bracket the delay: after 29 steps (0.58 s) nothing has changed, after 31 steps
    // (0.62 s) the shrink is done.
    Seconds(0.58f);
    EXPECT_FLOAT_EQ(a->triggerCollider->radius, 0.6f);
    Seconds(0.04f);
    EXPECT_FLOAT_EQ(a->triggerCollider->radius, Puck::SHRUNK_TRIGGER_RADIUS);
    EXPECT_FALSE(a->collider->enabled());
    EXPECT_FLOAT_EQ(a->minusMergeTimeValue, 0);
    EXPECT_FLOAT_EQ(a->puckMagnetism->topForce, PuckMagnetism::CLEAR_FORCE);
    // A merge by the shrunk puck does not shorten the next lock, and undoes the shrink.
    a->Merge(2, 2, b);
    // The order inside Merge matters: the lock is set while minusMergeTimeValue is still 0, which
    // leaves the full 0.5, and only then does the value return to 0.3.
    EXPECT_FLOAT_EQ(mergeState.cancelMergeDelayTime, 0.5f);
    EXPECT_FLOAT_EQ(a->triggerCollider->radius, 0.6f);
    EXPECT_TRUE(a->collider->enabled());
    EXPECT_FLOAT_EQ(a->minusMergeTimeValue, 0.3f);
}

TEST_F(PuckExplosion, RotationHoldOnLayoutsSevenToNineAndItsUnparenting) {
    for (int layout : {6, 7, 9}) {
        SCOPED_TRACE(layout);
        Engine::Prefs::SetInt(Keys::Level, layout);
        Engine::GameObject* holder = runtime.CreateObject("Holder");
        holder->transform()->SetPosition({0, 16, 0});
        Puck* p = MakePuck("P", 2, {0, 16}, {.enabled = false});
        p->transform()->SetParent(holder->transform());
        auto* hold = p->gameObject()->AddComponent<FreezeRotation>();
        // Off before the puck is enabled, so finding it on afterwards is the work of the puck's
        // own enabling.
        hold->SetEnabled(false);
        p->SetEnabled(true);
        EXPECT_EQ(hold->enabled(), layout != 6);
        if (layout == 7) {
            Steps(1);
            EXPECT_EQ(p->transform()->parent(), holder->transform());  // y 16 stays
            p->transform()->SetPosition({0, 15.4f, 0});
            runtime.Frame(0);  // no physics step: only the hold runs
            EXPECT_EQ(p->transform()->parent(), nullptr);
        }
        // In layout 7 the puck has left the holder, so destroying the holder alone would leave it
        // in the field for the next row.
        Engine::Destroy(holder);
        Engine::Destroy(p->gameObject());
        Steps(1);
    }
}
