// What the game's puck components add to a frame with 60 launched pucks on the field: the
// same pucks from the same templates, once with every component and once stripped down to
// their bodies and colliders, in one run. Two fields of play:
//  - play: the pucks lie where they were launched and one more is thrown in every half
//    second, as a player does;
//  - stirred: every puck is thrown again every half second, a stress case far busier than
//    play (hard hits and their sparks everywhere).
// Goal for both: the game frame at most 1.20 times the bare one.
// Merges stay refused so that the field keeps its 60 pucks; overlapping equal pucks then
// retry (and restart their colliders) at every step, the costly case.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

#include "Figures.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/TweenSystem.h"
#include "game/launch/PucksControl.h"
#include "game/pucks/Puck.h"
#include "game/pucks/PuckMergeState.h"


namespace {

constexpr int PUCKS = 60;
constexpr float FRAME = 1.0f / 60.0f;
constexpr float HALF_W = 8.5f, HALF_H = 6.0f;

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

bool IsPhysics(const Engine::Component& c) {
    return typeid(c) == typeid(Engine::Rigidbody2D) || typeid(c) == typeid(Engine::CircleCollider2D);
}

class Field {
public:
    explicit Field(bool withGame) {
        using namespace Engine;
        // Templates belong to a game's context.
        TemplateLibrary::Current().LoadFolder(std::string(PUCKMERGE_ASSETS_DIR) + "/templates");
        const float walls[4][4] = {{0, -HALF_H - 0.5f, 2 * HALF_W + 2, 1}, {0, HALF_H + 0.5f, 2 * HALF_W + 2, 1},
                                   {-HALF_W - 0.5f, 0, 1, 2 * HALF_H + 2}, {HALF_W + 0.5f, 0, 1, 2 * HALF_H + 2}};
        for (auto& w : walls) {
            GameObject* o = _runtime.CreateObject("Wall");
            o->transform()->SetPosition({w[0], w[1], 0});
            o->SetActive(false);
            o->AddComponent<BoxCollider2D>()->size = {w[2], w[3]};
            o->SetActive(true);
        }
        std::mt19937 rng(99);
        std::uniform_real_distribution<float> speed(-6.0f, 6.0f);
        for (int i = 0; i < PUCKS; ++i) {
            const int value = 2 << (i % 5);
            const Template* t = TemplateLibrary::Current().Find("Puck" + std::to_string(value));
            const Vector3 at{-7.2f + 1.6f * static_cast<float>(i % 10), -4.0f + 1.6f * static_cast<float>(i / 10), 0};
            GameObject* o = t->Instantiate(at, Quaternion::Euler(-90, 0, 0));
            auto* rb = o->GetComponent<Rigidbody2D>();
            rb->SetBodyType(RigidbodyType2D::Dynamic);
            if (withGame) {
                o->GetComponent<PucksControl>()->SetEnabled(false);
                auto* puck = o->GetComponent<Puck>();
                puck->SetEnabled(true);
                puck->SetIsShooting(true);
                // What the launch leaves: ring and arrow gone, cursor hidden.
                for (const char* gone : {"AimRing", "Arrow"}) Engine::Destroy(o->transform()->Find(gone)->gameObject());
                o->transform()->Find("Cursor")->gameObject()->SetActive(false);
            } else {
                for (auto& c : o->components())
                    if (!IsPhysics(*c)) Engine::Destroy(c.get());
                for (Transform* child : o->transform()->children()) Engine::Destroy(child->gameObject());
            }
            _bodies.push_back(rb);
        }
        Frame();  // removals and starts
        for (auto* rb : _bodies) rb->SetVelocity({speed(rng), speed(rng)});
    }
    void Frame() {
        context.Get<PuckMergeState>()._isDelayMerge = true;
        _runtime.Frame(FRAME);
    }
    void Stir(std::mt19937& rng) {
        std::uniform_real_distribution<float> speed(-6.0f, 6.0f);
        for (auto* rb : _bodies) rb->SetVelocity({speed(rng), speed(rng)});
    }
    // One puck thrown at a launch's speed (a pull of about 3 units).
    void ThrowOne(std::mt19937& rng) {
        std::uniform_real_distribution<float> angle(0.0f, 6.2832f);
        Engine::Rigidbody2D* rb = _bodies[_nextThrow++ % _bodies.size()];
        const float a = angle(rng), speed = 7.0f;
        rb->SetVelocity({speed * std::cos(a), speed * std::sin(a)});
    }

private:
    Engine::Context context;
    Engine::Runtime& _runtime = context.runtime();
    Engine::PhysicsWorld _physics;
    Engine::TweenSystem _tweens;
    std::vector<Engine::Rigidbody2D*> _bodies;
    size_t _nextThrow = 0;
};

enum class Play { Settling, Stirred };

// Best seconds per frame over chunks of one field; fields alternate in rounds so that a busy
// neighbour on a shared machine hits both sides alike.
double BestFrame(bool withGame, Play play) {
    constexpr int CHUNKS = 12, CHUNK_FRAMES = 30;
    Field field(withGame);
    std::mt19937 rng(5);
    // The settling field starts from pucks that came to rest where they were launched.
    for (int i = 0; i < (play == Play::Settling ? 240 : 30); ++i) field.Frame();
    double best = 1e9;
    for (int c = 0; c < CHUNKS; ++c) {
        if (play == Play::Stirred) field.Stir(rng);
        else field.ThrowOne(rng);
        const double t0 = Now();
        for (int i = 0; i < CHUNK_FRAMES; ++i) field.Frame();
        best = std::min(best, (Now() - t0) / CHUNK_FRAMES);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    Engine::Log::SetEchoToStderr(false);
    {
        Engine::Context probe;
        Engine::TemplateLibrary::Current().LoadFolder(std::string(PUCKMERGE_ASSETS_DIR) + "/templates");
        if (!Engine::TemplateLibrary::Current().Find("Puck2")) {
            std::printf("puck templates missing\n");
            return 1;
        }
    }
    // `--profile game|bare [stirred]` runs one field only, for a profiler's view.
    if (argc > 2 && std::string(argv[1]) == "--profile") {
        const Play play = argc > 3 && std::string(argv[3]) == "stirred" ? Play::Stirred : Play::Settling;
        for (int r = 0; r < 10; ++r) BestFrame(std::string(argv[2]) == "game", play);
        return 0;
    }
    // Each round measures both sides back to back; the median of the rounds' ratios is the
    // figure, so that a neighbour busy during a few rounds moves it little.
    constexpr int ROUNDS = 31;
    constexpr double GOAL = 1.20;
    bool met = true;
    std::printf("%d launched pucks, game components against the same pucks stripped to bodies and colliders;\n"
                "%d rounds, each both sides back to back (best frame of 12 chunks of 30 frames)\n",
                PUCKS, ROUNDS);
    for (Play play : {Play::Settling, Play::Stirred}) {
        std::vector<double> bare, game, ratios;
        for (int r = 0; r < ROUNDS; ++r) {
            const double b = BestFrame(false, play);
            const double g = BestFrame(true, play);
            bare.push_back(b * 1e6);
            game.push_back(g * 1e6);
            ratios.push_back(g / b);
        }
        const std::string field = play == Play::Settling ? "play field: " : "stirred field: ";
        Bench::Print(field + "bare frame, us", Bench::SpreadOf(bare), "%.1f");
        Bench::Print(field + "game frame, us", Bench::SpreadOf(game), "%.1f");
        const Bench::Spread r = Bench::SpreadOf(ratios);
        Bench::Print(field + "game / bare", r, "%.3f", "<= 1.20", r.median <= GOAL);
        met = met && r.median <= GOAL;
    }
    return met ? 0 : 1;
}
