/*
 * Paints the world in two steps: gather, then draw. Gathering walks the scene's objects, sorts
 * their components into kinds and makes a list of items with depth, order and sequence number; a
 * shape may add a second item for its shadow. After sorting, the floor is painted first and the
 * items follow from far to near, since later drawing covers earlier drawing. Sizes come from the
 * projection's pixels per unit at a point's depth, and what lies at or before the near plane is
 * skipped. The item list, the corner buffer and the class table are members reused between frames.
 */
#include "engine/render/WorldPass.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/DiscImage.h"
#include "engine/render/FloorImage.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/PixelRound.h"

namespace Engine {
namespace {

// A world point on the screen. When visible is false the other two fields are only zeros, so
// callers test it before using them.
struct Projected {
    Vector2 p;
    float ppu;  // pixels per world unit at this depth
    bool visible;
};

// Points at or before the near plane are refused here, because perspective has no useful position
// or scale for them.
Projected Project(const Camera& cam, Vector3 world) {
    const Vector3 s = cam.WorldToScreenPoint(world);
    if (s.z <= cam.nearClip) return {{}, 0, false};
    return {{s.x, s.y}, cam.PixelsPerUnit(s.z), true};
}

// Unlike Project this does not test the near plane: items there still get a depth for sorting and
// are dropped when drawn.
float Depth(const Camera& cam, Vector3 world) { return cam.WorldToScreenPoint(world).z; }

// Light travels along this direction: from above the top left of the field, in front of it.
constexpr Vector3 LIGHT{0.3f, -0.42f, 1};

bool CastsShadow(const ShapeRenderer& s) { return s.shape == ShapeKind::Disc || s.shape == ShapeKind::Sphere; }

// Discs nearer the camera than this above the field's plane cast their shadow apart.
constexpr float LIFTED = 0.05f;

}  // namespace

Vector3 WorldPass::ShadowOnFloor(Vector3 world) {
    const float along = (FLOOR_Z - world.z) / LIGHT.z;
    return {world.x + LIGHT.x * along, world.y + LIGHT.y * along, FLOOR_Z};
}

// Looks the object's real class up in a short list and tries the casts only for a class not met
// before. The kind returned is what makes the static casts in Collect and Draw valid.
WorldPass::Drawn WorldPass::KindOf(Component& component) {
    const std::type_info* type = &typeid(component);
    for (const auto& [known, kind] : _kinds)
        if (*known == *type) return kind;
    const Drawn kind = dynamic_cast<ShapeRenderer*>(&component)    ? Drawn::Shape
                       : dynamic_cast<TextMesh*>(&component)        ? Drawn::Text
                       : dynamic_cast<ParticleEmitter*>(&component) ? Drawn::Particles
                                                                    : Drawn::Nothing;
    // Classes that draw nothing are stored too; they would otherwise go through all three casts
    // each time. The pointer may be kept because type_info objects last as long as the program.
    _kinds.emplace_back(type, kind);
    return kind;
}

// Rebuilds the list from the scene. The items hold plain pointers to components, so they must be
// drawn before the scene changes; only their number is of use afterwards.
void WorldPass::Collect(const Camera& camera) {
    _items.clear();
    size_t seq = 0;
    for (const auto& object : Runtime::Current().objects()) {
        if (object->IsRemoved() || !object->activeInHierarchy()) continue;
        for (const auto& c : object->components()) {
            if (c->IsRemoved() || !c->enabled()) continue;
            Component* comp = c.get();
            const Drawn kind = KindOf(*comp);
            if (kind == Drawn::Nothing) continue;
            if (kind == Drawn::Shape) {
                auto* s = static_cast<ShapeRenderer*>(comp);
                // A positive depthOffset sorts the shape as if it were further away, so it is
                // painted earlier; its projected position and size do not change.
                _items.push_back({Depth(camera, object->transform()->position()) + s->depthOffset, s->sortingOrder, 0, seq++, comp});
                // Near the floor a disc's shadow is part of its picture; lifted, it falls apart.
                if (CastsShadow(*s) && (s->shape != ShapeKind::Disc || object->transform()->position().z < -LIFTED))
                    _items.push_back({Depth(camera, ShadowOnFloor(object->transform()->position())), -100, 3, seq++, comp});
            } else if (kind == Drawn::Text) {
                auto* t = static_cast<TextMesh*>(comp);
                // Text is sorted by its object's depth, so with equal depths a sortingOrder above
                // the shape's puts a number over its disc.
                _items.push_back({Depth(camera, object->transform()->position()), t->sortingOrder, 1, seq++, comp});
            } else {
                auto* p = static_cast<ParticleEmitter*>(comp);
                // Under what stands at the same depth: a puck's own trail, glow and waves show
                // around it and never over its number.
                if (!p->particles().empty())
                    _items.push_back({Depth(camera, object->transform()->position()), -20, 2, seq++, comp});
            }
        }
    }
    // Far first; at equal depth (within a hair) by order, then scene order.
    std::sort(_items.begin(), _items.end(), [](const Item& a, const Item& b) {
        if (std::fabs(a.depth - b.depth) > 1e-3f) return a.depth > b.depth;
        if (a.order != b.order) return a.order < b.order;
        // std::sort may swap equal items, so the sequence number settles the last tie; without it
        // overlapping shapes could flicker between frames.
        return a.seq < b.seq;
    });
}

// The floor is not in the list: it goes first, under everything. Each item gets its own BeginItem
// and EndItem pair, also when its drawing method returns early.
void WorldPass::Draw(Canvas& canvas, TextRenderer& text, const Camera& camera) {
    Collect(camera);
    canvas.BeginItem();
    DrawFloor(canvas, camera);
    canvas.EndItem();
    for (const Item& item : _items) {
        canvas.BeginItem();
        switch (item.kind) {
            case 0: DrawShape(canvas, camera, *static_cast<ShapeRenderer*>(item.component)); break;
            case 1: DrawText(text, camera, *static_cast<TextMesh*>(item.component)); break;
            case 3: DrawShadow(canvas, camera, *static_cast<ShapeRenderer*>(item.component)); break;
            default: DrawParticles(canvas, camera, *static_cast<ParticleEmitter*>(item.component)); break;
        }
        canvas.EndItem();
    }
}

// Draws one shape by its kind. The scale at the object's centre serves for radii and line widths,
// while corners and line points are projected one by one, so perspective shows in their positions.
void WorldPass::DrawShape(Canvas& canvas, const Camera& camera, ShapeRenderer& shape) {
    Transform* t = shape.transform();
    const Vector3 pos = t->position();
    const Vector3 scale = t->lossyScale();
    const Quaternion rot = t->rotation();
    const Color color = shape.material.color;
    const Color rim = Shade(color, 0.62f);
    const Projected c = Project(camera, pos);

    // The four corners of a local rectangle, projected.
    auto corners = [&](float w, float h) {
        // Fills the shared buffer in the order -x-y, +x-y, +x+y, -x+y, so entries 0 and 2 are
        // opposite corners. The next call or a Line shape overwrites it.
        _points.clear();
        const Vector3 local[4] = {{-w / 2, -h / 2, 0}, {w / 2, -h / 2, 0}, {w / 2, h / 2, 0}, {-w / 2, h / 2, 0}};
        for (const Vector3& l : local) {
            // The scale is applied before the rotation, along the shape's own axes; the other way
            // round a turned box would be skewed.
            const Projected p = Project(camera, pos + rot * Vector3{l.x * scale.x, l.y * scale.y, 0});
            // One corner before the near plane drops the whole shape, as a partial outline could
            // not be filled properly.
            if (!p.visible) return false;
            _points.push_back(p.p);
        }
        return true;
    };

    switch (shape.shape) {
        case ShapeKind::Disc:
        case ShapeKind::Sphere: {
            if (!c.visible) return;
            // Only the x size and scale count, so a disc stays round under uneven scaling. Size 1,
            // scale 0.8 and 100 pixels per unit give a radius of 40.
            const float r = 0.5f * shape.size.x * std::fabs(scale.x) * c.ppu;
            if (shape.shape == ShapeKind::Disc) {
                // One stored picture per colour and size: a copy instead of a fill per row.
                const int d = RoundPixel(2 * r);
                // Rounded to half pixels, at least 1.5, so that tiny changes of scale do not each
                // ask for another picture: 2.3 becomes 2.5.
                const float rimWidth = shape.outline ? std::round(2 * std::max(1.5f, shape.lineWidth * c.ppu)) / 2 : 0;
                // The light's offset at this depth, whole pixels: every puck of a size shares one
                // picture (the perspective would shift the shadow by a pixel or two at the edges).
                Vector2 shadow{};
                // The counterpart of the test in Collect: from this height down the shadow belongs
                // to the picture, above it a separate item draws it. Changing only one of the two
                // would give a disc two shadows or none.
                if (pos.z >= -LIFTED) {
                    const Vector3 off = ShadowOnFloor(pos) - pos;
                    // World y points up and screen y down, hence the minus sign. At z = 0 and 100
                    // pixels per unit the shift is 9 to the right and 13 down.
                    shadow = {std::round(off.x * c.ppu), std::round(-off.y * c.ppu)};
                }
                if (const ImageId disc = DiscImage::Lit(canvas.images(), color, d, rimWidth, shadow.x, shadow.y)) {
                    // The picture is wider than the disc by the padding on both sides, so the size
                    // must be worked out from the same diameter and shift as the picture. Centring
                    // the whole square then puts the disc's centre on the projected point.
                    const int size = d + 2 * DiscImage::Padding(d, std::round(shadow.x * 2) / 2, std::round(shadow.y * 2) / 2);
                    const int x0 = RoundPixel(c.p.x - 0.5f * static_cast<float>(size));
                    const int y0 = RoundPixel(c.p.y - 0.5f * static_cast<float>(size));
                    canvas.Image(disc, {x0, y0, size, size});
                    return;
                }
                // Reached when no stored picture was returned: the disc is built from plain
                // circles, a full one in the rim colour and a smaller one over it. A radius of 40
                // with a 5 pixel rim leaves a face of 35.
                if (shape.outline) canvas.FillCircle(c.p, r, rim);
                const float face = shape.outline ? r - std::max(1.5f, shape.lineWidth * c.ppu) : r;
                canvas.FillCircle(c.p, face, color);
                // The highlight as an opaque colour: blending it would cost a pass per pixel.
                const Color hi = Shade(color, 1.1f);
                canvas.FillCircle(c.p + Vector2{-0.18f * r, -0.2f * r}, face * 0.55f, hi);
            } else {
                // Three circles, each brighter, smaller and further to the upper left, suggest a
                // ball lit from there. The offsets keep each inside the one before: the middle one
                // reaches about 0.95 of the radius.
                canvas.FillCircle(c.p, r, Shade(color, 0.7f));
                canvas.FillCircle(c.p + Vector2{-0.12f * r, -0.12f * r}, r * 0.78f, color);
                canvas.FillCircle(c.p + Vector2{-0.3f * r, -0.3f * r}, r * 0.3f, Shade(color, 1.45f));
            }
            return;
        }
        case ShapeKind::Ring: {
            if (!c.visible) return;
            const float r = 0.5f * shape.size.x * std::fabs(scale.x) * c.ppu;
            // The minimum of 1.5 pixels keeps a thin ring visible when it is far away.
            canvas.Ring(c.p, r, std::max(1.5f, shape.lineWidth * c.ppu), color);
            return;
        }
        case ShapeKind::Box: {
            if (!corners(shape.size.x, shape.size.y)) return;
            const auto& q = _points;
            // Turned or tilted boxes fail this test and go through the polygon path; the 0.01
            // pixel tolerance absorbs rounding in the projection.
            const bool axisAligned = std::fabs(q[0].y - q[1].y) < 0.01f && std::fabs(q[1].x - q[2].x) < 0.01f &&
                                     std::fabs(q[2].y - q[3].y) < 0.01f && std::fabs(q[3].x - q[0].x) < 0.01f;
            // Solid blocks (walls, ice, holders) stand on the floor: a shadow below and to the
            // right, a lit top-left edge and a darker bottom-right one. Flat boxes (areas,
            // zones, the launch locker) lie on it.
            const bool block = shape.outline && c.visible;
            // The bevel is 0.09 units wide but at most a quarter of the shorter side, so that a
            // face remains: at 100 pixels per unit it is 9, and on a block 20 pixels thick it is
            // 5.
            const float edge = block ? std::clamp(0.09f * c.ppu, 1.5f, 0.25f * std::min(std::fabs(q[2].x - q[0].x), std::fabs(q[2].y - q[0].y))) : 0;
            if (axisAligned) {
                // The minimum is needed because the y axis flips in projection, and a turn or a
                // negative scale can swap the corners as well.
                const float x0 = std::min(q[0].x, q[2].x), y0 = std::min(q[0].y, q[2].y);
                const float w = std::fabs(q[2].x - q[0].x), h = std::fabs(q[2].y - q[0].y);
                if (block) {
                    const Vector2 off{0.09f * c.ppu, 0.12f * c.ppu};
                    canvas.FillRect(x0 + off.x, y0 + off.y, w, h, {0, 0, 0, 0.28f});
                    // The order makes the edges: the dark rectangle covers all, the light one
                    // stops short at the right and bottom, and the face lies inside both. For a 40
                    // pixel square with an edge of 5 the face is 30 wide, with 5 of light and 5 of
                    // dark beside it.
                    canvas.FillRect(x0, y0, w, h, Shade(color, 0.72f));
                    canvas.FillRect(x0, y0, w - edge, h - edge, Shade(color, 1.18f));
                    canvas.FillRect(x0 + edge, y0 + edge, w - 2 * edge, h - 2 * edge, color);
                    return;
                }
                canvas.FillRect(x0, y0, w, h, color);
            } else {
                if (block) {
                    Vector2 shadow[4];
                    for (int i = 0; i < 4; ++i) shadow[i] = _points[static_cast<size_t>(i)] + Vector2{0.09f * c.ppu, 0.12f * c.ppu};
                    canvas.FillPolygon(shadow, 4, {0, 0, 0, 0.28f});
                }
                canvas.FillPolygon(_points.data(), 4, color);
            }
            if (shape.outline) {
                // A turned block has no lit and dark strips, so lines in the rim colour mark its
                // edges; the modulo joins the last corner to the first.
                const float w = std::max(1.5f, shape.lineWidth * c.ppu * 0.6f);
                for (int i = 0; i < 4; ++i) canvas.Line(_points[static_cast<size_t>(i)], _points[static_cast<size_t>((i + 1) % 4)], w, rim);
            }
            return;
        }
        case ShapeKind::Pyramid: {
            if (!corners(shape.size.x, shape.size.y) || !c.visible) return;
            // Seen from above: four faces lit from the top-left.
            const float light[4] = {0.78f, 1.0f, 1.22f, 0.9f};
            // Face i spans the edge from corner i to the next one, with the projected centre as
            // the tip. The brightness is tied to the shape's own edges: unturned, the bottom face
            // gets 0.78 and the top one 1.22, and they turn with the shape.
            for (size_t i = 0; i < 4; ++i)
                canvas.FillTriangle(_points[i], _points[(i + 1) % 4], c.p, Shade(color, light[i]));
            return;
        }
        case ShapeKind::Line: {
            if (shape.points.size() < 2) return;
            _points.clear();
            for (const Vector3& p : shape.points) {
                const Projected pp = Project(camera, shape.useWorldSpace ? p : t->TransformPoint(p));
                // One point before the near plane hides the whole line, not just its segment.
                if (!pp.visible) return;
                _points.push_back(pp.p);
            }
            // World space points can be in view while the object itself is not; its scale is then
            // zero, and 1 takes its place. The width is the same along the whole line, whatever
            // the depth of its points.
            const float w = std::max(1.5f, shape.lineWidth * (c.visible ? c.ppu : 1));
            for (size_t i = 0; i + 1 < _points.size(); ++i) canvas.Line(_points[i], _points[i + 1], w, color);
            return;
        }
        case ShapeKind::Arrow: {
            // Its extent through the whole transform: under a turned, unevenly scaled parent the
            // lossy scale takes the parent's axes in the wrong order.
            const Vector3 along = t->TransformPoint({0, shape.size.y, 0}) - pos;
            const Vector3 half = t->TransformPoint({0.5f * shape.size.x, 0, 0}) - pos;
            const float len = along.Magnitude(), wid = 2 * half.Magnitude();
            // Also protects the division by the length when the neck is placed below.
            if (len <= 1e-4f) return;
            // A stretched arrow keeps its head: at most three widths long.
            const float head = std::min(0.32f * len, 3 * wid);
            // With length 4 and width 0.2 the head is limited to 0.6, so the neck sits at 0.85 of
            // the way; with length 1 the head is 0.32.
            const Vector3 tip = pos + along, neck = pos + along * (1 - head / len);
            const Projected a = Project(camera, pos), n = Project(camera, neck), tp = Project(camera, tip);
            // The head's base spans the full width, half to each side of the neck, and the shaft
            // is drawn at 0.4 of it.
            const Projected l = Project(camera, neck + half), r = Project(camera, neck - half);
            if (!a.visible || !n.visible || !tp.visible || !l.visible || !r.visible) return;
            canvas.Line(a.p, n.p, std::max(2.0f, wid * 0.4f * a.ppu), color);
            canvas.FillTriangle(l.p, tp.p, r.p, color);
            return;
        }
    }
}

void WorldPass::DrawText(TextRenderer& text, const Camera& camera, TextMesh& mesh) {
    if (mesh.text.empty()) return;
    const Projected c = Project(camera, mesh.transform()->position());
    if (!c.visible) return;
    const float s = std::fabs(mesh.transform()->lossyScale().x);
    // Line height and width limit are multiplied by the same factor, so the text should fit alike
    // at any distance. TextPixels repeats this formula and must change along with it.
    const float px = mesh.LineHeight() * s * c.ppu;
    text.Draw(mesh.text, c.p, px, mesh.color, HAlign::Center, mesh.outline, mesh.maxWidth * s * c.ppu);
}

// The same diameter as in DrawShape, before rounding to whole pixels.
float WorldPass::DiscPixels(const Camera& camera, const ShapeRenderer& disc) {
    const Projected c = Project(camera, disc.transform()->position());
    return c.visible ? disc.size.x * std::fabs(disc.transform()->lossyScale().x) * c.ppu : 0;
}

float WorldPass::TextPixels(TextRenderer& text, const Camera& camera, const TextMesh& mesh) {
    const Projected c = Project(camera, mesh.transform()->position());
    if (!c.visible) return 0;
    const float s = std::fabs(mesh.transform()->lossyScale().x);
    return text.DrawnPixels(mesh.text, mesh.LineHeight() * s * c.ppu, mesh.maxWidth * s * c.ppu);
}

void WorldPass::DrawParticles(Canvas& canvas, const Camera& camera, ParticleEmitter& emitter) {
    for (const auto& p : emitter.particles()) {
        const Projected c = Project(camera, p.position);
        if (!c.visible) continue;
        // Opacity falls evenly with age: 0.3 of a life of 1.2 leaves 0.75. A life of zero or less
        // gives 0, which also avoids dividing by it.
        const float life = p.life > 0 ? std::clamp(1 - p.age / p.life, 0.0f, 1.0f) : 0;
        const Color col = WithAlpha(p.color, p.color.a * life);
        const float r = 0.5f * p.size * c.ppu;
        switch (emitter.style) {
            case ParticleStyle::Sparks: {
                // A hot white core in a halo of its colour, both adding light.
                const Projected tail = Project(camera, p.position - p.velocity * 0.04f);
                // The break leaves only the switch, so the loop goes on with the next particle.
                if (!tail.visible) break;
                const float w = std::max(1.5f, r * 0.6f);
                canvas.SetAdditive(true);
                canvas.Line(tail.p, c.p, w * 2.4f, WithAlpha(col, col.a * 0.35f));
                canvas.Line(tail.p, c.p, w, WithAlpha(Shade(col, 1.6f), col.a));
                // The mode stays on the canvas, so it is switched back before anything else is
                // drawn.
                canvas.SetAdditive(false);
                break;
            }
            case ParticleStyle::Wave: {
                // The ring starts at the particle's own radius and grows with age: size 1, speed 4
                // and age 0.25 give 1.5 units. The band depends on the size alone and does not
                // widen with it.
                const float radius = (0.5f * p.size + emitter.speed * p.age) * c.ppu, band = std::max(2.0f, r * 0.35f);
                canvas.SetAdditive(true);
                canvas.Ring(c.p, radius + band * 0.4f, band * 1.8f, WithAlpha(col, col.a * 0.3f));
                canvas.Ring(c.p, radius, band, WithAlpha(Shade(col, 1.4f), col.a * 0.9f));
                canvas.SetAdditive(false);
                break;
            }
            case ParticleStyle::Confetti:
                canvas.FillRect(c.p.x - r, c.p.y - r * 0.6f, 2 * r, 1.2f * r, col);
                break;
            case ParticleStyle::FireTrail:
                canvas.FillCircle(c.p, r * 1.3f, WithAlpha(col, col.a * 0.35f));
                canvas.FillCircle(c.p, r, col);
                break;
            default:
                canvas.FillCircle(c.p, r, col);
                break;
        }
    }
}

// Lays the background picture over the whole view, then draws a faint grid in world space on top
// of it.
void WorldPass::DrawFloor(Canvas& canvas, const Camera& camera) {
    const int w = Camera::viewWidth(), h = Camera::viewHeight();
    const ImageId floor = FloorImage::Get(canvas.images(), camera.backgroundColor, w, h);
    if (floor) canvas.Image(floor, {0, 0, w, h});
    // Tiles of one metre on the floor's plane: perspective and the camera's moves show on them.
    const float depth = FLOOR_Z - camera.viewPosition().z;
    // With the plane at or before the near distance there is nothing to project the grid on.
    if (depth <= camera.nearClip) return;
    // Two opposite view corners, taken back to the floor's plane, bound the visible area; the
    // minimum and maximum below put them in order, as screen y runs downwards.
    const Vector3 a = camera.ScreenToWorldPoint({0, 0, depth}), b = camera.ScreenToWorldPoint({static_cast<float>(w), static_cast<float>(h), depth});
    const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    if (x1 - x0 > 200 || y1 - y0 > 200) return;  // seen from far away the lines would be noise
    const Color line{1, 1, 1, 0.045f};
    // Starting at a whole coordinate ties the lines to the world and not to the view: from -3.4
    // the first is at -3, and it slides across the screen as the camera moves.
    for (float x = std::ceil(x0); x <= x1; x += 1) {
        const Projected p = Project(camera, {x, y0, FLOOR_Z}), q = Project(camera, {x, y1, FLOOR_Z});
        if (p.visible && q.visible) canvas.Line(p.p, q.p, 1, line);
    }
    for (float y = std::ceil(y0); y <= y1; y += 1) {
        const Projected p = Project(camera, {x0, y, FLOOR_Z}), q = Project(camera, {x1, y, FLOOR_Z});
        if (p.visible && q.visible) canvas.Line(p.p, q.p, 1, line);
    }
}

// Draws the separate shadow of a sphere or a lifted disc. The scale is taken at the floor point,
// so the shadow does not grow as the shape nears the camera.
void WorldPass::DrawShadow(Canvas& canvas, const Camera& camera, ShapeRenderer& shape) {
    Transform* t = shape.transform();
    const Projected c = Project(camera, ShadowOnFloor(t->position()));
    if (!c.visible) return;
    // Soft edges make the shadow a little larger than the shape.
    const int d = RoundPixel(1.3f * shape.size.x * std::fabs(t->lossyScale().x) * c.ppu);
    if (const ImageId shadow = DiscImage::Shadow(canvas.images(), d)) {
        // Half the size is taken off before rounding, so the picture is centred on the shadow
        // point to the nearest pixel.
        const int x0 = RoundPixel(c.p.x - 0.5f * static_cast<float>(d));
        const int y0 = RoundPixel(c.p.y - 0.5f * static_cast<float>(d));
        // The shape's opacity is passed on, so a fading shape takes its shadow with it.
        canvas.Image(shadow, {x0, y0, d, d}, {1, 1, 1, shape.material.color.a});
    }
}

}  // namespace Engine
