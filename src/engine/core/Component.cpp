#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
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
    Runtime::Current().ComponentEnabledChanged(this);
}

void Component::WakeUpdates() {
    if (!_updatesAsleep) return;
    _updatesAsleep = false;
    if (_enableCalled && !IsRemoved()) Runtime::Current().ListUpdates(this);
}

void Component::Invoke(const std::string& name, float delay, std::function<void()> call) {
    Runtime::Current().AddInvoke(this, name, delay, 0, std::move(call));
}

void Component::InvokeRepeating(const std::string& name, float delay, float period, std::function<void()> call) {
    Runtime::Current().AddInvoke(this, name, delay, period > 0 ? period : 0.0001f, std::move(call));
}

void Component::CancelInvoke(const std::string& name) { Runtime::Current().CancelInvokes(this, &name); }
void Component::CancelInvoke() { Runtime::Current().CancelInvokes(this, nullptr); }
bool Component::IsInvoking(const std::string& name) const { return Runtime::Current().HasInvoke(this, name); }

RoutineId Component::StartCoroutine(Routine routine) {
    return Runtime::Current().AddRoutine(this, std::move(routine));
}
void Component::StopCoroutine(RoutineId id) { Runtime::Current().StopRoutine(this, id); }
void Component::StopAllCoroutines() { Runtime::Current().StopRoutines(this); }

}  // namespace Engine
