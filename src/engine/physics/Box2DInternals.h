#pragma once
// The two places where the engine reaches past Box2D's public API. Both rely on how 2.4.1
// keeps its contacts, so the build refuses any other version; Box2DInternalsTest pins the
// behaviour itself, so a packaged patch release that changed it fails the tests, not the game.
// (Box2DStepTimer.cpp, which replaces the library's profile timer, checks the version here too.)
// (The library's own b2_version still says 2.4.0 in 2.4.1, so the check reads the package.)
#include <box2d/box2d.h>

#ifndef PUCKMERGE_BOX2D_VERSION
#error "PUCKMERGE_BOX2D_VERSION is set by the build from the Box2D package found"
#endif
static_assert(PUCKMERGE_BOX2D_VERSION == 20401,
              "the contact restart and early pairing are written against Box2D 2.4.1's internals");

namespace Engine::Box2DInternals {

// Box2D offers no way to make a live contact begin again; clearing its touching flag and its
// manifold makes the next step treat it exactly as a new contact: BeginContact if it still
// overlaps, no warm start, and no EndContact if it does not.
inline void RestartContact(b2Contact* contact) {
    // A derived class may name the protected flag word through a member pointer.
    struct Access : b2Contact {
        static void ClearTouching(b2Contact* c) { c->*(&Access::m_flags) &= ~static_cast<uint32>(e_touchingFlag); }
    };
    Access::ClearTouching(contact);
    contact->GetManifold()->pointCount = 0;
}

// Pairs the proxies moved or refiltered since the last step now instead of after the next
// solve, so such changes take effect at that step. A no-op when nothing moved.
inline void PairNewProxies(b2World& world) {
    const_cast<b2ContactManager&>(world.GetContactManager()).FindNewContacts();
}

}  // namespace Engine::Box2DInternals
