/*
 * Works out the pose and field of view to draw from, and converts points between the world and the
 * screen with them. UpdateView takes the live virtual camera's pose, or the object's own when
 * there is none, blends towards it after a switch and adds the shake last. The projections read
 * only that stored result, so they follow a moved object after the next UpdateView. The view size
 * is shared by the cameras of a context.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/VirtualCamera.h"

namespace Engine {
namespace {

float FocalPixels(float fovDegrees, int viewHeight) {
    // The clamp keeps the tangent positive and finite. At 90 degrees and a height of 960 the
    // result is 480 / tan(45) = 480 pixels.
    const float half = std::clamp(fovDegrees, 1.0f, 179.0f) * 0.5f * DEG2RAD;
    return 0.5f * static_cast<float>(viewHeight) / std::tan(half);
}

// Smooth, deterministic noise for the shake: a few incommensurate sines.
float Wobble(float t, float phase) {
    // The weights add up to 1, so the result stays within -1 to 1 and the shake amplitude bounds
    // the offset on each axis.
    return 0.6f * std::sin(t * 6.283f + phase) + 0.3f * std::sin(t * 13.7f + phase * 2.1f) +
           0.1f * std::sin(t * 29.3f + phase * 3.7f);
}

float SmoothStep(float t) { return t * t * (3 - 2 * t); }

}  // namespace

Camera* Camera::main() {
    for (Camera* c : Shared<CameraSet>().enabled)
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

void Camera::SetViewSize(int width, int height) {
    CameraSet& set = Shared<CameraSet>();
    // A size of 0 would make the focal length 0, by which ScreenToWorldPoint divides.
    set.viewWidth = std::max(1, width);
    set.viewHeight = std::max(1, height);
}

void Camera::OnEnable() {
    auto& enabled = context().Get<CameraSet>().enabled;
    if (std::find(enabled.begin(), enabled.end(), this) == enabled.end()) enabled.push_back(this);
    // Marking the view invalid keeps the update below from starting a new blend out of a stale
    // pose.
    _viewValid = false;
    UpdateView(0);
}

void Camera::OnDisable() { std::erase(context().Get<CameraSet>().enabled, this); }

void Camera::Update() { UpdateView(Time::unscaledDeltaTime()); }

void Camera::UpdateView(float dt) {
    VirtualCamera* live = VirtualCamera::LiveIn(context());
    Vector3 pos = transform()->position();
    Quaternion rot = transform()->rotation();
    float fov = fieldOfView;
    if (live) {
        pos = live->transform()->position();
        rot = live->transform()->rotation();
        fov = live->fieldOfView;
    }
    if (_viewValid && live != _live && blendTime > 0) {
        // Blend from where the view is now, so switching mid-blend does not jump.
        _blendFrom = _viewPosition;
        _blendFromRot = _viewRotation;
        _blendFromFov = _viewFov;
        _blendLeft = blendTime;
    }
    _live = live;
    _viewValid = true;
    if (_blendLeft > 0) {
        // With blendTime 0.5 and a first dt of 0.125, 0.375 is left, t is 0.25 before smoothing
        // and about 0.16 after. The target is read afresh on each call, so a moving one is still
        // met at the end; a dt of 0 leaves the progress alone.
        _blendLeft = std::max(0.0f, _blendLeft - dt);
        const float t = SmoothStep(1 - _blendLeft / blendTime);
        pos = Vector3::Lerp(_blendFrom, pos, t);
        rot = Quaternion::Slerp(_blendFromRot, rot, t);
        fov = Mathf::Lerp(_blendFromFov, fov, t);
    }
    if (live && live->shakeAmplitude > 0) {
        // Wobble multiplies by 6.283 again, so the frequency acts as radians per second on its
        // main sine. Using the clock instead of dt gives repeated calls at the same time the same
        // offset.
        const float t = Time::unscaledTime() * live->shakeFrequency / 6.283f;
        pos += rot * Vector3{Wobble(t, 0.0f), Wobble(t, 1.7f), 0} * live->shakeAmplitude;
    }
    _viewPosition = pos;
    _viewRotation = rot;
    _viewFov = fov;
}

float Camera::PixelsPerUnit(float depth) const {
    return depth > 1e-4f ? FocalPixels(_viewFov, set().viewHeight) / depth : 0;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 local = _viewRotation.Inverse() * (world - _viewPosition);
    const auto w = static_cast<float>(set().viewWidth), h = static_cast<float>(set().viewHeight);
    const float f = FocalPixels(_viewFov, set().viewHeight);
    // Dividing by a depth near zero or negative would give huge or mirrored positions, so x and y
    // are 0 here and the caller must check z.
    if (local.z <= 1e-4f) return {0, 0, local.z};
    return {0.5f * w + local.x / local.z * f, 0.5f * h - local.y / local.z * f, local.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const auto w = static_cast<float>(set().viewWidth), h = static_cast<float>(set().viewHeight);
    const float f = FocalPixels(_viewFov, set().viewHeight);
    // Undoes WorldToScreenPoint. In a 540 by 960 view at 90 degrees, local (1, 1, 4) lands on
    // pixel (390, 360), and (390 - 270) / 480 * 4 gives 1 back. Screen y grows downwards, hence
    // the swapped sign.
    const Vector3 local{(screen.x - 0.5f * w) / f * screen.z, (0.5f * h - screen.y) / f * screen.z, screen.z};
    return _viewPosition + _viewRotation * local;
}

REGISTER_COMPONENT(Camera) {
    type.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("blendTime", &Camera::blendTime);
}

}  // namespace Engine
