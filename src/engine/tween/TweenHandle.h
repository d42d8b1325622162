#pragma once
// A caller's handle to a tween owned by the TweenSystem. It is a small value: copy it, keep it,
// call it after the tween has ended or after the system is gone; it then reads as inactive and
// every setting is ignored. Settings chain:
//     Tweens::MoveZ(t, -0.1f, 0.3f).SetEase(Ease::OutCubic).OnComplete([this] { Back(); });
// Settings take effect before the tween's first frame; a tween starts advancing in the frame
// after it was created, so it ends `delay + duration` seconds after its creation.
#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenOptions.h"

namespace Engine {

class Component;
class GameObject;
class TweenSystem;

class TweenHandle {
public:
    TweenHandle() = default;

    // Not yet ended (it may still wait out its delay or be paused).
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    // `count` cycles in all (1 plays once); -1 loops until stopped. A yoyo cycle runs one way,
    // the next one back.
    TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
    // Runs on unscaled time, so it moves while the time scale is 0 (menus, modal screens).
    TweenHandle& SetUnscaled(bool unscaled = true);
    // Ends the tween (without completion) when `object` or `component` is removed; transform
    // tweens end with their object already. Link a tween whose callbacks use a component to
    // that component, so that removing the component alone cannot leave them dangling.
    TweenHandle& SetLink(GameObject* object);
    TweenHandle& SetLink(Component* component);
    // Called once when the tween reaches its end (or is stopped with `complete`).
    TweenHandle& OnComplete(std::function<void()> call);
    // Called after every frame in which the tween applied a value.
    TweenHandle& OnUpdate(std::function<void()> call);

    // Ends the tween. With `complete`, it first jumps to its end value (an endless tween to the
    // end of its current cycle) and calls its completion.
    void Stop(bool complete = false);
    void Pause();
    void Play();

    // Length of one cycle without the delay, in seconds; 0 for an inactive handle.
    float Duration() const;

    bool operator==(const TweenHandle&) const = default;

protected:
    friend class TweenSystem;
    TweenHandle(uint32_t system, uint32_t slot, uint32_t generation)
        : _system(system), _slot(slot), _generation(generation) {}

    uint32_t _system = 0;  // 0: the empty handle
    uint32_t _slot = 0;
    uint32_t _generation = 0;
};

}  // namespace Engine
