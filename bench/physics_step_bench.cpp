// Cost of one physics step through the engine layer (Runtime, PhysicsWorld, components,
// frames of 1/60 s) against a bare Box2D world holding the same bodies, for 30, 60 and 100
// puck-like bodies; and the heap allocations of steady frames, which should be none. The bare
// world runs twice, in the same chunks: with this program's replacements of two Box2D functions
// (the no-op step timer and the circle overlap test; the goal's side, as the layer runs them
// too) and stock (the library's own code). `--profile ours|bare COUNT` runs one side alone.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "Figures.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Box2DReplacements.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

// --- allocation counter ------------------------------------------------------------------------
// Counts every heap allocation while counting is on: C++ new goes through malloc here, and
// Box2D allocates with malloc, so both the layer and the solver are seen.

extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);
extern "C" void __libc_free(void*);

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
void Count() {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

extern "C" void* malloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t n, std::size_t size) {
    Count();
    return __libc_calloc(n, size);
}
extern "C" void* realloc(void* p, std::size_t size) {
    Count();
    return __libc_realloc(p, size);
}
extern "C" void free(void* p) { __libc_free(p); }

namespace {
void* Allocate(std::size_t size) {
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

// --- the field ---------------------------------------------------------------------------------

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr float STEP = 0.02f;
constexpr float SOLID_RADIUS = 0.3f;
constexpr float TRIGGER_RADIUS = 0.45f;
constexpr float DRAG = 0.2f;
constexpr float BOUNCE = 1.0f;  // keeps the field busy for the whole run
constexpr float HALF_W = 6.0f, HALF_H = 10.0f;

struct Puck {
    b2Vec2 position;
    b2Vec2 velocity;
};

std::vector<Puck> Layout(int count) {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> speed(-4.0f, 4.0f);
    std::vector<Puck> pucks;
    for (int i = 0; i < count; ++i) {
        const float x = -4.5f + static_cast<float>(i % 10);
        const float y = -8.5f + 1.05f * static_cast<float>(i / 10);
        pucks.push_back({{x, y}, {speed(rng), speed(rng)}});
    }
    return pucks;
}

struct Wall {
    b2Vec2 center;
    b2Vec2 half;
};
const Wall WALLS[] = {{{0, -HALF_H - 0.5f}, {HALF_W + 1, 0.5f}},
                      {{0, HALF_H + 0.5f}, {HALF_W + 1, 0.5f}},
                      {{-HALF_W - 0.5f, 0}, {0.5f, HALF_H + 1}},
                      {{HALF_W + 0.5f, 0}, {0.5f, HALF_H + 1}}};

class QuietListener : public b2ContactListener {};

class BareField {
public:
    explicit BareField(int count) : _world(b2Vec2(0, 0)) {
        _world.SetAllowSleeping(false);
        _world.SetContactListener(&_listener);
        for (const Wall& w : WALLS) {
            b2BodyDef def;
            def.position = w.center;
            b2PolygonShape box;
            box.SetAsBox(w.half.x, w.half.y);
            _world.CreateBody(&def)->CreateFixture(&box, 0.0f);
        }
        for (const Puck& p : Layout(count)) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = p.position;
            def.linearVelocity = p.velocity;
            def.linearDamping = DRAG;
            b2Body* body = _world.CreateBody(&def);
            // Same fixtures in the same order as the engine field, and the same mass (1),
            // so both worlds run the same simulation.
            b2CircleShape area;
            area.m_radius = TRIGGER_RADIUS;
            b2FixtureDef fd;
            fd.shape = &area;
            fd.density = 0.0f;
            fd.friction = 0.4f;
            fd.isSensor = true;
            body->CreateFixture(&fd);
            b2CircleShape solid;
            solid.m_radius = SOLID_RADIUS;
            fd.shape = &solid;
            fd.density = 1.0f / (b2_pi * SOLID_RADIUS * SOLID_RADIUS);
            fd.restitution = BOUNCE;
            fd.isSensor = false;
            body->CreateFixture(&fd);
        }
    }
    void Step() { _world.Step(STEP, 8, 3); }

private:
    QuietListener _listener;
    b2World _world;
};

// Stands for the game's puck component: it hears every contact of its puck and does nothing.
class ContactSink : public Engine::Component {
public:
    void OnTriggerEnter2D(Engine::Collider2D&) override { ++heard; }
    void OnTriggerStay2D(Engine::Collider2D&) override { ++heard; }
    void OnCollisionEnter2D(const Engine::Collision2D&) override { ++heard; }
    static inline long heard = 0;
};

// The puck's pull companion: switches the first circle collider off and on at every
// beginning trigger contact, so overlapping pucks begin their contacts at every step.
class ColliderRestarter : public Engine::Component {
public:
    void OnTriggerEnter2D(Engine::Collider2D&) override {
        auto* c = GetComponent<Engine::CircleCollider2D>();
        c->SetEnabled(false);
        c->SetEnabled(true);
    }
};

class EngineField {
public:
    explicit EngineField(int count, bool restarting = false) {
        using namespace Engine;
        for (const Wall& w : WALLS) {
            GameObject* o = _runtime.CreateObject("Wall");
            o->transform()->SetPosition({w.center.x, w.center.y, 0});
            o->SetActive(false);
            o->AddComponent<BoxCollider2D>()->size = {2 * w.half.x, 2 * w.half.y};
            o->SetActive(true);
        }
        for (const Puck& p : Layout(count)) {
            GameObject* o = _runtime.CreateObject("Puck");
            o->transform()->SetPosition({p.position.x, p.position.y, -0.1f});
            o->transform()->SetRotation(Quaternion::Euler(-90, 0, 0));  // a disc lying in x-y
            o->SetActive(false);
            auto* rb = o->AddComponent<Rigidbody2D>();
            rb->linearDrag = DRAG;
            rb->angularDrag = 0.0f;  // the bare body has none either
            auto* area = o->AddComponent<CircleCollider2D>();
            area->radius = TRIGGER_RADIUS;
            area->isTrigger = true;
            auto* solid = o->AddComponent<CircleCollider2D>();
            solid->radius = SOLID_RADIUS;
            solid->bounciness = BOUNCE;
            o->AddComponent<ContactSink>();
            if (restarting) o->AddComponent<ColliderRestarter>();
            o->SetActive(true);
            rb->SetVelocity({p.velocity.x, p.velocity.y});
        }
    }
    void Frame() { _runtime.Frame(FRAME); }

private:
    Engine::Context context;
    Engine::Runtime& _runtime = context.runtime();
    Engine::PhysicsWorld _physics;
};

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Result {
    double oursPerStep, barePerStep, stockPerStep;
    long allocations;
};

Result Measure(int count) {
    // Short alternating chunks, best of many: on a shared machine a neighbour's burst then
    // lands in a few chunks of any side instead of skewing one side's whole run.
    constexpr int CHUNKS = 60;
    constexpr int CHUNK_FRAMES = 60;  // 50 physics steps
    constexpr int COUNTED_FRAMES = 600;
    EngineField ours(count);
    BareField bare(count), stock(count);
    for (int i = 0; i < 120; ++i) ours.Frame();
    for (int i = 0; i < 100; ++i) bare.Step(), stock.Step();

    double bestOurs = 1e9, bestBare = 1e9, bestStock = 1e9;
    g_allocations = 0;
    for (int chunk = 0; chunk < CHUNKS; ++chunk) {
        const bool counted = chunk * CHUNK_FRAMES < COUNTED_FRAMES;
        const uint64_t steps0 = Engine::Time::fixedStepCount();
        if (counted) g_counting = true;
        double t0 = Now();
        for (int i = 0; i < CHUNK_FRAMES; ++i) ours.Frame();
        double t1 = Now();
        g_counting = false;
        const int steps = static_cast<int>(Engine::Time::fixedStepCount() - steps0);
        bestOurs = std::min(bestOurs, (t1 - t0) / steps);

        t0 = Now();
        for (int i = 0; i < steps; ++i) bare.Step();
        t1 = Now();
        bestBare = std::min(bestBare, (t1 - t0) / steps);

        Engine::Box2DReplacements::UseStock(true);
        t0 = Now();
        for (int i = 0; i < steps; ++i) stock.Step();
        t1 = Now();
        Engine::Box2DReplacements::UseStock(false);
        bestStock = std::min(bestStock, (t1 - t0) / steps);
    }
    return {bestOurs, bestBare, bestStock, g_allocations.load()};
}

// Allocations of steady frames on a field where colliders restart at every step.
long RestartingFieldAllocations(int count) {
    EngineField field(count, true);
    for (int i = 0; i < 300; ++i) field.Frame();
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 600; ++i) field.Frame();
    g_counting = false;
    return g_allocations.load();
}

}  // namespace

int main(int argc, char** argv) {
    Engine::Log::SetEchoToStderr(false);
    {
        // The counter must see C++ and C allocations, or its zeros mean nothing.
        g_counting = true;
        auto* probe = new std::vector<int>(8);
        void* raw = std::malloc(16);
        g_counting = false;
        delete probe;
        std::free(raw);
        if (g_allocations.load() < 3) {
            std::printf("allocation counter does not work (%ld)\n", g_allocations.load());
            return 1;
        }
    }
    if (argc > 3 && std::string(argv[1]) == "--profile") {
        const int count = std::atoi(argv[3]);
        if (std::string(argv[2]) == "ours") {
            EngineField field(count);
            for (int i = 0; i < 3000; ++i) field.Frame();
        } else {
            BareField field(count);
            for (int i = 0; i < 2500; ++i) field.Step();
        }
        return 0;
    }
    constexpr int RUNS = 5;
    constexpr double GOAL = 1.10;
    std::printf("physics step: the engine layer against bare Box2D with the same bodies; %d runs, each the best of\n"
                "60 alternating chunks of 50 steps per side\n",
                RUNS);
    bool ok = true;
    for (int count : {30, 60, 100}) {
        std::vector<double> ours, bare, stock, ratio, ratioStock;
        long allocations = 0;
        for (int run = 0; run < RUNS; ++run) {
            const Result r = Measure(count);
            ours.push_back(r.oursPerStep * 1e6);
            bare.push_back(r.barePerStep * 1e6);
            stock.push_back(r.stockPerStep * 1e6);
            ratio.push_back(r.oursPerStep / r.barePerStep);
            ratioStock.push_back(r.oursPerStep / r.stockPerStep);
            allocations = std::max(allocations, r.allocations);
        }
        const std::string n = std::to_string(count) + " pucks: ";
        Bench::Print(n + "layer, us per step", Bench::SpreadOf(ours), "%.2f");
        Bench::Print(n + "bare Box2D with our replacements, us per step", Bench::SpreadOf(bare), "%.2f");
        Bench::Print(n + "bare Box2D stock, us per step", Bench::SpreadOf(stock), "%.2f");
        const Bench::Spread r = Bench::SpreadOf(ratio);
        Bench::Print(n + "layer / bare with our replacements", r, "%.3f", "<= 1.10", r.median <= GOAL);
        Bench::Print(n + "layer / bare stock", Bench::SpreadOf(ratioStock), "%.3f");
        std::printf("%-58s %10ld  (most of any run)  goal 0: %s\n", (n + "heap allocations in 600 steady frames").c_str(),
                    allocations, allocations == 0 ? "met" : "NOT met");
        ok = ok && r.median <= GOAL && allocations == 0;
    }
    const long restarting = RestartingFieldAllocations(60);
    std::printf("60 pucks restarting their trigger at each begin: %ld heap allocs/600 frames\n", restarting);
    ok = ok && restarting == 0;
    std::printf("contact handler calls: %ld\n", ContactSink::heard);
    std::printf("all goals: %s\n", ok ? "met" : "NOT met");
    return 0;
}
