#pragma once
// The frame loop and the owner of every scene object. Each game context owns one; game code
// reaches it through its object or, without one, through Runtime::Current() (the runtime of the
// context current on this thread) and the static facades.
//
// One frame: input, physics steps (fixed 0.02 s of game time each: FixedUpdate, the physics
// system, contact handlers, physics-step waits), Update, delayed calls, routines, tweens,
// removal and scene loads, drawing, frame end.
#include <algorithm>
#include <stdexcept>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace Engine {

// Engine facilities that hook into the frame (physics, tweens, input, drawing). The runtime
// names none of them: each registers itself with AddSystem.
class RuntimeSystem {
public:
    virtual ~RuntimeSystem() = default;
    virtual void OnInput() {}
    virtual void OnPhysicsStep(float /*dt*/) {}
    virtual void OnTweens() {}
    virtual void OnDraw() {}
    virtual void OnFrameEnd() {}  // after drawing: per-frame state is cleared here
    virtual void OnObjectRemoved(GameObject& /*object*/) {}
    virtual void OnComponentRemoved(Component& /*component*/) {}
};

class Runtime {
public:
    // Made by its context only.
    explicit Runtime(Context& context);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Misuse (no context on this thread) fails with a message in every build.
    static Runtime& Current() { return Context::Current().runtime(); }
    static bool HasCurrent() { return Context::HasCurrent(); }
    Context& context() const { return _context; }

    // --- objects
    GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    // Objects created between Begin and End get their Awake/OnEnable at End, after every field
    // of the whole tree is set (templates and scenes use this).
    void BeginConstruction();
    void EndConstruction();
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void DontDestroyOnLoad(GameObject* object);
    GameObject* Find(const std::string& name) const;  // active objects only
    template <class T>
    T* FindObjectOfType() const {
        for (auto& o : _objects)
            if (!o->IsRemoved() && o->activeInHierarchy())
                if (auto* c = o->GetComponent<T>()) return c;
        return nullptr;
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out) const {
        for (auto& o : _objects)
            if (!o->IsRemoved() && o->activeInHierarchy()) o->GetComponents<T>(out);
    }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return _objects; }
    size_t ObjectCount() const { return _objects.size(); }

    // --- the loop
    void Frame(float realDeltaSeconds);
    // Windowed runs give a wall clock; headless runs leave it unset and the real-time clock
    // advances with the frames.
    void SetRealClock(std::function<double()> clock) { _realClock = std::move(clock); }
    void AddSystem(RuntimeSystem* system);
    void RemoveSystem(RuntimeSystem* system);
    void SetFocus(bool hasFocus);
    // `status`: what a headless run exits with; the highest asked for wins.
    void RequestQuit(int status = 0) {
        _quitRequested = true;
        _quitStatus = std::max(_quitStatus, status);
    }
    bool quitRequested() const { return _quitRequested; }
    int quitStatus() const { return _quitStatus; }
    // Calls OnApplicationQuit everywhere and saves the preferences.
    void Shutdown();
    // Removes every object now (OnDisable and OnDestroy run), as the end of a game does.
    void RemoveAllObjects();

    // --- scenes
    void RegisterScene(const std::string& name, std::function<void()> build);
    bool LoadScene(const std::string& name);  // at the end of this frame
    bool LoadScene(int buildIndex);
    const std::string& activeScene() const { return _activeScene; }
    int SceneIndex(const std::string& name) const;
    // Scene name, raised after a scene has been built.
    Event<const std::string&> SceneLoaded{"SceneManager.sceneLoaded"};

    // --- used by Component
    InvokeId AddInvoke(Component* owner, float delay, float period, std::function<void()> call);
    void CancelInvoke(const Component* owner, InvokeId id);
    void CancelInvokes(const Component* owner);
    bool HasInvoke(const Component* owner, InvokeId id) const;
    bool HasInvokes(const Component* owner) const;
    RoutineId AddRoutine(Component* owner, Routine routine);
    void StopRoutine(Component* owner, RoutineId id);
    void StopRoutines(Component* owner);
    void ComponentAttached(Component* component);
    void ComponentEnabledChanged(Component* component);
    // Runs OnEnable and queues Start if it has not run yet.
    void EnableComponent(Component* component);
    // Lists a woken component for the frame update again (Component::WakeUpdates).
    void ListUpdates(Component* component) { ListRunning(component); }
    bool Constructing() const { return _constructionDepth > 0; }

    // Runs a component handler; an escaping exception is logged with its place and the frame
    // goes on.
    template <class F>
    void SafeCall(Component* c, const char* handler, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            ReportException(c, handler, e.what());
        } catch (...) {
            ReportException(c, handler, "unknown exception");
        }
    }
    void ReportException(Component* c, const char* handler, const std::string& what);

private:
    struct InvokeEntry {
        Component* owner;
        InvokeId id;
        double due;
        float period;  // > 0 repeats
        uint64_t queuedFrame;
        std::function<void()> call;
        bool cancelled = false;
    };
    struct RoutineEntry {
        Component* owner;
        Routine::Handle handle;
        uint64_t id;
        bool dead = false;
    };
    struct SceneEntry {
        std::string name;
        std::function<void()> build;
    };

    // Started, enabled components of live, active objects (OnEnable ran and OnDisable did not),
    // in the order they were switched on. Ones switched on by a handler wait for the next
    // pass. The pass drops what it finds switched off or removed (or, from the updates, asleep);
    // switching on or waking lists it again.
    template <class F>
    void ForEachRunningComponent(std::vector<Component*>& list, uint8_t handlerBit, const char* handler, F&& call) {
        const size_t count = list.size();
        size_t kept = 0;
        for (size_t i = 0; i < count; ++i) {
            Component* c = list[i];
            if (!c->_enableCalled || c->IsRemoved() || (handlerBit == HANDLES_UPDATE && c->_updatesAsleep)) {
                c->_listedFor &= static_cast<uint8_t>(~handlerBit);
                continue;
            }
            list[kept++] = c;
            if (c->_started) SafeCall(c, handler, [&] { call(c); });
        }
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.begin() + static_cast<std::ptrdiff_t>(count));
    }
    void ListRunning(Component* c);
    void RunStarts();
    void FixedStep();
    void RunUpdates();
    void RunInvokes();
    void RunRoutines(bool fixedStepOnly);
    bool Resume(RoutineEntry& entry);
    void Kill(RoutineEntry& entry);
    void ProcessRemovals();
    void RemoveObjectNow(GameObject* object);
    void CollectSubtree(GameObject* object, std::vector<GameObject*>& out);
    void ApplyPendingSceneLoad();
    void UnloadScene();
    void CallDisableAndDestroy(Component* c);
    void DropComponentWork(Component* c);

    Context& _context;
    Clocks& _clk;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<Component*> _pendingStart, _startScratch;
    // Switched-on components whose type has a frame update or a physics-step handler; most
    // have neither, and most of those that do are switched off (effects waiting for a use).
    std::vector<Component*> _updaters, _fixedUpdaters;
    std::vector<GameObject*> _removedObjects;
    std::vector<Component*> _removedComponents;
    std::vector<InvokeEntry> _invokes;
    std::vector<RoutineEntry> _routines;
    std::vector<RuntimeSystem*> _systems;
    std::vector<GameObject*> _constructed;
    std::vector<SceneEntry> _scenes;
    std::function<double()> _realClock;
    std::string _activeScene;
    int _pendingScene = -1;
    int _constructionDepth = 0;
    double _accumulator = 0;
    uint64_t _nextRoutineId = 1;
    uint32_t _invokeOwners = 0;  // components given a delayed-call number
    uint64_t _runningRoutine = 0;
    bool _stopRunningRoutine = false;
    bool _quitRequested = false;
    int _quitStatus = 0;
    bool _shutDown = false;
};

// Scene facade for game code.
class SceneManager {
public:
    static void LoadScene(const std::string& name) { Runtime::Current().LoadScene(name); }
    static void LoadScene(int buildIndex) { Runtime::Current().LoadScene(buildIndex); }
    static const std::string& ActiveScene() { return Runtime::Current().activeScene(); }
};

// Object facade for game code.
inline void Destroy(GameObject* object) { Runtime::Current().Destroy(object); }
inline void Destroy(Component* component) { Runtime::Current().Destroy(component); }

}  // namespace Engine
