/*
 * Sums mass, first moment and inertia over the solid fixtures, and goes round again with sensors
 * included only if that gave no mass.
 */
#include "engine/physics/BodyMass.h"

#include <algorithm>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

namespace Engine {

b2MassData BodyMassData(const b2Body& body, float mass) {
    b2MassData total{0, {0, 0}, 0};
    for (int pass = 0; pass < 2 && total.mass <= 0.0f; ++pass) {
        total = {0, {0, 0}, 0};
        for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
            if (pass == 0 && f->IsSensor()) continue;
            b2MassData md;
            f->GetShape()->ComputeMass(&md, 1.0f);
            total.mass += md.mass;
            total.center += md.mass * md.center;
            total.I += md.I;
        }
    }
    b2MassData data{std::max(mass, MIN_BODY_MASS), {0, 0}, 0};
    if (total.mass > 0.0f) {
        data.center = (1.0f / total.mass) * total.center;
        // Inertia grows in proportion to mass: shapes adding up to mass 4 and inertia 2 give 5 for
        // a body of mass 10.
        data.I = total.I * (data.mass / total.mass);
    }
    return data;
}

}  // namespace Engine
