// One drawn frame of a full field with the software renderer (540 x 960 offscreen): 66 pucks
// with their values, walls, obstacles, areas, an aim ring and arrow, four particle effects and
// the whole play interface; against one physics step of the same field, so the ratio says how
// the two share a frame. Prints the median and spread of each, measured in this run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/TweenSystem.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace Engine;

GameObject* Shape(Runtime& rt, const char* name, Vector3 at, ShapeKind kind, const char* material, Vector2 size) {
    GameObject* o = rt.CreateObject(name);
    o->transform()->SetPosition(at);
    auto* r = o->AddComponent<ShapeRenderer>();
    r->shape = kind;
    r->material = Material::Named(material);
    r->size = size;
    return o;
}

void BuildField(Runtime& rt) {
    GameObject* cam = rt.CreateObject("Main Camera");
    cam->transform()->SetPosition({0, 13, -25});
    cam->AddComponent<Camera>();
    Shape(rt, "Floor", {0, 13, 0.1f}, ShapeKind::Box, "floor", {10, 26})->GetComponent<ShapeRenderer>()->outline = false;
    const struct { Vector3 at; Vector2 size; } walls[] = {{{-5.2f, 13, 0}, {0.4f, 26.4f}}, {{5.2f, 13, 0}, {0.4f, 26.4f}},
                                                          {{0, 26.2f, 0}, {10.8f, 0.4f}}, {{0, -0.2f, 0}, {10.8f, 0.4f}}};
    for (auto& w : walls) {
        GameObject* o = Shape(rt, "Wall", w.at, ShapeKind::Box, "wall", w.size);
        o->SetActive(false);
        o->AddComponent<BoxCollider2D>()->size = w.size;
        o->SetActive(true);
    }
    for (int i = 0; i < 6; ++i) Shape(rt, "Ice", {-3.0f + 1.2f * static_cast<float>(i), 12, 0}, ShapeKind::Box, "ice", {1, 1});
    for (int i = 0; i < 3; ++i) Shape(rt, "Pyramid", {-2.0f + 2.0f * static_cast<float>(i), 9, 0}, ShapeKind::Pyramid, "pyramid", {1, 1});
    Shape(rt, "Area", {0, 6, 0.05f}, ShapeKind::Box, "area_slow", {10, 2});
    Shape(rt, "Bumper", {3.5f, 15, 0}, ShapeKind::Disc, "bumper", {0.8f, 0.8f});
    for (int i = 0; i < 66; ++i) {
        const int value = 2 << (i % 11);
        const Vector3 at{-4.2f + 0.85f * static_cast<float>(i % 11), 14.5f + 1.0f * static_cast<float>(i / 11), 0};
        GameObject* p = Shape(rt, "Puck", at, ShapeKind::Disc, ("puck" + std::to_string(value)).c_str(), {0.8f, 0.8f});
        p->SetActive(false);
        auto* body = p->AddComponent<Rigidbody2D>();
        body->linearDrag = 0.2f;
        p->AddComponent<CircleCollider2D>()->radius = 0.4f;
        p->SetActive(true);
        body->SetVelocity({static_cast<float>((i * 37) % 9 - 4), static_cast<float>((i * 53) % 9 - 4)});
        GameObject* label = rt.CreateObject("Value", p->transform());
        auto* t = label->AddComponent<TextMesh>();
        t->text = std::to_string(value);
        t->characterSize = 0.34f;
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
        p->loop = true;
        p->count = 40;
    }
    std::vector<std::string> errors;
    static auto ui = Template::FromFile(std::string(PUCKMERGE_ASSETS_DIR) + "/ui/GameUI.json", errors);
    if (ui) {
        GameObject* root = ui->Instantiate();
        root->transform()->Find("Goals/Single")->gameObject()->SetActive(true);
    } else {
        for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    }
}

struct Figures {
    double median, p10, p90;
};
Figures Summarize(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[static_cast<size_t>(q * static_cast<double>(ms.size() - 1))]; };
    return {at(0.5), at(0.1), at(0.9)};
}

}  // namespace

int main() {
    Log::SetEchoToStderr(false);
    Runtime runtime;
    PhysicsWorld physics;
    TweenSystem tweens;
    BuildField(runtime);
    for (int i = 0; i < 30; ++i) runtime.Frame(0.02f);  // settle starts and emitters

    Renderer renderer(Renderer::DEFAULT_WIDTH, Renderer::DEFAULT_HEIGHT);
    runtime.RemoveSystem(&renderer);  // drawn by hand below, apart from the step
    for (int i = 0; i < 20; ++i) renderer.DrawFrame();  // warm the text cache

    constexpr int ROUNDS = 300;
    std::vector<double> draw, step;
    for (int i = 0; i < ROUNDS; ++i) {
        auto t0 = Clock::now();
        runtime.Frame(0.02f);  // exactly one physics step, plus the frame's updates
        auto t1 = Clock::now();
        renderer.DrawFrame();
        auto t2 = Clock::now();
        step.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        draw.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    const Figures d = Summarize(draw), s = Summarize(step);
    std::printf("full field, %zu world items, 540x960 software renderer, %d rounds\n", renderer.lastWorldItems(), ROUNDS);
    std::printf("drawn frame:          median %.3f ms  (p10 %.3f, p90 %.3f)\n", d.median, d.p10, d.p90);
    std::printf("physics step + frame: median %.3f ms  (p10 %.3f, p90 %.3f)\n", s.median, s.p10, s.p90);
    std::printf("draw / step ratio:    %.2f\n", s.median > 0 ? d.median / s.median : 0.0);
    std::printf("goal: drawn frame under 4 ms -> %s\n", d.median < 4.0 ? "met" : "NOT met");
    return 0;
}
