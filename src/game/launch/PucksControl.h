#pragma once
// The control puck's slingshot: a touch anywhere drags the aim ring with its offset kept; a
// release farther than `minDistance` from rest launches the puck with the pull × −2.4, the
// pull being the finger's travel through PullScale (scaled by the puck's mass). Raises LaunchEvents.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
class Rigidbody2D;
class ShapeRenderer;
class Camera;
}  // namespace Engine

class Puck;

// Shared by every launch control of a game, across scene loads: input is ignored while set.
struct PucksControlShared {
    bool _isGameStop = false;
};

class PucksControl final : public Engine::Component {
public:
    static constexpr float ShootingForce = 2.4f;
    static constexpr float END_GAME_CHECK_DELAY = 0.5f;
    static constexpr float END_GAME_SHRINK_TIME = 0.3f;
    static constexpr float RING_DRAG_Z = -1.5f;
    static constexpr float ARROW_Z = -0.05f;          // just above the puck, below the lifted ring
    static constexpr float ARROW_GAP = 0.12f;         // from the rim to the arrow's base
    static constexpr float ARROW_MIN_LENGTH = 0.45f;  // at rest and for the weakest shots

    bool IsGameStop() const;

    // --- designer-set references and tuning
    Engine::Rigidbody2D* rb = nullptr;
    Engine::ShapeRenderer* lineRenderer = nullptr;
    // References that read as null once removed: the puck's own component removes the cursor
    // of a puck that starts on the field, and Shoot removes the ring and the arrow.
    Engine::Ref<Engine::GameObject> aimRing;
    Engine::Ref<Engine::GameObject> arrow;
    float minDistance = 1.1f;
    Engine::Ref<Engine::GameObject> cursor;

    void CheckLock(bool isLock) { _isLock = isLock; }
    void ControlOff();
    void ClearGameStopValue();

    bool IsDragging() const { return _isDrag; }
    bool IsLocked() const { return _isLock; }
    Engine::Vector2 StartPos() const { return _startPos; }
    Engine::Vector2 TargetVector() const { return _targetVector; }
    // The waiting puck's mass, which the pull scales with (1 without a body).
    float Mass() const;
    // A pull decided as a pull (the playtest bot plans its shots so), taken as it is at the
    // next release instead of the finger's travel mapped back, which would round it: the same
    // plan then plays the same shot however fingers map to pulls.
    void PlanPull(Engine::Vector2 pull) { _plannedPull = pull; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void CheckEndGame();
    void Shoot();
    void ShowLine();
    void ClearLine();
    void Reset();
    Engine::Vector2 PointerInWorld() const;
    void ShowAim(bool on);
    // Moves the ring to the field point `field` (drawn inside the view) and turns the arrow.
    void PlaceRing(Engine::Vector2 field);
    Engine::Vector3 RingInView(Engine::Vector2 field) const;
    Engine::Vector3 InView(Engine::Vector3 from, Engine::Vector3 to, float radius) const;
    float PuckRadius() const;
    // How far a shot with `pull` would carry this puck on an empty field.
    float FreeTravel(Engine::Vector2 pull) const;
    // Places and stretches the arrow for a flight along `flight` with `pull`.
    void ShowStrength(Engine::Vector2 flight, Engine::Vector2 pull);

    Engine::Vector3 _cameraPos{};
    bool _isDrag = false;
    bool _isLock = false;
    Engine::Camera* _mainCamera = nullptr;
    Engine::Vector2 _mousePos{};
    Engine::Vector2 _offset{};
    Engine::Vector2 _position{};
    Engine::Vector2 _startPos{};
    Engine::Vector2 _targetVector{};
    Engine::Vector2 _ringPos{};  // the ring's point in the field plane, which the pull is measured from
    std::optional<Engine::Vector2> _plannedPull;
    Engine::Color _arrowColor{0, 0, 0, 0};  // the arrow's own colour, taken on first use
    Engine::Connections _connections;
};
