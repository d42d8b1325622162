#pragma once
// The main camera: a perspective view from its object's pose, looking along its local +z
// (world +z at rest) with y up. Screen coordinates are pixels from the top-left corner of
// the game's view (the letterboxed 9:16 area in a window).
// The live virtual camera (highest priority) drives the camera's pose, field of view and shake.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Context.h"
#include "engine/core/Math.h"
#include "engine/core/Color.h"

namespace Engine {

class Camera;

// The cameras of one game context and the view size they project into.
struct CameraSet {
    std::vector<Camera*> enabled;  // in the order they were switched on
    int viewWidth = 540, viewHeight = 960;
};

class Camera : public Component {
public:
    float fieldOfView = 60;      // vertical, degrees
    float nearClip = 0.3f;       // world units in front of the camera
    Color backgroundColor{0.11f, 0.12f, 0.16f, 1};
    float blendTime = 0.5f;      // seconds to move between virtual cameras (unscaled)

    static Camera* main();       // the first enabled camera, or nullptr

    // The view size in pixels that projections use (the renderer sets it).
    static void SetViewSize(int width, int height);
    static int viewWidth() { return Shared<CameraSet>().viewWidth; }
    static int viewHeight() { return Shared<CameraSet>().viewHeight; }

    // Screen x/y in pixels and z = distance along the view axis; z <= nearClip is behind.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // `screen.z` is the distance in front of the camera along its view axis.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // Pixels per world unit at distance `depth`.
    float PixelsPerUnit(float depth) const;

    // Pose used for drawing this frame: the object's pose plus the live shake.
    Vector3 viewPosition() const { return _viewPosition; }
    Quaternion viewRotation() const { return _viewRotation; }

    float viewFieldOfView() const { return _viewFov; }
    // Re-reads the live virtual camera and advances a running blend by `dt` unscaled seconds
    // (the frame update calls it; the renderer calls it with 0 right before drawing).
    void UpdateView(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Vector3 _viewPosition{};
    Quaternion _viewRotation{};
    Vector3 _blendFrom{};
    Quaternion _blendFromRot{};
    float _blendFromFov = 60;
    float _viewFov = 60;
    float _blendLeft = 0;
    const void* _live = nullptr;
    bool _viewValid = false;
    // Its context's set, found once: projections run for every drawn item.
    const CameraSet& set() const {
        if (!_set) _set = &context().Get<CameraSet>();
        return *_set;
    }
    mutable CameraSet* _set = nullptr;
};

}  // namespace Engine
