#pragma once
// Queries and settings of the current physics world, for game code. Without a world the
// queries find nothing and the settings are kept for the next world.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit2D.h"

namespace Engine {

class Collider2D;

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

    static bool LayersCollide(int layerA, int layerB);
    // The collider's object layer; one outside 0..31 counts as layer 0.
    static int LayerOf(const Collider2D& c);

private:
    static bool ValidLayer(int layer);
    static inline uint32_t _collisionMask[LayerCount] = {};  // filled by ResetSettings
    static inline bool _settingsReady = false;
    static inline bool _queriesHitTriggers = true;
    static inline Vector2 _gravity{};
    static void EnsureSettings();
};

}  // namespace Engine
