#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Misuse.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests assert on log lines through the notification; stderr stays readable.
    Engine::Log::SetEchoToStderr(std::getenv("PUCKMERGE_TEST_LOG") != nullptr);
    // A game steps over misuse with a log line; a test fails on it.
    Engine::SetMisuseHandler([](const std::string& message) { ADD_FAILURE() << "engine misuse: " << message; });
    return RUN_ALL_TESTS();
}
