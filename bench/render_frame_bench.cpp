// One drawn frame of a full field: 66 moving pucks with their values, walls, obstacles, areas,
// an aim ring and arrow, four particle effects and the whole play interface; against one
// physics step of the same field, so the ratio says how the two share a frame. The software
// renderer draws at 540 x 960 and 1080 x 1920 offscreen, each round the same field state;
// under a display (xvfb-run -s "-screen 0 1280x2048x24") the accelerated renderer of a hidden
// window draws too, presenting each frame, in rounds of its own after the software ones (its
// driver's threads and vsync waits would otherwise fall on the software figures). Each figure
// is the median frame of a run over the median step of that run, shown as min/median/max over
// the runs.
#include <algorithm>
#include <chrono>
#include <memory>

#include <SDL.h>
#include <cstdio>
#include <string>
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
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/TweenSystem.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace Engine;

// The object comes back so that callers can switch off its outline, give it a collider or hang it
// on a parent.
GameObject* Shape(Runtime& rt, const char* name, Vector3 at, ShapeKind kind, const char* material, Vector2 size) {
    GameObject* o = rt.CreateObject(name);
    o->transform()->SetPosition(at);
    auto* r = o->AddComponent<ShapeRenderer>();
    r->shape = kind;
    r->material = Material::Named(material);
    r->size = size;
    return o;
}

// Builds the field from constants and loop indices, with no random draws in this function, so each
// run of the bench starts from the same positions, values and speeds.
void BuildField(Runtime& rt) {
    GameObject* cam = rt.CreateObject("Main Camera");
    cam->transform()->SetPosition({0, 13, -25});
    cam->AddComponent<Camera>();
    Shape(rt, "Floor", {0, 13, 0.1f}, ShapeKind::Box, "floor", {10, 26})->GetComponent<ShapeRenderer>()->outline = false;
    // Each wall is 0.4 thick and sits just outside the 10 x 26 floor: the left one is centred at
    // -5.2, so its inner face is at -5.0, the floor's edge. The top and bottom walls are 10.8
    // wide, which closes the corners.
    const struct { Vector3 at; Vector2 size; } walls[] = {{{-5.2f, 13, 0}, {0.4f, 26.4f}}, {{5.2f, 13, 0}, {0.4f, 26.4f}},
                                                          {{0, 26.2f, 0}, {10.8f, 0.4f}}, {{0, -0.2f, 0}, {10.8f, 0.4f}}};
    for (auto& w : walls) {
        GameObject* o = Shape(rt, "Wall", w.at, ShapeKind::Box, "wall", w.size);
        // Switched off while the collider is added, so that it has its size by the time the wall
        // goes active.
        o->SetActive(false);
        o->AddComponent<BoxCollider2D>()->size = w.size;
        o->SetActive(true);
    }
    for (int i = 0; i < 6; ++i) Shape(rt, "Ice", {-3.0f + 1.2f * static_cast<float>(i), 12, 0}, ShapeKind::Box, "ice", {1, 1});
    for (int i = 0; i < 3; ++i) Shape(rt, "Pyramid", {-2.0f + 2.0f * static_cast<float>(i), 9, 0}, ShapeKind::Pyramid, "pyramid", {1, 1});
    Shape(rt, "Area", {0, 6, 0.05f}, ShapeKind::Box, "area_slow", {10, 2});
    Shape(rt, "Bumper", {3.5f, 15, 0}, ShapeKind::Disc, "bumper", {0.8f, 0.8f});
    for (int i = 0; i < 66; ++i) {
        // Eleven values, 2 to 2048 (2 << 10), repeated over six rows; a column holds one value.
        const int value = 2 << (i % 11);
        // Columns are 0.85 apart and pucks 0.8 across, so neighbours start 0.05 clear of each
        // other. x runs from -4.2 to 4.3 and y from 14.5 to 19.5, inside the walls.
        const Vector3 at{-4.2f + 0.85f * static_cast<float>(i % 11), 14.5f + 1.0f * static_cast<float>(i / 11), 0};
        GameObject* p = Shape(rt, "Puck", at, ShapeKind::Disc, ("puck" + std::to_string(value)).c_str(), {0.8f, 0.8f});
        // As with the walls, drag and radius are set before the puck goes active.
        p->SetActive(false);
        auto* body = p->AddComponent<Rigidbody2D>();
        body->linearDrag = 0.2f;
        p->AddComponent<CircleCollider2D>()->radius = 0.4f;
        p->SetActive(true);
        // Each part is a whole number from -4 to 4, spread by the remainders: puck 0 gets (-4,
        // -4), puck 1 gets (-3, 4). The pucks therefore set off in different directions and
        // collide.
        body->SetVelocity({static_cast<float>((i * 37) % 9 - 4), static_cast<float>((i * 53) % 9 - 4)});
        GameObject* label = rt.CreateObject("Value", p->transform());
        auto* t = label->AddComponent<TextMesh>();
        t->text = std::to_string(value);
        t->fontSize = 3.4f;
        t->maxWidth = 0.7f;
    }
    GameObject* control = Shape(rt, "Control", {0, 2.5f, 0}, ShapeKind::Disc, "puck64", {0.9f, 0.9f});
    Shape(rt, "Ring", {0, 2.5f, -0.01f}, ShapeKind::Ring, "aim", {1.6f, 1.6f})->transform()->SetParent(control->transform());
    Shape(rt, "Arrow", {0, 3.4f, -0.01f}, ShapeKind::Arrow, "aim", {0.5f, 2})->transform()->SetParent(control->transform());
    const ParticleStyle styles[] = {ParticleStyle::Sparks, ParticleStyle::Wave, ParticleStyle::Combo, ParticleStyle::FireTrail};
    for (int i = 0; i < 4; ++i) {
        GameObject* e = rt.CreateObject("Effect");
        e->transform()->SetPosition({-3.0f + 2.0f * static_cast<float>(i), 18, -0.2f});
        auto* p = e->AddComponent<ParticleEmitter>();
        p->style = styles[i];
        // Looping keeps the effects in the picture through the settling frames and all the
        // measured rounds.
        p->loop = true;
        p->count = 40;
    }
    std::vector<std::string> errors;
    // Static, so the template outlives this function. If it cannot be loaded the errors are
    // printed and the bench goes on without the interface, which makes the drawn frame lighter
    // than the full one.
    static auto ui = Template::FromFile(std::string(PUCKMERGE_ASSETS_DIR) + "/ui/GameUI.json", errors);
    if (ui) {
        GameObject* root = ui->Instantiate();
        root->transform()->Find("Goals/Single")->gameObject()->SetActive(true);
    } else {
        for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    }
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

// One renderer under test with its samples. The window is null for offscreen drawing; otherwise
// main destroys it by hand, after the renderer.
struct Side {
    std::string label;
    std::unique_ptr<Renderer> renderer;
    SDL_Window* window = nullptr;
    std::vector<double> ms;
    // Goal in physics steps per drawn frame (0: none).
    double goal = 0;
};

int main() {
    Log::SetEchoToStderr(false);
    Context context;
    Runtime& runtime = context.runtime();
    PhysicsWorld physics;
    TweenSystem tweens;
    BuildField(runtime);
    for (int i = 0; i < 30; ++i) runtime.Frame(0.02f);  // settle starts and emitters

    std::vector<Side> sides;
    sides.push_back({"software 540x960", std::make_unique<Renderer>(540, 960), nullptr, {}, 12});
    sides.push_back({"software 1080x1920", std::make_unique<Renderer>(1080, 1920), nullptr, {}, 36});
    if (Display::CanOpen() && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        for (int scale = 1; scale <= 2; ++scale) {
            SDL_Window* w = SDL_CreateWindow("bench", 0, 0, 540 * scale, 960 * scale, SDL_WINDOW_HIDDEN);
            if (!w) continue;
            auto r = std::make_unique<Renderer>(w, RendererChoice::Accelerated);
            if (!r->accelerated()) {
                std::printf("no accelerated renderer here\n");
                r.reset();
                SDL_DestroyWindow(w);
                break;
            }
            sides.push_back({"accelerated " + std::to_string(540 * scale) + "x" + std::to_string(960 * scale) + " (" + r->name() + ")",
                             std::move(r), w, {}, 0});
        }
    }
    for (Side& side : sides) {
        runtime.RemoveSystem(side.renderer.get());  // drawn by hand below, apart from the step
        for (int i = 0; i < 20; ++i) side.renderer->DrawFrame();  // warm the caches
    }

    // Runs of rounds: each round one physics step and one frame of each side in the group.
    constexpr int RUNS = 5, ROUNDS = 100;
    std::printf("full field, %zu world items; %d runs of %d rounds; a figure is a run's median frame over its median "
                "physics step\n",
                sides[0].renderer->lastWorldItems(), RUNS, ROUNDS);
    bool met = true;
    for (bool accelerated : {false, true}) {
        std::vector<Side*> group;
        for (Side& side : sides)
            if ((side.window != nullptr) == accelerated) group.push_back(&side);
        if (group.empty()) continue;
        std::vector<double> stepMedians;
        std::vector<std::vector<double>> ratios(group.size());
        for (int run = 0; run < RUNS; ++run) {
            std::vector<double> step;
            for (Side* side : group) side->ms.clear();
            for (int i = 0; i < ROUNDS; ++i) {
                auto t0 = Clock::now();
                runtime.Frame(0.02f);  // exactly one physics step, plus the frame's updates
                step.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                for (Side* side : group) {
                    auto t1 = Clock::now();
                    side->renderer->DrawFrame();
                    if (side->window) side->renderer->Present();
                    side->ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t1).count());
                }
            }
            const double s = Median(step);
            stepMedians.push_back(s * 1000);
            for (size_t k = 0; k < group.size(); ++k) ratios[k].push_back(s > 0 ? Median(group[k]->ms) / s : 0.0);
        }
        Bench::Print(std::string(accelerated ? "accelerated rounds: " : "software rounds: ") + "physics step + frame, us",
                     Bench::SpreadOf(stepMedians), "%.1f");
        for (size_t k = 0; k < group.size(); ++k) {
            const Bench::Spread r = Bench::SpreadOf(ratios[k]);
            const Side& side = *group[k];
            const std::string label = "drawn frame, " + side.label + ", in physics steps";
            if (side.goal > 0) {
                char goal[16];
                std::snprintf(goal, sizeof goal, "<= %.0f", side.goal);
                Bench::Print(label, r, "%.2f", goal, r.median <= side.goal);
                met = met && r.median <= side.goal;
            } else {
                Bench::Print(label, r, "%.2f");
            }
        }
    }
    for (Side& side : sides) {
        side.renderer.reset();
        if (side.window) SDL_DestroyWindow(side.window);
    }
    return met ? 0 : 1;
}
