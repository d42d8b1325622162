#pragma once
// Draws the field as the main camera sees it: the floor, then every enabled ShapeRenderer,
// TextMesh and ParticleEmitter on an active object, far to near (then by sortingOrder), so a
// puck flying towards the camera grows and passes in front of the rest. The light comes from
// above the top left of the field, in front: round shapes cast a soft shadow on the floor,
// which stays on the floor as they rise towards the camera.
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/render/Canvas.h"
#include "engine/render/TextRenderer.h"

namespace Engine {

class Camera;
class Component;
class ShapeRenderer;
class TextMesh;
class ParticleEmitter;

class WorldPass {
public:
    void Draw(Canvas& canvas, TextRenderer& text, const Camera& camera);
    size_t lastDrawCount() const { return _items.size(); }
    // Sizes in view pixels as Draw draws them (for the field dump and tests): a disc's diameter,
    // a text's line height after its fit; 0 for what is not drawn.
    static float DiscPixels(const Camera& camera, const ShapeRenderer& disc);
    static float TextPixels(TextRenderer& text, const Camera& camera, const TextMesh& mesh);

    // The floor's plane, behind the field's objects at z = 0, and the light's direction.
    static constexpr float FLOOR_Z = 0.3f;
    static Vector3 ShadowOnFloor(Vector3 world);

private:
    struct Item {
        float depth;
        int order;
        int kind;  // 0 shape, 1 text, 2 particles, 3 a shape's shadow
        size_t seq;
        Component* component;
    };
    void Collect(const Camera& camera);
    void DrawShape(Canvas& canvas, const Camera& camera, ShapeRenderer& shape);
    void DrawText(TextRenderer& text, const Camera& camera, TextMesh& mesh);
    void DrawParticles(Canvas& canvas, const Camera& camera, ParticleEmitter& emitter);
    void DrawFloor(Canvas& canvas, const Camera& camera);
    void DrawShadow(Canvas& canvas, const Camera& camera, ShapeRenderer& shape);

    enum class Drawn { Shape, Text, Particles, Nothing };
    Drawn KindOf(Component& component);

    std::vector<Item> _items;
    std::vector<Vector2> _points;
    // What each class of component is to this pass, worked out once per class: most components
    // (bodies, colliders, the game's) draw nothing, and three casts each per frame add up.
    std::vector<std::pair<const std::type_info*, Drawn>> _kinds;
};

}  // namespace Engine
