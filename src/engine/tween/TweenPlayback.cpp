// How a tween turns its elapsed time into values: delay, cycles, yoyo, easing, then the
// property itself; sequences place their parts on one timeline.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/TweenSystem.h"

namespace Engine {

namespace {

// Splits the time since the delay into a cycle index and a time within it; the duration must be
// above 0. With duration 2 and 3 loops, run 5 gives cycle 2 at 1, while run 6 gives the end of
// cycle 2 rather than the start of a fourth.
int64_t CycleOf(const Tween& t, double run, double& local) {
    const double d = t.duration;
    if (t.loops >= 0 && run >= d * t.loops) {
        local = d;
        return std::max<int64_t>(0, t.loops - 1);
    }
    auto cycle = static_cast<int64_t>(std::floor(run / d));
    local = std::clamp(run - static_cast<double>(cycle) * d, 0.0, d);
    return cycle;
}

// Axes outside the mask keep their current value, so separate tweens can drive different axes of
// one property.
Vector3 Blend(Vector3 current, Vector3 from, Vector3 to, float p, uint8_t axes) {
    if (axes & AXIS_X) current.x = Mathf::Lerp(from.x, to.x, p);
    if (axes & AXIS_Y) current.y = Mathf::Lerp(from.y, to.y, p);
    if (axes & AXIS_Z) current.z = Mathf::Lerp(from.z, to.z, p);
    return current;
}

}  // namespace

bool TweenSystem::TargetGone(Tween& t) {
    // The flags tell a reference that was never set from one whose object has gone.
    if ((t.hasTarget && !t.owner) || (t.hasLink && !t.link)) t.ended = true;
    return t.ended;
}

// Called once the delay is over, so the start values are those of that moment, including whatever
// earlier tweens left behind.
void TweenSystem::Start(Tween& t) {
    t.started = true;
    Transform* tr = t.target;
    switch (t.kind) {
        case TweenKind::Position: t.from = tr->position(); break;
        case TweenKind::LocalPosition: t.from = tr->localPosition; break;
        case TweenKind::Scale: t.from = tr->localScale; break;
        case TweenKind::Rotation:
            t.qFrom = tr->rotation();
            t.from = tr->eulerAngles();
            break;
        case TweenKind::LocalRotation:
            t.qFrom = tr->localRotation;
            t.from = tr->localEulerAngles();
            break;
        case TweenKind::ShakePosition:
        case TweenKind::ShakeRotation:
        case TweenKind::ShakeScale:
            t.from = t.kind == TweenKind::ShakePosition ? tr->localPosition : tr->localScale;
            t.qFrom = tr->localRotation;
            // Drawn when the shake starts, so a seeded run replays the same pattern.
            t.shake.seed = (static_cast<uint64_t>(Random::Next()) << 32) | Random::Next();
            t.shake.duration = t.duration;
            break;
        case TweenKind::Float:
        case TweenKind::Sequence: break;
    }
}

// Moves a tween to elapsed time `e`, forwards or backwards. The previous time decides whether a
// cycle boundary was crossed; its initial -1 means that nothing has been applied yet.
void TweenSystem::GoTo(uint32_t slot, double e) {
    Tween& t = _pool[slot];
    const double prev = t.elapsed;
    t.elapsed = e;
    if (t.ended) return;
    if (TargetGone(t)) return;
    if (e < t.delay) {
        // Rewound into its delay by a looping sequence: show the start again.
        if (t.started && prev >= t.delay) ApplyCycle(slot, 0, 0);
        return;
    }
    if (!t.started) Start(t);
    // Shows the end value at once, and keeps a zero duration out of the division in CycleOf.
    if (t.duration <= 0) {
        ApplyCycle(slot, 0, 0);
        return;
    }
    double local = 0;
    const int64_t cycle = CycleOf(t, e - t.delay, local);
    if (prev >= t.delay) {
        double prevLocal = 0;
        const int64_t prevCycle = CycleOf(t, prev - t.delay, prevLocal);
        // With duration 1, a step from 0.9 to 1.2 first applies the end of cycle 0, then 0.2 of
        // cycle 1. Without this, a long frame could skip end values and callbacks late in a
        // sequence.
        if (cycle > prevCycle) {
            // Finish the cycle it was in before starting the next.
            ApplyCycle(slot, prevCycle, t.duration);
            if (t.ended) return;
            if (t.kind == TweenKind::Sequence && t.loopType == LoopType::Restart) {
                t.sequencePrev = -1;  // callbacks fire again in the new cycle
                ApplyCycle(slot, cycle, 0);
                if (t.ended) return;
            }
        }
    }
    ApplyCycle(slot, cycle, local);
}

void TweenSystem::ApplyCycle(uint32_t slot, int64_t cycle, double local) {
    Tween& t = _pool[slot];
    const double d = t.duration;
    float progress = 1;
    if (d > 0) {
        // Odd yoyo cycles run mirrored: with duration 2, 0.5 into cycle 1 reads position 1.5.
        // Easing comes after, so the way back retraces the same curve.
        double pos = (t.loopType == LoopType::Yoyo && (cycle & 1)) ? d - local : local;
        progress = EaseValue(t.ease, static_cast<float>(pos / d));
    }
    if (t.kind == TweenKind::Sequence) SequenceGoTo(slot, static_cast<double>(progress) * d);
    else ApplyLeaf(t, progress);
}

void TweenSystem::ApplyLeaf(Tween& t, float p) {
    Transform* tr = t.target;
    switch (t.kind) {
        case TweenKind::Position: tr->SetPosition(Blend(tr->position(), t.from, t.to, p, t.axes)); break;
        case TweenKind::LocalPosition: tr->localPosition = Blend(tr->localPosition, t.from, t.to, p, t.axes); break;
        case TweenKind::Scale: tr->localScale = Blend(tr->localScale, t.from, t.to, p, t.axes); break;
        case TweenKind::Rotation:
        case TweenKind::LocalRotation: {
            // From 0 to 270 degrees about one axis, Slerp turns 90 the other way, while the Euler
            // blend turns the full 270.
            Quaternion q = t.rotateMode == RotateMode::Shortest ? Quaternion::Slerp(t.qFrom, t.qTo, p)
                                                                 : Quaternion::Euler(Vector3::Lerp(t.from, t.to, p));
            if (t.kind == TweenKind::Rotation) tr->SetRotation(q);
            else tr->localRotation = q;
            break;
        }
        case TweenKind::Float:
            if (t.onValue) {
                const float v = Mathf::Lerp(t.fFrom, t.fTo, p);
                Call([&t, v] { t.onValue(v); });
            }
            break;
        // Offsets are added to the stored start, not the current value, so they do not build up
        // and the shake ends where it began.
        case TweenKind::ShakePosition: tr->localPosition = t.from + ShakeOffset(t.shake, p); break;
        case TweenKind::ShakeRotation: tr->localRotation = t.qFrom * Quaternion::Euler(ShakeOffset(t.shake, p)); break;
        case TweenKind::ShakeScale: tr->localScale = t.from + ShakeOffset(t.shake, p); break;
        case TweenKind::Sequence: break;
    }
}

// Places every part for timeline position `pos`: parts still ahead are rewound, then those already
// reached are advanced in order. Both loops stop at the first entry on the wrong side, so entries
// must be sorted by `at`.
void TweenSystem::SequenceGoTo(uint32_t slot, double pos) {
    Tween& s = _pool[slot];
    const double prev = s.sequencePrev;
    s.sequencePrev = pos;
    const size_t n = s.entries.size();
    // Rewind the parts still ahead, latest first, so that where two parts animate one
    // property the earlier part's start value is what remains.
    for (size_t i = n; i-- > 0;) {
        const SequenceEntry& e = s.entries[i];
        if (e.at <= pos) break;
        if (e.call) continue;
        Tween& c = _pool[e.slot];
        if (c.started && !c.ended && c.elapsed > 0) GoTo(e.slot, 0);
        if (s.ended) return;
    }
    for (size_t i = 0; i < n; ++i) {
        const SequenceEntry& e = s.entries[i];
        if (e.at > pos) break;
        if (e.call) {
            // Fires when the position passes the entry going forwards: at 1.0, a step from 0.9 to
            // 1.1 fires and the way back does not. The initial -1 lets an entry at 0 fire.
            if (prev < e.at) Call(e.call);
        } else {
            Tween& c = _pool[e.slot];
            if (c.ended) continue;
            const double span = c.Span();
            double local = std::min(pos - e.at, span);
            // Rounding can leave a part just short: 0.499995 of a 0.5 span counts as 0.5, so its
            // end value and completion are not missed.
            if (span - local < ARRIVAL_EPSILON) local = span;
            const double before = c.elapsed;
            // A finished part stays at its span and is skipped here, leaving its property free for
            // later parts.
            if (local != before) {
                GoTo(e.slot, local);
                if (!c.ended && c.onUpdate && local >= c.delay) Call(c.onUpdate);
                // Needs the step that reaches the end, so completion is called once per pass and
                // again after a rewind.
                if (!c.ended && before < span && local >= span && c.onComplete) Call(c.onComplete);
            }
        }
        // A callback may have stopped the sequence, so the remaining parts must not be played.
        if (s.ended) return;
    }
}

}  // namespace Engine
