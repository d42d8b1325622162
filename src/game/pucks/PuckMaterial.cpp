/*
 * Applies a size table to the puck's transform and a mass table to its body, both picked by
 * indexOfSize. Start and the size-change event refill the size table from the stored scales and
 * tween to the current entry; an upgrade advances the indices and springs to the new entry. Both
 * paths share one tween handle, so a new size animation stops the one before it.
 */
#include "game/pucks/PuckMaterial.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Context.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/hubs/PuckEvents.h"
#include "game/pucks/PuckSizeTable.h"

void PuckMaterial::OnEnable() {
    _sizeChanges = context().Get<PuckEvents>().CheckSizeChanges.Connect([this] { SetStartSize(); });
}

void PuckMaterial::OnDisable() { _sizeChanges.Disconnect(); }

void PuckMaterial::Start() { SetStartSize(); }

void PuckMaterial::SetSettingsSize() {
    // Only grows the table: entries past the eleventh keep their values, while the first eleven
    // are overwritten.
    if (puckSizes.size() < PuckSizeTable::COUNT) puckSizes.resize(PuckSizeTable::COUNT);
    // A stored 973 becomes the local scale (0.973, 2.5298, 0.973).
    for (int i = 0; i < PuckSizeTable::COUNT; ++i)
        puckSizes[static_cast<size_t>(i)] = PuckSizeTable::LocalScaleOf(PuckSizeTable::StoredScale(i));
}

void PuckMaterial::SetStartSize() {
    SetSettingsSize();
    _sizeTween.Stop();
    _sizeTween = Engine::Tweens::Scale(transform(), CurrentSize(), START_SIZE_TIME);
}

Engine::Vector3 PuckMaterial::CurrentSize() const {
    if (puckSizes.empty()) return transform()->localScale;
    // With eleven entries an index of 11 or more reads entry 10, so UpgradePuck can count on
    // without a bound. The empty table has to return first, as the upper limit would be -1.
    const size_t i = static_cast<size_t>(std::clamp(indexOfSize, 0, static_cast<int>(puckSizes.size()) - 1));
    return puckSizes[i];
}

float PuckMaterial::CurrentMass() const {
    // Without a mass table the body's own mass comes back, so the SetMass in SpringSize changes
    // nothing.
    if (puckMass.empty()) return Body() ? Body()->mass : 1.0f;
    const size_t i = static_cast<size_t>(std::clamp(indexOfSize, 0, static_cast<int>(puckMass.size()) - 1));
    return puckMass[i];
}

Engine::Rigidbody2D* PuckMaterial::Body() const {
    // The model may be a child of the body's object.
    for (Engine::Transform* t = transform(); t; t = t->parent())
        if (auto* body = t->gameObject()->GetComponent<Engine::Rigidbody2D>()) return body;
    return nullptr;
}

void PuckMaterial::UpgradePuck() {
    ++indexOfSize;
    if (!materials.empty()) {
        ++_indexOfMaterial;
        // With three materials, index 2 is followed by 0.
        if (_indexOfMaterial >= static_cast<int>(materials.size())) _indexOfMaterial = 0;
        if (puckRenderer) puckRenderer->SetMaterial(materials[static_cast<size_t>(_indexOfMaterial)]);
    }
    SpringSize(springInterval);
}

void PuckMaterial::SpringSize(float interval) {
    const Engine::Vector3 size = CurrentSize();
    if (Engine::Rigidbody2D* body = Body()) body->SetMass(CurrentMass());
    Engine::Transform* t = transform();
    // Takes the full size at once; the four tweens then swing around it, 0.8 s in all at the
    // default interval.
    t->localScale = size;
    // Only its own size tweens: the puck may be in the middle of a combo jump, whose moves
    // must go on.
    _sizeTween.Stop();
    _sizeTween = Engine::Tweens::Sequence()
        .Append(Engine::Tweens::Scale(t, size * 1.1f, interval))
        .Append(Engine::Tweens::Scale(t, size * 0.9f, interval))
        .Append(Engine::Tweens::Scale(t, size * 1.05f, interval))
        .Append(Engine::Tweens::Scale(t, size, interval));
}

REGISTER_COMPONENT(PuckMaterial) {
    type.Field("puckRenderer", &PuckMaterial::puckRenderer)
        .Field("materials", &PuckMaterial::materials)
        .Field("puckSizes", &PuckMaterial::puckSizes)
        .Field("puckMass", &PuckMaterial::puckMass)
        .Field("indexOfSize", &PuckMaterial::indexOfSize)
        .Field("_indexOfMaterial", &PuckMaterial::_indexOfMaterial)
        .Field("springInterval", &PuckMaterial::springInterval);
}
