/*
 * Drives one game context frame by frame and owns its scene objects from activation to removal.
 * Frame() advances the context's clocks, then hands control in a fixed order to systems, Starts,
 * physics steps, updates, delayed calls and routines, and after those to removals and a scene
 * load. Switching a component on puts it in the pending-start queue and the update lists, which
 * later passes drain or compact. Destroy() only marks and queues; ProcessRemovals() runs the
 * handlers and frees memory. Handlers may call back in here, so the loops that call them go by
 * index, over a swapped-out list or up to a count taken beforehand.
 */
#include "engine/core/Runtime.h"

#include <execinfo.h>

#include <algorithm>
#include <stdexcept>
#include <cstdlib>
#include <utility>

#include "engine/core/Prefs.h"
#include "engine/core/Trace.h"

namespace Engine {

namespace {
// Slack for comparing summed times, which rounding can leave just short of their target: ten
// additions of 0.1 give 0.9999999999999999, and a call due at 1.0 still runs in that frame.
constexpr double TIME_EPSILON = 1e-7;
}  // namespace

// The clocks belong to the context, so a new runtime sets them back to their starting values.
Runtime::Runtime(Context& context) : _context(context), _clk(context.clocks) {
    _clk.time = _clk.unscaledTime = _clk.realtime = 0;
    _clk.deltaTime = _clk.unscaledDeltaTime = 0;
    _clk.timeScale = 1;
    _clk.paused = false;
    _clk.frameCount = _clk.fixedSteps = 0;
    _clk.inFixedStep = false;
    Trace::SetClock(0, 0);
}

Runtime::~Runtime() { RemoveAllObjects(); }

// Destroying the roots is enough, because Destroy() marks the whole subtree below each.
void Runtime::RemoveAllObjects() {
    // Remove everything properly so that hub subscriptions made in OnEnable are undone.
    for (auto& o : _objects)
        if (!o->transform()->parent()) Destroy(o.get());
    ProcessRemovals();
    // Kill() empties the handle of a stopped routine, so this check keeps a coroutine frame from
    // being destroyed twice.
    for (auto& r : _routines)
        if (r.handle) r.handle.destroy();
    _routines.clear();
}

GameObject* Runtime::CreateObject(const std::string& name, Transform* parent) {
    auto obj = std::unique_ptr<GameObject>(new GameObject(_context));
    GameObject* raw = obj.get();
    raw->name = name;
    _objects.push_back(std::move(obj));
    // The parent is set before activation, so the first activation already sees the object's place
    // in the tree.
    if (parent) raw->transform()->SetParent(parent, false);
    if (_constructionDepth > 0) {
        // Only roots are listed for EndConstruction(); an object made with a parent is not listed
        // itself.
        if (!parent) _constructed.push_back(raw);
    } else {
        raw->ApplyActivation(false);
    }
    return raw;
}

void Runtime::BeginConstruction() { ++_constructionDepth; }

// Constructions nest and only the outermost End activates: after Begin, Begin, End the depth is 1
// and nothing happens yet. The depth is already 0 when the roots wake, so objects their handlers
// create are activated at once.
void Runtime::EndConstruction() {
    if (--_constructionDepth > 0) return;
    std::vector<GameObject*> roots;
    roots.swap(_constructed);
    for (GameObject* root : roots) {
        // Handlers of an earlier root may have destroyed this one. Destroy() only marks it, so the
        // pointer can still be read.
        if (root->IsRemoved()) continue;
        // A constructed root may have been parented into the live scene meanwhile.
        root->ApplyActivation(false);
    }
}

void Runtime::ComponentAttached(Component* c) {
    // Queued now so that Starts keep the order of attachment; one that is not enabled by the
    // next pass leaves the queue and comes back when it is.
    _pendingStart.push_back(c);
    GameObject* o = c->gameObject();
    // During construction, or on an inactive object, Awake is not run here; it is left to the
    // object's activation.
    if (_constructionDepth > 0 || !o->_lastActiveInHierarchy) return;
    c->_awoken = true;
    SafeCall(c, "Awake", [c] { c->Awake(); });
    // Everything is checked again because Awake may have removed the component, switched it off or
    // deactivated its object. It may also have enabled it through ComponentEnabledChanged(), which
    // acts because _awoken is already set; without the last test OnEnable would run twice.
    if (c->_enabled && !c->IsRemoved() && o->_lastActiveInHierarchy && !c->_enableCalled) EnableComponent(c);
}

void Runtime::ListRunning(Component* c) {
    for (auto [bit, list] : {std::pair{HANDLES_UPDATE, &_updaters}, std::pair{HANDLES_FIXED_UPDATE, &_fixedUpdaters}}) {
        // Disabling does not take a component out of these lists; its entry and its _listedFor bit
        // stay until the next pass drops them. One switched off and on again between two passes
        // therefore keeps its old place and gets no second entry, which would update it twice a
        // frame.
        if (!c->Handles(bit) || (c->_listedFor & bit) || (bit == HANDLES_UPDATE && c->_updatesAsleep)) continue;
        c->_listedFor |= bit;
        list->push_back(c);
    }
}

void Runtime::EnableComponent(Component* c) {
    // Set before the handler runs, so an OnEnable that switches its own component off reaches the
    // OnDisable branch of ComponentEnabledChanged().
    c->_enableCalled = true;
    ListRunning(c);
    SafeCall(c, "OnEnable", [c] { c->OnEnable(); });
    if (!c->_started) _pendingStart.push_back(c);
}

void Runtime::ComponentEnabledChanged(Component* c) {
    GameObject* o = c->gameObject();
    // Nothing runs for a component that has not woken or whose object is inactive; the changed
    // flag simply stands until activation.
    if (!o->_lastActiveInHierarchy || !c->_awoken || c->IsRemoved()) return;
    if (c->_enabled && !c->_enableCalled) {
        EnableComponent(c);
    } else if (!c->_enabled && c->_enableCalled) {
        // _enableCalled means an OnEnable still waits for its OnDisable. Clearing it first keeps a
        // nested change from running OnDisable a second time.
        c->_enableCalled = false;
        SafeCall(c, "OnDisable", [c] { c->OnDisable(); });
    }
}

// Marks the whole subtree at once, so every Ref into it reads null from here on, while the memory
// stays until ProcessRemovals(). Only the top object is queued. Null or an already marked object
// is ignored, so a child destroyed after its parent is not queued again.
void Runtime::Destroy(GameObject* object) {
    if (!object || object->IsRemoved()) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    for (GameObject* o : subtree) {
        o->MarkRemoved();
        for (auto& c : o->_components) c->MarkRemoved();
    }
    _removedObjects.push_back(object);
}

void Runtime::Destroy(Component* component) {
    if (!component || component->IsRemoved()) return;
    component->MarkRemoved();
    _removedComponents.push_back(component);
}

void Runtime::DontDestroyOnLoad(GameObject* object) {
    // Only roots survive loads; a child goes with its parent.
    object->transform()->SetParent(nullptr, true);
    // UnloadScene() looks at this flag on roots alone; descendants are spared through their root.
    object->_persistent = true;
}

// Objects are kept in order of creation, so the oldest active one wins when names repeat.
GameObject* Runtime::Find(const std::string& name) const {
    for (auto& o : _objects)
        if (!o->IsRemoved() && o->activeInHierarchy() && o->name == name) return o.get();
    return nullptr;
}

// Lists each parent before its children, which is also the order in which RemoveObjectNow() runs
// their handlers.
void Runtime::CollectSubtree(GameObject* object, std::vector<GameObject*>& out) {
    out.push_back(object);
    for (Transform* child : object->transform()->children()) CollectSubtree(child->gameObject(), out);
}

// --- the loop -------------------------------------------------------------------------------

void Runtime::Frame(float realDeltaSeconds) {
    // A negative delta counts as zero, so unscaled time cannot run backwards.
    float dt = std::max(0.0f, realDeltaSeconds);
    ++_clk.frameCount;
    _clk.unscaledDeltaTime = dt;
    _clk.unscaledTime += dt;
    _clk.realtime = _realClock ? _realClock() : _clk.realtime + dt;
    // The cap limits how many physics steps one long frame can cause, and it applies before the
    // scale. With a cap of 0.1 and a scale of 0.5, a frame of 0.4 s advances game time by 0.05 s
    // and unscaled time by the full 0.4 s.
    _clk.deltaTime = _clk.paused ? 0.0f : std::min(dt, Time::maximumDeltaTime()) * _clk.timeScale;
    _clk.time += _clk.deltaTime;
    Trace::SetClock(_clk.frameCount, _clk.time);

    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnInput();
    // Starts come before the physics steps because a component that has not started is passed over
    // by FixedUpdate.
    RunStarts();

    _accumulator += _clk.deltaTime;
    const double step = Time::fixedDeltaTime();
    // What does not fill a step is carried over: with a step of 0.02, a delta of 0.05 gives two
    // steps and leaves about 0.01 for the next frame. The slack can leave the remainder slightly
    // below zero, which the next frame makes up.
    while (_accumulator + TIME_EPSILON >= step) {
        _accumulator -= step;
        FixedStep();
    }

    // A second pass, so that components enabled during the physics steps start before this frame's
    // Update.
    RunStarts();
    RunUpdates();
    RunInvokes();
    RunRoutines(false);
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnTweens();
    // Comes before the scene load and drawing, so what was destroyed earlier in the frame is gone
    // by then. Objects destroyed while drawing stay marked until the next frame gets here.
    ProcessRemovals();
    ApplyPendingSceneLoad();
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnDraw();
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnFrameEnd();
}

void Runtime::RunStarts() {
    if (_pendingStart.empty()) return;
    // Start may create components; those wait in the list for the next pass. The two lists
    // trade places so that neither gives up its capacity (no allocation per frame).
    _startScratch.clear();
    _startScratch.swap(_pendingStart);
    // A component queued twice starts at its first place; one not enabled leaves the queue
    // (OnEnable queues it again).
    for (Component* c : _startScratch) {
        if (c->IsRemoved() || c->_started || !c->_enableCalled) continue;
        // Set before the call, so a Start that throws is not tried again.
        c->_started = true;
        SafeCall(c, "Start", [c] { c->Start(); });
    }
}

void Runtime::FixedStep() {
    ++_clk.fixedSteps;
    _clk.inFixedStep = true;
    ForEachRunningComponent(_fixedUpdaters, HANDLES_FIXED_UPDATE, "FixedUpdate", [](Component* c) { c->FixedUpdate(); });
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnPhysicsStep(Time::fixedDeltaTime());
    _clk.inFixedStep = false;
    // Resumes only the physics-step waits, after the systems have stepped and with inFixedStep
    // already off.
    RunRoutines(true);
}

void Runtime::RunUpdates() {
    ForEachRunningComponent(_updaters, HANDLES_UPDATE, "Update", [](Component* c) { c->Update(); });
}

// --- delayed calls ---------------------------------------------------------------------------

InvokeId Runtime::AddInvoke(Component* owner, float delay, float period, std::function<void()> call) {
    if (owner->_invokeOwner == 0) owner->_invokeOwner = ++_invokeOwners;
    // The owner's number sits above bit 32 and its own count of calls below: the second call of
    // owner 3 gets 3 * 2^32 + 2 = 12884901890. Owner numbers start at 1, so an id is not zero.
    const InvokeId id{static_cast<uint64_t>(owner->_invokeOwner) << 32 | ++owner->_invokesGiven};
    // A removed component is given an id all the same: the call counts as dropped.
    if (owner->IsRemoved()) return id;
    double due = _clk.time + std::max(0.0f, delay);
    // The frame number keeps a call out of the frame that queued it, even with no delay: one
    // queued in frame 10 runs in frame 11 at the earliest.
    _invokes.push_back({owner, id, due, period, _clk.frameCount, std::move(call)});
    return id;
}

void Runtime::CancelInvoke(const Component* owner, InvokeId id) {
    for (auto& e : _invokes)
        if (e.owner == owner && e.id == id) {
            // Only marked, since RunInvokes() may be walking the list; it or ProcessRemovals()
            // erases the entry later.
            e.cancelled = true;
            return;
        }
}

void Runtime::CancelInvokes(const Component* owner) {
    for (auto& e : _invokes)
        if (e.owner == owner) e.cancelled = true;
}

bool Runtime::HasInvoke(const Component* owner, InvokeId id) const {
    for (auto& e : _invokes)
        if (e.owner == owner && !e.cancelled && e.id == id) return true;
    return false;
}

bool Runtime::HasInvokes(const Component* owner) const {
    for (auto& e : _invokes)
        if (e.owner == owner && !e.cancelled) return true;
    return false;
}

void Runtime::RunInvokes() {
    // Calls added during the pass land beyond this count and wait for a later frame.
    const size_t count = _invokes.size();
    bool anyDone = false;
    for (size_t i = 0; i < count; ++i) {
        InvokeEntry& e = _invokes[i];
        if (e.cancelled || e.queuedFrame >= _clk.frameCount) continue;
        if (_clk.time + TIME_EPSILON < e.due) continue;
        Component* owner = e.owner;
        // An owner destroyed earlier in this frame is still in memory but marked, and its call is
        // dropped.
        if (owner->IsRemoved()) { e.cancelled = true; anyDone = true; continue; }
        // Move the call out: the call may add invokes and move the vector.
        std::function<void()> call = std::move(e.call);
        bool repeats = e.period > 0;
        // The next time is counted from the due time, not from now, so repeats do not drift. A
        // late one catches up by one call a frame: due at 1.0 with period 0.1 and the clock at
        // 1.35, it runs now and is next due at 1.1.
        if (repeats) e.due += e.period;
        else e.cancelled = true;
        anyDone |= !repeats;
        SafeCall(owner, "Invoke", [&call] { call(); });
        // Looked up again because the call may have grown the vector and left the old reference
        // dangling. The index still holds, as entries are erased only after the loop. A repeating
        // call goes back into its entry unless it was cancelled meanwhile.
        InvokeEntry& again = _invokes[i];
        if (repeats && !again.cancelled) again.call = std::move(call);
        else if (repeats) anyDone = true;
    }
    if (anyDone) std::erase_if(_invokes, [](const InvokeEntry& e) { return e.cancelled; });
}

// --- routines --------------------------------------------------------------------------------

RoutineId Runtime::AddRoutine(Component* owner, Routine routine) {
    // Takes over the coroutine frame, which the Routine's destructor would otherwise destroy on
    // return.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (owner->IsRemoved()) { h.destroy(); return {}; }
    uint64_t id = _nextRoutineId++;
    // Listed before its first run, so that code in that run can already find and stop it.
    _routines.push_back({owner, h, id});
    // Runs up to its first wait now.
    RoutineEntry entry = _routines.back();
    if (!Resume(entry)) {
        // Searched by id, since the first run may have started other routines and moved the
        // entries.
        for (auto& r : _routines)
            if (r.id == id) { r.dead = true; r.handle = {}; }
    }
    return {id};
}

// Runs a routine to its next wait or its end. False means the coroutine frame has been destroyed,
// and the caller must clear the handle kept in the list.
bool Runtime::Resume(RoutineEntry& entry) {
    Routine::Handle h = entry.handle;
    h.promise().wait = WaitState{};
    // Routines may start routines: keep the outer one's bookkeeping.
    const uint64_t outer = _runningRoutine;
    const bool outerStopped = _stopRunningRoutine;
    _runningRoutine = entry.id;
    _stopRunningRoutine = false;
    h.resume();
    const bool stopped = _stopRunningRoutine;
    _runningRoutine = outer;
    _stopRunningRoutine = outerStopped;
    if (stopped) {  // it stopped itself; its frame could not be freed while it ran
        h.destroy();
        return false;
    }
    if (h.promise().error) {
        try {
            // The promise caught the exception inside the coroutine; it is thrown again here only
            // to read its message.
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
            ReportException(entry.owner, "routine", e.what());
        } catch (...) {
            ReportException(entry.owner, "routine", "unknown exception");
        }
        h.destroy();
        return false;
    }
    // The final suspend keeps a finished coroutine's frame alive, so done() can be asked and the
    // frame must be destroyed here.
    if (h.done()) { h.destroy(); return false; }
    return true;
}

void Runtime::RunRoutines(bool fixedStepOnly) {
    const size_t count = _routines.size();
    bool anyDead = false;
    for (size_t i = 0; i < count; ++i) {
        if (_routines[i].dead) { anyDead = true; continue; }
        // A copy, because resuming may add routines and move the vector.
        RoutineEntry entry = _routines[i];
        if (entry.owner->IsRemoved()) continue;  // dropped at removal
        const WaitState& w = entry.handle.promise().wait;
        bool ready = false;
        if (fixedStepOnly) {
            ready = w.kind == WaitKind::FixedStep && _clk.fixedSteps > w.afterStep;
        } else {
            switch (w.kind) {
                case WaitKind::None: ready = true; break;
                case WaitKind::GameTime: ready = _clk.time + TIME_EPSILON >= w.until; break;
                case WaitKind::RealTime: ready = _clk.realtime + TIME_EPSILON >= w.until; break;
                case WaitKind::Frame: ready = _clk.frameCount > w.afterFrame; break;
                // Left to the pass that FixedStep() makes.
                case WaitKind::FixedStep: ready = false; break;
                // An empty condition counts as met, so the routine does not wait forever.
                case WaitKind::Condition: ready = !w.condition || w.condition(); break;
            }
        }
        if (!ready) continue;
        if (!Resume(entry)) {
            _routines[i].dead = true;
            _routines[i].handle = {};
            anyDead = true;
        }
    }
    if (anyDead) std::erase_if(_routines, [](const RoutineEntry& r) { return r.dead; });
}

void Runtime::Kill(RoutineEntry& r) {
    r.dead = true;
    // A routine stopping itself is still executing, so its frame cannot be destroyed here; the
    // flag tells Resume() to do it once control returns.
    if (r.id == _runningRoutine) _stopRunningRoutine = true;
    else if (r.handle) r.handle.destroy();
    r.handle = {};
}

void Runtime::StopRoutine(Component* owner, RoutineId id) {
    for (auto& r : _routines)
        if (r.owner == owner && r.id == id.value && !r.dead) Kill(r);
}

void Runtime::StopRoutines(Component* owner) {
    for (auto& r : _routines)
        if (r.owner == owner && !r.dead) Kill(r);
}

// --- removal ---------------------------------------------------------------------------------

void Runtime::CallDisableAndDestroy(Component* c) {
    // OnDisable runs only to match an OnEnable, and OnDestroy only after an Awake, so a component
    // that did not wake goes without either.
    if (c->_enableCalled) {
        c->_enableCalled = false;
        SafeCall(c, "OnDisable", [c] { c->OnDisable(); });
    }
    if (c->_awoken) SafeCall(c, "OnDestroy", [c] { c->OnDestroy(); });
}

// Invokes and routines hold plain pointers to their owner, so they are dropped, and the systems
// told, while the component is still in memory.
void Runtime::DropComponentWork(Component* c) {
    CancelInvokes(c);
    StopRoutines(c);
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnComponentRemoved(*c);
}

void Runtime::ProcessRemovals() {
    // Handlers run here may remove more; loop until the queues are empty.
    while (!_removedObjects.empty() || !_removedComponents.empty()) {
        // Everything queued is marked already; forget it before any memory goes.
        const auto removed = [](Component* c) { return c->IsRemoved(); };
        std::erase_if(_pendingStart, removed);
        std::erase_if(_updaters, removed);
        std::erase_if(_fixedUpdaters, removed);
        std::vector<Component*> comps;
        comps.swap(_removedComponents);
        for (Component* c : comps) {
            CallDisableAndDestroy(c);
            DropComponentWork(c);
            auto& list = c->gameObject()->_components;
            // Erasing the owning pointer frees the component, so this comes after its handlers and
            // the dropping of its work.
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        std::vector<GameObject*> objs;
        objs.swap(_removedObjects);
        for (GameObject* o : objs) RemoveObjectNow(o);
        // Freed only after every queued object ran its handlers: one may be another's child.
        for (GameObject* o : objs) o->transform()->SetParent(nullptr, false);
        std::erase_if(_objects, [](const std::unique_ptr<GameObject>& p) { return p->IsRemoved(); });
    }
    // Dropping a component's work only marks its entries; they are swept here, once the queues are
    // done.
    std::erase_if(_invokes, [](const InvokeEntry& e) { return e.cancelled; });
    std::erase_if(_routines, [](const RoutineEntry& r) { return r.dead; });
}

void Runtime::RemoveObjectNow(GameObject* object) {
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    for (GameObject* o : subtree) {
        // The size is read anew each turn, since a handler may attach another component.
        for (size_t k = 0; k < o->_components.size(); ++k) {
            Component* c = o->_components[k].get();
            CallDisableAndDestroy(c);
            DropComponentWork(c);
        }
        for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnObjectRemoved(*o);
    }
}

// --- scenes ----------------------------------------------------------------------------------

void Runtime::RegisterScene(const std::string& name, std::function<void()> build) {
    // Registering a known name replaces its builder and keeps its index.
    for (auto& s : _scenes)
        if (s.name == name) { s.build = std::move(build); return; }
    _scenes.push_back({name, std::move(build)});
}

int Runtime::SceneIndex(const std::string& name) const {
    for (size_t i = 0; i < _scenes.size(); ++i)
        if (_scenes[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Runtime::LoadScene(const std::string& name) {
    int index = SceneIndex(name);
    if (index < 0) {
        Log::Error("Scene '" + name + "' is not in the build");
        return false;
    }
    // Only noted here, so the running handlers finish on the old scene. A later request in the
    // same frame replaces this one.
    _pendingScene = index;
    return true;
}

bool Runtime::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(_scenes.size())) {
        Log::Error("Scene index " + std::to_string(buildIndex) + " is not in the build");
        return false;
    }
    _pendingScene = buildIndex;
    return true;
}

void Runtime::UnloadScene() {
    for (auto& o : _objects)
        if (!o->transform()->parent() && !o->_persistent) Destroy(o.get());
    ProcessRemovals();
}

void Runtime::ApplyPendingSceneLoad() {
    if (_pendingScene < 0) return;
    const SceneEntry& scene = _scenes[static_cast<size_t>(_pendingScene)];
    // Cleared before anything runs, so a load requested by a removal handler or by the builder is
    // kept for the next frame.
    _pendingScene = -1;
    UnloadScene();
    // Saved after the unload, so that preferences set in OnDisable and OnDestroy are included.
    Prefs::Save();
    _activeScene = scene.name;
    if (Trace::Enabled()) Trace::Record("scene", scene.name);
    if (scene.build) scene.build();
    SceneLoaded.Raise(scene.name);
}

// --- misc ------------------------------------------------------------------------------------

void Runtime::AddSystem(RuntimeSystem* system) { _systems.push_back(system); }
// Systems are held as plain pointers and not owned, so one must be taken out before it is
// destroyed.
void Runtime::RemoveSystem(RuntimeSystem* system) { std::erase(_systems, system); }

void Runtime::SetFocus(bool hasFocus) {
    for (size_t i = 0; i < _objects.size(); ++i) {
        GameObject* o = _objects[i].get();
        if (o->IsRemoved() || !o->_lastActiveInHierarchy) continue;
        for (size_t k = 0; k < o->_components.size(); ++k) {
            Component* c = o->_components[k].get();
            // Only components that are switched on hear of focus changes; Shutdown() instead
            // reaches every one that has woken, even if disabled since.
            if (c->_enableCalled) SafeCall(c, "OnApplicationFocus", [c, hasFocus] { c->OnApplicationFocus(hasFocus); });
        }
    }
}

void Runtime::Shutdown() {
    if (_shutDown) return;
    // Set first, so a quit handler that calls Shutdown() again does nothing.
    _shutDown = true;
    for (size_t i = 0; i < _objects.size(); ++i) {
        GameObject* o = _objects[i].get();
        if (o->IsRemoved()) continue;
        for (size_t k = 0; k < o->_components.size(); ++k) {
            Component* c = o->_components[k].get();
            if (c->_awoken) SafeCall(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
        }
    }
    // Comes after the quit handlers, so that what they set is saved. The objects themselves stay
    // until RemoveAllObjects().
    Prefs::Save();
}

void Runtime::ReportException(Component* c, const char* handler, const std::string& what) {
    std::string stack = std::string("  at ") + (c ? c->TypeName() : "?") + "." + handler;
    if (c && c->gameObject()) stack += " (object '" + c->gameObject()->Path() + "')";
    void* frames[32];
    int n = ::backtrace(frames, 32);
    if (char** symbols = ::backtrace_symbols(frames, n)) {
        // Skips entry 0, this function itself. The catch block has already unwound the stack, so
        // the trace shows who called the handler, not the place of the throw.
        for (int i = 1; i < n; ++i) stack += std::string("\n  ") + symbols[i];
        // The symbols come as one allocated block, so a single free releases all the strings.
        std::free(symbols);
    }
    Log::Exception(what, stack);
}

}  // namespace Engine
