/*
 * Registers the type by name so that data can use it, with no fields to read.
 */
#include "game/field/Mover.h"

#include "engine/core/ComponentRegistry.h"

REGISTER_COMPONENT(Mover) {}
