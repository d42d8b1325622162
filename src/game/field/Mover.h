#pragma once
// A marker for moving parts in a layout; it has no fields and no behaviour of its own.
#include "engine/core/Component.h"

class Mover : public Engine::Component {};
