#pragma once
// One fail sensor: every physics step it casts a short ray and reports whether something sits
// within reach of it, when that changes. The fail controller counts the sensors that report.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/physics/RaycastHit2D.h"

class FailChecker : public Engine::Component {
public:
    float hitLength = 2.0f;       // ray length, world units
    float checkDistance = 1.0f;   // a hit counts when closer than this in y
    bool isHorizontalHit = false; // ray along +x instead of +y
    bool isCollider = false;      // reported a hit at the last step

    bool IsHit() const { return isCollider; }
    void SetIsHit(bool hit) { isCollider = hit; }

    void FixedUpdate() override;

private:
    enum class Report { None, Hit, Clear };
    void Tell(Report report);

    Engine::RaycastHit2D _hit;
    Report _told = Report::None;  // what the listeners last heard from this sensor
    uint32_t _toldInRound = 0;
};
