/*
 * Walks the current runtime's objects once and describes their pucks and live colliders as JSON.
 * Drawn sizes come from the main camera and from a view's text renderer, borrowed from the current
 * renderer or from a temporary one. WriteFieldDump saves the result.
 */
#include "app/FieldDump.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/OutputFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/WorldPass.h"
#include "game/pucks/Puck.h"

namespace App {

using namespace Engine;
using nlohmann::json;

namespace {

// Short, stable numbers: a dump is read by people and compared by tests.
double Round(double v, double perUnit) { return std::round(v * perUnit) / perUnit; }
// Four decimals: 1.23456 becomes 1.2346.
double Metres(float v) { return Round(v, 1e4); }
// Two decimals: 12.347 becomes 12.35.
double Pixels(float v) { return Round(v, 100); }

json Position(Vector3 p) { return json::array({Metres(p.x), Metres(p.y), Metres(p.z)}); }

// Shows something now: active, with an enabled shape of some size.
bool IsDrawn(const GameObject& o) {
    // The object's own shape decides; shapes on its children are not looked at.
    if (!o.activeInHierarchy()) return false;
    const ShapeRenderer* shape = o.GetComponent<ShapeRenderer>();
    if (!shape || !shape->enabled()) return false;
    // A zero on any one axis counts as not drawn.
    const Vector3 s = o.transform()->lossyScale();
    return s.x != 0 && s.y != 0 && s.z != 0;
}

// Sizes stay 0 when there is no camera or the puck is not drawn; the text height also needs a text
// renderer and an active number. The puck is listed either way.
json DescribePuck(const Puck& puck, const Camera* camera, TextRenderer* text) {
    const GameObject& o = *puck.gameObject();
    float diameter = 0, textHeight = 0;
    if (camera) {
        if (const ShapeRenderer* disc = o.GetComponent<ShapeRenderer>(); disc && IsDrawn(o))
            diameter = WorldPass::DiscPixels(*camera, *disc);
        const TextMesh* number = puck.textValue;
        if (number && text && number->isActiveAndEnabled()) textHeight = WorldPass::TextPixels(*text, *camera, *number);
    }
    return {{"path", o.Path()},
            {"value", puck.puckValue},
            {"position", Position(o.transform()->position())},
            {"diameterPx", Pixels(diameter)},
            {"textPx", Pixels(textHeight)},
            {"merges", puck.MergeCount()}};
}

}  // namespace

json DescribeField() {
    Runtime& rt = Runtime::Current();
    // Text is measured with the font it is drawn with; a headless run has no view of its own.
    std::unique_ptr<Renderer> offscreen;
    // The temporary renderer is owned at function scope because the text pointer taken from it is
    // used until the last puck is described.
    Renderer* view = Renderer::Current();
    if (!view || !view->ok()) {
        offscreen = std::make_unique<Renderer>(Renderer::DEFAULT_WIDTH, Renderer::DEFAULT_HEIGHT);
        // If this one fails too, the dump still succeeds, with every text height 0.
        view = offscreen->ok() ? offscreen.get() : nullptr;
    }
    const Camera* camera = Camera::main();
    TextRenderer* text = view ? &view->text() : nullptr;

    json pucks = json::array(), colliders = json::array();
    std::vector<Puck*> found;
    std::vector<Collider2D*> shapes;
    for (const auto& object : rt.objects()) {
        if (object->IsRemoved()) continue;
        // Both vectors are reused from object to object, so each is emptied before it is filled.
        found.clear();
        object->GetComponents(found);
        for (const Puck* p : found) pucks.push_back(DescribePuck(*p, camera, text));
        shapes.clear();
        object->GetComponents(shapes);
        for (const Collider2D* c : shapes) {
            // Only colliders are filtered by being live; an inactive puck still appears among the
            // pucks, with diameter 0.
            if (c->IsRemoved() || !c->isLive()) continue;
            const Vector2 at = c->worldCenter();
            colliders.push_back({{"path", object->Path()},
                                 {"trigger", c->isTrigger},
                                 {"center", json::array({Metres(at.x), Metres(at.y)})},
                                 {"drawn", IsDrawn(*object)}});
        }
    }
    return {{"pucks", std::move(pucks)}, {"colliders", std::move(colliders)}};
}

// Indented by one space per level, so two dumps can be compared line by line.
std::string WriteFieldDump(const std::string& path) { return WriteOutputFile(path, DescribeField().dump(1) + "\n"); }

}  // namespace App
