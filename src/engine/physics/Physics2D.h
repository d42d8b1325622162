#pragma once
// Queries and settings of the current physics world, for game code. Without a world the
// queries find nothing and the settings are kept for the next world. Each game context holds
// one Physics2D: its settings and the world running now; the static calls reach the one of
// the current context.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit2D.h"

namespace Engine {

class Collider2D;
class PhysicsWorld;

class Physics2D {
public:
    static constexpr int AllLayers = ~0;
    static constexpr int LayerCount = 32;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // Nearest hit along the ray; a ray that starts inside a collider hits it at distance 0.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Infinity,
                                int layerMask = AllLayers);
    static Collider2D* OverlapCircle(Vector2 point, float radius, int layerMask = AllLayers);
    // Appends every collider that overlaps the circle to `results`; returns how many.
    static int OverlapCircleAll(Vector2 point, float radius, std::vector<Collider2D*>& results,
                                int layerMask = AllLayers);

    // Settings. Defaults: rays and overlaps hit triggers, every layer collides with every
    // layer, no gravity (the field is seen from above).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static Vector2 gravity();
    static void SetGravity(Vector2 g);
    // Back to the defaults (tests; a fresh game).
    static void ResetSettings();

    static bool LayersCollide(int layerA, int layerB) { return Current().Collide(layerA, layerB); }
    // The collider's object layer; one outside 0..31 counts as layer 0.
    static int LayerOf(const Collider2D& c);

    // The one of the current context.
    static Physics2D& Current() { return Shared<Physics2D>(); }
    Physics2D() { ClearSettings(); }
    bool Collide(int layerA, int layerB) const { return (_collisionMask[layerA & 31] >> (layerB & 31)) & 1u; }
    bool hitsTriggers() const { return _queriesHitTriggers; }
    PhysicsWorld* world() const { return _world; }  // nullptr while none runs

private:
    friend class PhysicsWorld;  // registers itself as the running world

    static bool ValidLayer(int layer);
    void ClearSettings();

    uint32_t _collisionMask[LayerCount];
    bool _queriesHitTriggers = true;
    Vector2 _gravity{};
    PhysicsWorld* _world = nullptr;
    bool _warnedNoWorld = false;
};

}  // namespace Engine
