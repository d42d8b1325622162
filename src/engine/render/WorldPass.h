#pragma once
// Draws the field as the main camera sees it: every enabled ShapeRenderer, TextMesh and
// ParticleEmitter on an active object, far to near (then by sortingOrder), so a puck flying
// towards the camera grows and passes in front of the rest.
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

private:
    struct Item {
        float depth;
        int order;
        int kind;  // 0 shape, 1 text, 2 particles
        size_t seq;
        Component* component;
    };
    void Collect(const Camera& camera);
    void DrawShape(Canvas& canvas, const Camera& camera, ShapeRenderer& shape);
    void DrawText(TextRenderer& text, const Camera& camera, TextMesh& mesh);
    void DrawParticles(Canvas& canvas, const Camera& camera, ParticleEmitter& emitter);

    std::vector<Item> _items;
    std::vector<Vector2> _points;
};

}  // namespace Engine
