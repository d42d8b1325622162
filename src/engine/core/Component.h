#pragma once
// A behaviour attached to a scene object. The runtime calls, in this order over its life:
// Awake (object first active), OnEnable, Start (once, before its first Update), then every
// frame Update and every physics step FixedUpdate and the contact handlers, OnDisable and
// OnDestroy. Delayed calls and routines belong to the component and die with it.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Engine {

class Context;
class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

// Identifies a delayed call for CancelInvoke and IsInvoking; the empty id names no call.
struct InvokeId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const InvokeId&) const = default;
};

class Component : public Referable {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject* gameObject() const { return _object; }
    // The game this component runs in.
    Context& context() const;
    Transform* transform() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren() const;

    // Delayed calls on game time. A delay of zero or less runs at the next frame. Due calls
    // run in the order they were made; they run while the component is switched off and are
    // dropped with it. A component keeps the ids it will cancel or ask about.
    InvokeId Invoke(std::function<void()> call, float delay);
    InvokeId InvokeRepeating(std::function<void()> call, float delay, float period);
    // Cancelling a call that already ran or was cancelled, or the empty id, does nothing. An id
    // this component was never given is a caller's fault: it is reported through ReportMisuse
    // (a log line in the game, a failure in tests) and nothing is cancelled.
    void CancelInvoke(InvokeId id);
    // Every pending call of this component.
    void CancelInvoke();
    // Whether the call is still to run (the same misuse rule as CancelInvoke).
    bool IsInvoking(InvokeId id) const;
    // Whether any call of this component is still to run.
    bool IsInvoking() const;

    // Leaves the frame update until WakeUpdates, for a component whose Update has nothing to
    // do for a while (an idle effect): a field full of them would otherwise be visited every
    // frame. Woken, it is updated from the next pass on.
    void SleepUpdates() { _updatesAsleep = true; }
    void WakeUpdates();

    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    // Type name used in data and in error messages (set by the registry).
    const char* TypeName() const { return _typeName; }
    // Whether the type overrides any of these handlers (HandlerBit); unknown types count as
    // overriding all of them.
    bool Handles(uint8_t handlerBits) const { return (_handlers & handlerBits) != 0; }

    // Lifecycle and contact handlers.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationQuit() {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Runtime;
    friend class ComponentRegistry;
    GameObject* _object = nullptr;
    const char* _typeName = "Component";
    const void* _typeKey = nullptr;  // TypeKeyOf its exact type, where the type was known
    uint8_t _handlers = 0x1f;
    uint8_t _listedFor = 0;           // the runtime's per-handler lists it is on
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enableCalled = false;  // OnEnable ran without a matching OnDisable
    bool _updatesAsleep = false;
    // Delayed-call ids are this component's number in the runtime and a count of its calls.
    // The small members sit together: the base part of a component stays at 64 bytes.
    uint32_t _invokeOwner = 0;  // 0 until its first call
    uint32_t _invokesGiven = 0;
    bool Gave(InvokeId id, const char* what) const;
};

}  // namespace Engine
