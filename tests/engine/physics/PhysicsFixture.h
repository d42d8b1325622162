/*
 * Gives physics tests a frame driver, builders for objects and circles, and two records to check
 * afterwards. During Steps, ContactRecorder components turn the handler calls they receive into
 * lines of the fixture's shared ContactLog, while log messages other than Info gather in problems.
 * A test builds its objects, attaches recorders, steps, then counts lines.
 */
#pragma once
// A runtime with a physics world and a fresh data folder; one frame of 0.02 s is exactly one
// physics step.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace PhysicsTesting {

constexpr float STEP = 0.02f;

// One line per contact handler call: "<kind> <own object>/<tag> <other object>".
struct ContactLog {
    std::vector<std::string> lines;
    std::vector<Engine::Collision2D> collisions;
    // Matches whole lines exactly, so a misspelled name or tag counts as 0 and can make a check
    // for absence pass.
    int Count(const std::string& line) const {
        int n = 0;
        for (auto& l : lines) n += l == line;
        return n;
    }
};

class ContactRecorder : public Engine::Component {
public:
    // Must be set before the first contact, as Add writes through it unchecked; the fixture's
    // Recorder does so.
    ContactLog* log = nullptr;
    std::string tag = "r";
    void OnTriggerEnter2D(Engine::Collider2D& other) override { Add("enter", other); }
    void OnTriggerStay2D(Engine::Collider2D& other) override { Add("stay", other); }
    void OnCollisionEnter2D(const Engine::Collision2D& c) override {
        Add("hit", *c.collider);
        // Kept as a copy, so points, normals and velocities can be checked after the step is over.
        log->collisions.push_back(c);
    }

private:
    void Add(const char* kind, Engine::Collider2D& other) {
        log->lines.push_back(std::string(kind) + " " + gameObject()->name + "/" + tag + " " +
                             other.gameObject()->name);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        logged = Engine::Log::MessageReceived().Connect([this](const std::string& m, const std::string&,
                                                             Engine::LogLevel level) {
            if (level != Engine::LogLevel::Info) problems.push_back(m);
        });
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame(STEP);
    }

    Engine::GameObject* Object(const char* name, Engine::Vector2 at, Engine::Transform* parent = nullptr) {
        Engine::GameObject* o = runtime.CreateObject(name, parent);
        o->transform()->SetPosition({at, 0});
        return o;
    }
    // A dynamic disc with a solid circle, no drag.
    Engine::Rigidbody2D* Disc(const char* name, Engine::Vector2 at, float radius = 0.5f, float mass = 1.0f) {
        Engine::GameObject* o = Object(name, at);
        auto* rb = o->AddComponent<Engine::Rigidbody2D>();
        rb->SetMass(mass);
        // Without this, tests that expect a constant spin would see it decay.
        rb->SetAngularDrag(0);
        Circle(o, radius);
        return rb;
    }
    Engine::CircleCollider2D* Circle(Engine::GameObject* o, float radius, bool trigger = false) {
        // Set the fields before the collider is switched on, as data loading does.
        o->SetActive(false);
        // The whole object was switched off, so colliders it already had leave the world and come
        // back as well, and their contacts begin again. Add circles before stepping if a test
        // counts begins. The object ends up active even if it was inactive before.
        auto* c = o->AddComponent<Engine::CircleCollider2D>();
        c->radius = radius;
        c->isTrigger = trigger;
        o->SetActive(true);
        return c;
    }
    ContactRecorder* Recorder(Engine::GameObject* o, const char* tag = "r") {
        auto* r = o->AddComponent<ContactRecorder>();
        r->log = &contacts;
        r->tag = tag;
        return r;
    }

    // Valid only while the optional holds a world.
    Engine::PhysicsWorld& physics() { return *world; }

    Engine::Context context;
    // Bound to the context above, which therefore has to be declared first.
    Engine::Runtime& runtime = context.runtime();
    TempFolder folder;
    // Built together with the fixture and, being declared after the context, destroyed before it.
    std::optional<Engine::PhysicsWorld> world{std::in_place};
    ContactLog contacts;
    std::vector<std::string> problems;
    // Declared last and so destroyed first, ahead of the problems vector that its callback writes
    // to.
    Engine::Connection logged;
};

}  // namespace PhysicsTesting
