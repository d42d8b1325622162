#pragma once
// A fresh game world per test: runtime, physics, tweens, an empty preference store in a
// temporary data folder, and the class-wide state of the level rules back at process start.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GameStateReset.h"
#include "TempFolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/TweenSystem.h"
#include "game/pucks/Puck.h"

namespace LevelTesting {

constexpr float FRAME = 0.02f;  // one frame is one physics step

class LevelTest : public ::testing::Test {
protected:
    LevelTest() { ResetGameState(); }
    ~LevelTest() override { ResetGameState(); }

    // Advances by whole frames until `seconds` of game time have passed; while time stands
    // still, by as many frames as that would take at scale 1.
    void Run(float seconds) {
        const double end = Engine::Time::timeAsDouble() + seconds - 1e-4;
        const int frozenFrames = static_cast<int>(seconds / FRAME + 0.5f);
        for (int i = 0; Engine::Time::timeAsDouble() < end; ++i) {
            if (Engine::Time::timeScale() == 0 && i >= frozenFrames) break;
            runtime.Frame(FRAME);
        }
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame(FRAME);
    }

    Engine::GameObject* Object(const char* name, Engine::Vector2 at = {}, Engine::Transform* parent = nullptr) {
        Engine::GameObject* o = runtime.CreateObject(name, parent);
        o->transform()->SetPosition({at, 0});
        return o;
    }
    // Adds a component with its fields set before it wakes, as data loading does.
    template <class T, class Setup>
    T* Add(Engine::GameObject* o, Setup setup) {
        const bool wasActive = o->activeSelf();
        o->SetActive(false);
        T* c = o->AddComponent<T>();
        setup(*c);
        o->SetActive(wasActive);
        return c;
    }
    Engine::CircleCollider2D* Circle(Engine::GameObject* o, float radius, bool trigger = false) {
        return Add<Engine::CircleCollider2D>(o, [&](Engine::CircleCollider2D& c) {
            c.radius = radius;
            c.isTrigger = trigger;
        });
    }
    // A launched puck: dynamic body without drag, solid outline of radius 0.5.
    Puck* LaunchedPuck(const char* name, Engine::Vector2 at, int value, Engine::Vector2 velocity = {}) {
        Engine::GameObject* o = Object(name, at);
        o->SetActive(false);
        auto* rb = o->AddComponent<Engine::Rigidbody2D>();
        rb->linearDrag = 0;
        auto* c = o->AddComponent<Engine::CircleCollider2D>();
        c->radius = 0.5f;
        Puck* p = o->AddComponent<Puck>();
        p->puckValue = value;
        p->_isShooting = true;
        p->_rigidbody = rb;
        p->collider = c;
        o->SetActive(true);
        rb->SetVelocity(velocity);
        return p;
    }

    Engine::Context context;
    Engine::Runtime& runtime = context.runtime();
    TempFolder folder;
    std::optional<Engine::PhysicsWorld> physics{std::in_place};
    std::optional<Engine::TweenSystem> tweens{std::in_place};
};

// Counts raises of a no-argument event while alive.
class EventCounter {
public:
    explicit EventCounter(Engine::Event<>& e) : _connection(e.Connect([this] { ++count; })) {}
    int count = 0;

private:
    Engine::Connection _connection;
};

}  // namespace LevelTesting
