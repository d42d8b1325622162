#pragma once
// How far the finger travels (in the field plane) maps to the pull the launch takes. The pull
// grows with the waiting puck's mass, so the same travel carries any puck equally far; short
// travels are taken one to one (for a puck of mass 1), for fine aim at nearby pucks; past
// KNEE the pull grows with the square of the extra travel, so that the tutorial's pull, from
// the puck to just above the bottom of the view (the same room on every window shape), sends
// any puck to the top of the field without slamming it back off the top wall.
#include "engine/core/Math.h"

namespace PullScale {

constexpr float KNEE = 2.0f;    // finger travel taken one to one
constexpr float GAIN = 0.55f;   // extra pull per squared unit of travel past the knee

// Pull length per unit of mass for a travel of `travel`, and its inverse.
float PullLength(float travel);
float TravelLength(float pullPerMass);

// The pull for a finger travel on a puck of `mass`, and the travel that gives `pull`.
Engine::Vector2 ToPull(Engine::Vector2 travel, float mass);
Engine::Vector2 ToTravel(Engine::Vector2 pull, float mass);

}  // namespace PullScale
