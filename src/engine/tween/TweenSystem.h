#pragma once
// Owns and advances every tween. A game makes it as a slot of its context, which ends it after
// the objects and the runtime; a test may own one while its runtime lives. It hooks itself into
// the frame (the tween phase, after routines) and unhooks in its destructor. One is current per
// game context at a time. Tweens live in a pool of reusable slots, so a steady state of
// creating and ending tweens does not allocate, and advancing them never does.
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenSequence.h"

namespace Engine {

class TweenSystem;

// The tween system current in one game context.
struct CurrentTweens {
    TweenSystem* system = nullptr;
    bool warnedNone = false;  // a tween asked for without a system was reported
};

class TweenSystem : public RuntimeSystem {
public:
    TweenSystem();
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The current context's system; nullptr while none runs.
    static TweenSystem* Current() { return Context::HasCurrent() ? Shared<CurrentTweens>().system : nullptr; }

    // Running tweens, sequences counted once with their parts.
    int RunningCount() const;
    // Slots ever made; stays flat once the pool has warmed up.
    size_t PoolSize() const { return _pool.size(); }

    void OnTweens() override;
    void OnObjectRemoved(GameObject& object) override;
    void OnComponentRemoved(Component& component) override;

    // --- used by the factories and handles
    TweenHandle Create(TweenKind kind, Transform* target, float duration);
    TweenSequence CreateSequence();
    Tween* Resolve(const TweenHandle& handle);
    const Tween* Resolve(const TweenHandle& handle) const;
    void Stop(const TweenHandle& handle, bool complete);
    bool AddToSequence(const TweenSequence& sequence, const TweenHandle& child, double at, bool join);
    bool AddCallback(const TweenSequence& sequence, std::function<void()> call, double at);
    bool AppendInterval(const TweenSequence& sequence, double seconds);
    int StopWhere(const std::function<bool(const Tween&)>& belongs, bool complete);

private:
    uint32_t Allocate();
    void Free(uint32_t slot);
    TweenHandle HandleOf(uint32_t slot) const;
    Tween* EditableSequence(const TweenSequence& sequence);
    bool Touches(const Tween& t, const std::function<bool(const Tween&)>& belongs) const;
    void EndTree(uint32_t slot);
    void EndOrphans();

    // Playback (TweenPlayback.cpp). Moves tween `slot` to `elapsed` seconds since its start.
    void GoTo(uint32_t slot, double elapsed);
    // Applies cycle `cycle` at `local` seconds into it (yoyo cycles run backwards).
    void ApplyCycle(uint32_t slot, int64_t cycle, double local);
    void ApplyLeaf(Tween& t, float progress);
    void SequenceGoTo(uint32_t slot, double pos);
    void Start(Tween& t);
    bool TargetGone(Tween& t);
    void Complete(uint32_t slot);
    // Callbacks are game code: an exception is logged and the tweens go on.
    template <class F>
    void Call(F&& call) {
        try {
            call();
        } catch (const std::exception& e) {
            ReportFailure(e.what());
        } catch (...) {
            ReportFailure("unknown exception");
        }
    }
    static void ReportFailure(const char* what);

    // Where it runs; nullptr for one made without a game context.
    Context* _context;
    // Unique in the process, so that a handle never resolves in another system.
    uint32_t _id;
    std::deque<Tween> _pool;       // stable addresses: callbacks may create tweens mid-advance
    std::vector<uint32_t> _free;
    std::vector<uint32_t> _running;  // top-level tweens
    bool _orphansPossible = false;
};

}  // namespace Engine
