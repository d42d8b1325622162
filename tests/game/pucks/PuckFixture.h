/*
 * MakePuckIn assembles a puck on an inactive object and wakes it last, PuckTest owns the game the
 * puck lives in and advances it in whole steps, and EventLog turns each raise of that game's puck
 * events into a line of text. Tests usually create pucks, run a step, clear the log, act, and then
 * count lines. The member order in PuckTest and in EventLog carries meaning, because construction
 * follows it and destruction reverses it.
 */
#pragma once
// A field for puck tests: its own game context with physics and tweens, a fresh data folder,
// pucks built in code, and a log of the puck events raised.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/TweenSystem.h"
#include "game/hubs/LaunchEvents.h"
#include "game/hubs/PuckEvents.h"
#include "game/launch/PucksControl.h"
#include "game/pucks/ComboManager.h"
#include "game/pucks/Puck.h"
#include "game/pucks/PuckComboMerger.h"
#include "game/pucks/PuckMagnetism.h"
#include "game/pucks/PuckMergeState.h"
#include "game/pucks/PuckMoveMerger.h"
#include "game/pucks/PuckWinMove.h"
#include "platform/haptics/Haptics.h"

namespace PuckTesting {

constexpr float STEP = 0.02f;  // one frame is one physics step

// Names (and values where they matter) of the puck events raised, in raise order.
class EventLog {
public:
    explicit EventLog(PuckEvents& e) {
        _connections += e.OnMerge.Connect([this] { Add("OnMerge"); });
        _connections += e.OnCollider.Connect([this] { Add("OnCollider"); });
        _connections += e.OnAddValueToSpawner.Connect([this](int v) { Add("OnAddValueToSpawner " + std::to_string(v)); });
        _connections += e.OnRemoveValueOnSpawner.Connect([this](int v) { Add("OnRemoveValueOnSpawner " + std::to_string(v)); });
        _connections += e.OnStartCombo.Connect([this](Engine::Vector3) { Add("OnStartCombo"); });
        _connections += e.OnExplosion.Connect([this](Engine::Vector2) { Add("OnExplosion"); });
        _connections += e.OnDestruction.Connect([this](Engine::Vector2, float) { Add("OnDestruction"); });
        _connections += e.OnWinValueCheck.Connect([this](int v, Engine::GameObject*) { Add("OnWinValueCheck " + std::to_string(v)); });
        _connections += e.OnCheckValueToComboMerge.Connect(
            [this](int v, Engine::GameObject*) { Add("OnCheckValueToComboMerge " + std::to_string(v)); });
    }
    // The handlers hold this object's address, so the log must stay where it was built. Deleting
    // the copy also rules out an implicit move.
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Compares whole lines, so an event logged with a value has to be asked for with it, as in
    // "OnWinValueCheck 16"; the bare name would count 0.
    int Count(const std::string& line) const {
        int n = 0;
        for (auto& l : lines) n += l == line;
        return n;
    }
    void Clear() { lines.clear(); }
    std::vector<std::string> lines;

private:
    void Add(std::string line) { lines.push_back(std::move(line)); }
    // Declared after lines and so destroyed before it: the handlers are gone before the vector
    // they write to.
    Engine::Connections _connections;
};

// Meant for designated initialisers, which must name the fields in this order: {.shooting = false,
// .mass = 2.0f} leaves the other three at their defaults.
struct PuckOptions {
    bool shooting = true;
    bool torus = false;
    bool magnetism = false;
    bool enabled = true;  // the Puck component
    float mass = 1.0f;
};

// A disc of radius 0.5 with a merge area of radius 0.6, centred at `at`, in `runtime`'s game.
inline Puck* MakePuckIn(Engine::Runtime& runtime, const std::string& name, int value, Engine::Vector2 at,
                        PuckOptions o = {}) {
    Engine::GameObject* obj = runtime.CreateObject(name);
    // The object stays inactive until every field is set, so that the puck wakes with its body,
    // colliders and magnet in place.
    obj->SetActive(false);
    obj->transform()->SetPosition({at, 0});
    auto* body = obj->AddComponent<Engine::Rigidbody2D>();
    body->mass = o.mass;
    body->angularDrag = 0;
    auto* trigger = obj->AddComponent<Engine::CircleCollider2D>();
    // Larger than the solid disc on purpose: two pucks 1.1 apart have overlapping merge areas
    // (1.2) but no solid contact (1.0), which lets tests trigger a merge without a collision.
    trigger->radius = 0.6f;
    trigger->isTrigger = true;
    auto* solid = obj->AddComponent<Engine::CircleCollider2D>();
    solid->radius = 0.5f;
    auto* puck = obj->AddComponent<Puck>();
    puck->puckValue = value;
    puck->_isShooting = o.shooting;
    puck->isTorus = o.torus;
    puck->_rigidbody = body;
    puck->triggerCollider = trigger;
    puck->collider = solid;
    // Done before activation, so a puck asked for as disabled is never on, not even briefly.
    puck->SetEnabled(o.enabled);
    auto* mover = obj->AddComponent<PuckMoveMerger>();
    mover->SetEnabled(false);
    if (o.magnetism) {
        auto* magnet = obj->AddComponent<PuckMagnetism>();
        magnet->rigidbody = body;
        puck->puckMagnetism = magnet;
    }
    obj->SetActive(true);
    return puck;
}

class PuckTest : public ::testing::Test {
protected:
    PuckTest() { Engine::Random::Seed(7); }

    // Seconds turns time into this count: 0.58 s gives 0.58 / 0.02 + 0.5 = 29.5, cut to 29 frames.
    // Without the 0.5, a quotient just below 29 would lose a frame.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame(STEP);
    }
    // Runs frames until `seconds` of game time have passed (rounded to whole steps).
    void Seconds(float seconds) { Steps(static_cast<int>(seconds / STEP + 0.5f)); }

    Puck* MakePuck(const std::string& name, int value, Engine::Vector2 at, PuckOptions o = {}) {
        return MakePuckIn(runtime, name, value, at, o);
    }

    static Engine::Vector2 Velocity(const Puck* p) { return p->_rigidbody->velocity(); }

    // Must come first: the references below are taken from it, and the log is connected to its
    // events. On the way out the order reverses, so the log disconnects while the events still
    // exist.
    Engine::Context context;
    Engine::Runtime& runtime = context.runtime();
    PuckEvents& puckEvents = context.Get<PuckEvents>();
    LaunchEvents& launchEvents = context.Get<LaunchEvents>();
    PuckMergeState& mergeState = context.Get<PuckMergeState>();
    TempFolder folder;
    Engine::PhysicsWorld physics;
    Engine::TweenSystem tweens;
    EventLog events{puckEvents};
};

}  // namespace PuckTesting
