/*
 * One frame on a fresh runtime must leave the frame count at 1.
 */
#include <gtest/gtest.h>
#include "engine/core/Runtime.h"
TEST(Smoke, Frame) { Engine::Runtime rt; rt.Frame(1/60.f); EXPECT_EQ(Engine::Time::frameCount(), 1u); }
