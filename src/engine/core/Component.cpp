/*
 * Forwards a component's requests to the runtime of its game, which holds the delayed calls,
 * routines and update lists. The component keeps its own flags and the two numbers by which it
 * recognises its delayed-call ids. Calls that go through context() need the component to be
 * attached to an object first.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Misuse.h"
#include "engine/core/Runtime.h"

namespace Engine {

Transform* Component::transform() const { return _object->transform(); }
Context& Component::context() const { return _object->context(); }

bool Component::isActiveAndEnabled() const {
    return _enabled && !IsRemoved() && _object && _object->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
    if (_enabled == on) return;
    _enabled = on;
    context().runtime().ComponentEnabledChanged(this);
}

void Component::WakeUpdates() {
    if (!_updatesAsleep) return;
    _updatesAsleep = false;
    // While OnEnable is not in effect, waking only clears the flag.
    if (_enableCalled && !IsRemoved()) context().runtime().ListUpdates(this);
}

InvokeId Component::Invoke(std::function<void()> call, float delay) {
    return context().runtime().AddInvoke(this, delay, 0, std::move(call));
}

InvokeId Component::InvokeRepeating(std::function<void()> call, float delay, float period) {
    // A period of zero means a single call, as in Invoke, so a repeating call gets a tiny positive
    // one.
    return context().runtime().AddInvoke(this, delay, period > 0 ? period : 0.0001f, std::move(call));
}

bool Component::Gave(InvokeId id, const char* what) const {
    // The high half is the owner and the low half the serial: 12884901890 is owner 3, serial 2. A
    // call that already ran still passes, since the serial is only compared with the count given.
    const uint32_t owner = static_cast<uint32_t>(id.value >> 32);
    const uint32_t serial = static_cast<uint32_t>(id.value);
    if (owner != 0 && owner == _invokeOwner && serial != 0 && serial <= _invokesGiven) return true;
    ReportMisuse(std::string(what) + ": delayed call " + std::to_string(id.value) + " was never given to this " +
                 _typeName);
    return false;
}

void Component::CancelInvoke(InvokeId id) {
    if (id && Gave(id, "CancelInvoke")) context().runtime().CancelInvoke(this, id);
}
void Component::CancelInvoke() { context().runtime().CancelInvokes(this); }
bool Component::IsInvoking(InvokeId id) const {
    return id && Gave(id, "IsInvoking") && context().runtime().HasInvoke(this, id);
}
bool Component::IsInvoking() const { return context().runtime().HasInvokes(this); }

RoutineId Component::StartCoroutine(Routine routine) {
    return context().runtime().AddRoutine(this, std::move(routine));
}
void Component::StopCoroutine(RoutineId id) { context().runtime().StopRoutine(this, id); }
void Component::StopAllCoroutines() { context().runtime().StopRoutines(this); }

}  // namespace Engine
