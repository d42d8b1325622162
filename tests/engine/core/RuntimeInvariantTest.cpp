// Misuse of the runtime fails with a message in every build type, not only where asserts are on.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

using namespace Engine;

TEST(RuntimeInvariant, NoRuntimeIsAnErrorWithAMessage) {
    ASSERT_FALSE(Runtime::HasCurrent());
    try {
        Runtime::Current();
        FAIL() << "Current() without a Runtime returned";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("no Runtime"), std::string::npos) << e.what();
    }
    EXPECT_THROW(PhysicsWorld world, std::logic_error);
}

TEST(RuntimeInvariant, ASecondRuntimeIsRefusedAndTheFirstStaysCurrent) {
    Runtime first;
    EXPECT_THROW(Runtime second, std::logic_error);
    ASSERT_TRUE(Runtime::HasCurrent());
    EXPECT_EQ(&Runtime::Current(), &first);
}
