/*
 * Applies a caller's settings to the pooled tween behind a handle. Each call looks the tween up
 * afresh and keeps no pointer, so a handle whose tween cannot be found turns settings into no-ops
 * and queries into false or 0. Setters return the handle itself even then, so chains carry on.
 */
#include "engine/tween/TweenHandle.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"

namespace Engine {

namespace {

// The system is checked first, because a handle may outlive it.
Tween* Find(const TweenHandle& h) {
    TweenSystem* system = TweenSystem::Current();
    return system ? system->Resolve(h) : nullptr;
}

}  // namespace

bool TweenHandle::IsActive() const { return Find(*this) != nullptr; }

bool TweenHandle::IsPlaying() const {
    const Tween* t = Find(*this);
    return t && !t->paused;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (Tween* t = Find(*this)) t->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (Tween* t = Find(*this)) {
        if (!std::isfinite(seconds) || seconds < 0) {
            Log::Warning("Tween delay must be a number of seconds >= 0; using 0");
            seconds = 0;
        }
        t->delay = seconds;
    }
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
    if (Tween* t = Find(*this)) {
        if (count == 0 || count < -1) {
            Log::Warning("Tween loop count must be -1 (endless) or at least 1; using 1");
            count = 1;
        }
        // Runs after the range check, so only -1 can arrive here as negative. A sequence needs
        // parts of finite length to place them on its timeline.
        if (count < 0 && t->isChild) {
            Log::Warning("Tween sequence: an endless tween cannot be a part; it plays once");
            count = 1;
        }
        t->loops = count;
        t->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
    if (Tween* t = Find(*this)) t->unscaled = unscaled;
    return *this;
}

namespace {

TweenHandle& Link(TweenHandle& h, Referable* target) {
    if (Tween* t = Find(h)) {
        t->link = target;
        // Linking to null removes the link; with the flag left set, the empty reference would read
        // as a removed object and end the tween.
        t->hasLink = target != nullptr;
    }
    return h;
}

}  // namespace

TweenHandle& TweenHandle::SetLink(GameObject* object) { return Link(*this, object); }
TweenHandle& TweenHandle::SetLink(Component* component) { return Link(*this, component); }

TweenHandle& TweenHandle::OnComplete(std::function<void()> call) {
    if (Tween* t = Find(*this)) t->onComplete = std::move(call);
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> call) {
    if (Tween* t = Find(*this)) t->onUpdate = std::move(call);
    return *this;
}

void TweenHandle::Stop(bool complete) {
    // Left to the system, since completing means applying the end value and calling back, not just
    // setting a flag.
    if (TweenSystem* system = TweenSystem::Current()) system->Stop(*this, complete);
}

void TweenHandle::Pause() {
    if (Tween* t = Find(*this)) t->paused = true;
}

void TweenHandle::Play() {
    if (Tween* t = Find(*this)) t->paused = false;
}

float TweenHandle::Duration() const {
    const Tween* t = Find(*this);
    return t ? t->duration : 0.0f;
}

}  // namespace Engine
