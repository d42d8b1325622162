#pragma once
// How far the finger travels (in the field plane) maps to the pull the launch takes. Short
// pulls are taken as they are, for fine aim at nearby pucks; past KNEE the pull grows with the
// square of the extra travel, so the room between the launch point and the bottom of the view
// (about 6 units on every window shape) sends even a 2048 to the top of the field.
#include "engine/core/Math.h"

namespace PullScale {

constexpr float KNEE = 2.0f;   // finger travel taken one to one
constexpr float GAIN = 4.2f;   // extra pull per squared unit of travel past the knee

float PullLength(float travel);
float TravelLength(float pull);  // the inverse of PullLength

Engine::Vector2 ToPull(Engine::Vector2 travel);
Engine::Vector2 ToTravel(Engine::Vector2 pull);

}  // namespace PullScale
