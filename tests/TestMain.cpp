#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests assert on log lines through the notification; stderr stays readable.
    Engine::Log::SetEchoToStderr(std::getenv("PUCKMERGE_TEST_LOG") != nullptr);
    return RUN_ALL_TESTS();
}
