/*
 * Owns a pool of tween records and advances the running ones each frame. Create takes a slot,
 * lists it in _running and returns a handle of system id, slot and generation, which Resolve turns
 * back into a record or null. AddToSequence moves a tween from _running into a sequence's entries,
 * so OnTweens advances only the sequence. Stopping or completing a tween just marks it ended;
 * OnTweens frees marked slots after its pass, so they are not reused while its callbacks run.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <atomic>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Engine {

double Tween::Span() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    // The delay counts once, not per cycle: a delay of 0.5 and three cycles of 2 seconds give 6.5.
    return static_cast<double>(delay) + static_cast<double>(duration) * loops;
}

namespace {
uint32_t NextSystemId() {
    // Starts at 1 because system 0 marks the empty handle, which must match no system.
    static std::atomic<uint32_t> next{1};
    return next++;
}
}  // namespace

TweenSystem::TweenSystem()
    : _context(Context::HasCurrent() ? &Context::Current() : nullptr), _id(NextSystemId()) {
    _running.reserve(64);
    _free.reserve(64);
    if (!_context) return;
    TweenSystem*& current = _context->Get<CurrentTweens>().system;
    if (current) Log::Warning("A second TweenSystem replaces the current one");
    current = this;
    _context->runtime().AddSystem(this);
}

TweenSystem::~TweenSystem() {
    if (!_context) return;
    TweenSystem*& current = _context->Get<CurrentTweens>().system;
    // A later system may have taken over as the current one; its entry must stay.
    if (current == this) current = nullptr;
    if (_context->hasRuntime()) _context->runtime().RemoveSystem(this);
}

int TweenSystem::RunningCount() const {
    int n = 0;
    for (uint32_t slot : _running)
        if (!_pool[slot].ended) ++n;
    return n;
}

uint32_t TweenSystem::Allocate() {
    uint32_t slot;
    if (!_free.empty()) {
        slot = _free.back();
        _free.pop_back();
    } else {
        slot = static_cast<uint32_t>(_pool.size());
        _pool.emplace_back();
    }
    Tween& t = _pool[slot];
    t.inUse = true;
    t.createdFrame = Time::frameCount();
    // Marks the tween as never evaluated, the state the sequence builders require of a sequence
    // and its new parts.
    t.elapsed = -1;
    return slot;
}

void TweenSystem::Free(uint32_t slot) {
    Tween& t = _pool[slot];
    // Keep the entry list's capacity for the slot's next sequence.
    std::vector<SequenceEntry> entries = std::move(t.entries);
    entries.clear();
    // The generation outlives the reset and grows by one, so handles to the slot's previous tween
    // stop resolving.
    uint32_t generation = t.generation + 1;
    t = Tween{};
    t.entries = std::move(entries);
    t.generation = generation;
    _free.push_back(slot);
}

void TweenSystem::EndTree(uint32_t slot) {
    Tween& t = _pool[slot];
    // Parts are not in _running, so they are freed here, before Free clears the list that names
    // them.
    for (const SequenceEntry& e : t.entries)
        if (!e.call) EndTree(e.slot);
    Free(slot);
}

TweenHandle TweenSystem::HandleOf(uint32_t slot) const { return TweenHandle(_id, slot, _pool[slot].generation); }

TweenHandle TweenSystem::Create(TweenKind kind, Transform* target, float duration) {
    uint32_t slot = Allocate();
    Tween& t = _pool[slot];
    t.kind = kind;
    t.target = target;
    if (target) {
        t.owner = target->gameObject();
        t.hasTarget = true;
    }
    t.duration = duration;
    _running.push_back(slot);
    return HandleOf(slot);
}

TweenSequence TweenSystem::CreateSequence() {
    TweenHandle h = Create(TweenKind::Sequence, nullptr, 0);
    _pool[h._slot].ease = Ease::Linear;  // a timeline runs at even pace unless told otherwise
    return TweenSequence(h._system, h._slot, h._generation);
}

Tween* TweenSystem::Resolve(const TweenHandle& h) {
    if (h._system != _id || h._slot >= _pool.size()) return nullptr;
    Tween& t = _pool[h._slot];
    if (!t.inUse || t.generation != h._generation) return nullptr;
    return t.ended || TargetGone(t) ? nullptr : &t;
}

const Tween* TweenSystem::Resolve(const TweenHandle& h) const {
    return const_cast<TweenSystem*>(this)->Resolve(h);
}

void TweenSystem::Stop(const TweenHandle& h, bool complete) {
    Tween* t = Resolve(h);
    if (!t) return;
    if (complete) {
        if (!t->started) Start(*t);
        if (t->loops >= 0) {
            GoTo(h._slot, t->Span());
        } else {
            // An endless tween finishes its current cycle: with delay 1, duration 2 and elapsed 6,
            // run is 5 and the cycle index 2. During the delay, run is 0 and the first cycle is
            // applied.
            double run = std::max(0.0, t->elapsed - t->delay);
            double cycle = t->duration > 0 ? std::floor(run / t->duration) : 0;
            ApplyCycle(h._slot, static_cast<int64_t>(cycle), t->duration);
        }
        if (t->ended) return;  // a callback on the way stopped it
        Complete(h._slot);
        return;
    }
    t->ended = true;
}

void TweenSystem::Complete(uint32_t slot) {
    Tween& t = _pool[slot];
    // Marked first, so a callback that stops its own tween finds it inactive and completion cannot
    // run twice.
    t.ended = true;
    if (t.onComplete) Call(t.onComplete);
}

Tween* TweenSystem::EditableSequence(const TweenSequence& sequence) {
    Tween* s = Resolve(sequence);
    if (!s || s->kind != TweenKind::Sequence) {
        if (s) Log::Warning("Tween sequence: the handle is not a sequence");
        return nullptr;
    }
    if (s->elapsed >= 0) {
        Log::Warning("Tween sequence: parts cannot be added after it has started");
        return nullptr;
    }
    return s;
}

static void InsertSorted(std::vector<SequenceEntry>& entries, SequenceEntry entry) {
    // upper_bound places an entry after those with an equal time, so simultaneous parts keep the
    // order they were added in.
    auto at = std::upper_bound(entries.begin(), entries.end(), entry.at,
                               [](double v, const SequenceEntry& e) { return v < e.at; });
    entries.insert(at, std::move(entry));
}

bool TweenSystem::AddToSequence(const TweenSequence& sequence, const TweenHandle& child, double at, bool join) {
    Tween* s = EditableSequence(sequence);
    if (!s) return false;
    Tween* c = Resolve(child);
    if (!c) {
        Log::Warning("Tween sequence: the tween to add has ended or was never made");
        return false;
    }
    // A sequence that is already a part is refused because its parent has counted its present
    // length into the timeline.
    if (c == s || c->isChild || s->isChild || c->elapsed >= 0) {
        Log::Warning("Tween sequence: only a fresh tween can be added, to a sequence that is not a part itself");
        return false;
    }
    if (c->loops < 0) {
        // An infinite span would leave the sequence without an end.
        Log::Warning("Tween sequence: an endless tween cannot be a part; it plays once");
        c->loops = 1;
    }
    // After appending parts of 2 and 3 seconds, the second sits at 2 and the length is 5. Joining
    // a part of 4 seconds places it at 2 as well and stretches the length to 6, where the next
    // append goes.
    if (join) at = s->lastAppendAt;
    else if (at < 0) at = s->sequenceLength;  // append
    if (at >= 0 && !join) s->lastAppendAt = at;
    c->isChild = true;
    std::erase(_running, child._slot);
    s->sequenceLength = std::max(s->sequenceLength, at + c->Span());
    s->duration = static_cast<float>(s->sequenceLength);
    InsertSorted(s->entries, SequenceEntry{at, child._slot, nullptr});
    return true;
}

bool TweenSystem::AddCallback(const TweenSequence& sequence, std::function<void()> call, double at) {
    Tween* s = EditableSequence(sequence);
    if (!s || !call) return false;
    if (at < 0) at = s->sequenceLength;
    s->sequenceLength = std::max(s->sequenceLength, at);
    s->duration = static_cast<float>(s->sequenceLength);
    InsertSorted(s->entries, SequenceEntry{at, 0, std::move(call)});
    return true;
}

bool TweenSystem::AppendInterval(const TweenSequence& sequence, double seconds) {
    Tween* s = EditableSequence(sequence);
    if (!s) return false;
    // An interval adds no entry, it only moves the end; a negative one counts as 0.
    s->sequenceLength += std::max(0.0, seconds);
    s->duration = static_cast<float>(s->sequenceLength);
    return true;
}

// A sequence matches if it or a live part at any depth does, so StopWhere stops the whole sequence
// for one matching part.
bool TweenSystem::Touches(const Tween& t, const std::function<bool(const Tween&)>& belongs) const {
    if (belongs(t)) return true;
    for (const SequenceEntry& e : t.entries)
        if (!e.call && !_pool[e.slot].ended && Touches(_pool[e.slot], belongs)) return true;
    return false;
}

int TweenSystem::StopWhere(const std::function<bool(const Tween&)>& belongs, bool complete) {
    if (_orphansPossible) EndOrphans();  // `belongs` may look at targets: none may be freed
    int stopped = 0;
    const size_t count = _running.size();  // completions may start new tweens; they stay
    for (size_t i = 0; i < count; ++i) {
        uint32_t slot = _running[i];
        const Tween& t = _pool[slot];
        if (t.ended || !Touches(t, belongs)) continue;
        Stop(HandleOf(slot), complete);
        ++stopped;
    }
    return stopped;
}

void TweenSystem::OnTweens() {
    if (_orphansPossible) EndOrphans();
    const uint64_t frame = Time::frameCount();
    const size_t count = _running.size();  // tweens made during this pass start next frame
    for (size_t i = 0; i < count; ++i) {
        const uint32_t slot = _running[i];
        Tween& t = _pool[slot];
        if (t.ended || t.paused || t.createdFrame >= frame) continue;
        const double dt = t.unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
        if (dt <= 0) continue;
        // A fresh tween's -1 counts as 0, so its first step lands on dt.
        double e = std::max(t.elapsed, 0.0) + dt;
        const double span = t.Span();
        // With a span of 0.3, a sum of 0.299995 counts as arrived and is set to exactly 0.3. An
        // infinite span is never reached.
        const bool arriving = e >= span - ARRIVAL_EPSILON;
        if (arriving) e = span;
        GoTo(slot, e);
        if (t.ended || e < t.delay) continue;
        if (t.onUpdate) Call(t.onUpdate);
        // Checked again because onUpdate may have stopped the tween, which must then not complete.
        if (arriving && !t.ended) Complete(slot);
    }
    // Free what ended, keeping the order of the rest.
    size_t kept = 0;
    // Covers tweens added during the pass too, since a callback may already have stopped them.
    // `kept` never passes `i`, so no unread slot is overwritten.
    for (size_t i = 0; i < _running.size(); ++i) {
        uint32_t slot = _running[i];
        if (_pool[slot].ended) EndTree(slot);
        else _running[kept++] = slot;
    }
    _running.resize(kept);
}

// A scene unload removes many objects at once; one sweep at the next advance covers them all,
// and Resolve and GoTo check a tween's own references in between.
void TweenSystem::OnObjectRemoved(GameObject&) { _orphansPossible = true; }
void TweenSystem::OnComponentRemoved(Component&) { _orphansPossible = true; }

void TweenSystem::EndOrphans() {
    _orphansPossible = false;
    // What was removed is marked by now, so references to it read null.
    for (Tween& t : _pool) {
        if (!t.inUse || t.ended) continue;
        // The flags tell a reference that has gone null from one that was never set. Scanning the
        // pool rather than _running reaches sequence parts as well.
        if ((t.hasTarget && !t.owner) || (t.hasLink && !t.link)) t.ended = true;
    }
}

void TweenSystem::ReportFailure(const char* what) {
    if (Runtime::HasCurrent()) Runtime::Current().ReportException(nullptr, "tween callback", what);
    else Log::Exception(what, "");
}

}  // namespace Engine
