#pragma once
// Blank shapes of each kind a collider fits before Box2D copies the shape into a fixture. The
// fixture's maker keeps them on its stack: restarting a collider (which the game does at every
// step) allocates nothing.
#include <box2d/box2d.h>

namespace Engine {

struct ShapeBlanks {
    b2CircleShape circle;    // radius 0: below any fitted radius, so a fit always writes it
    b2PolygonShape polygon;  // no vertices: a fit always writes the box
};

}  // namespace Engine
