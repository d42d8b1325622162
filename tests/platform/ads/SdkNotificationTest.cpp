// An SDK notification's handler lives as long as its connection, and a notification that goes
// first leaves its connections with nothing to end.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/SdkNotification.h"

using Platform::SdkNotification;

TEST(SdkNotification, AConnectionEndsItsHandlerWhenItGoesAndARaiseKeepsItsOwnList) {
    SdkNotification<int> notification;
    std::vector<std::string> calls;
    Engine::Connection second;
    {
        auto first = notification.Connect([&](int n) {
            calls.push_back("first " + std::to_string(n));
            second.Disconnect();  // takes effect from the next raise
        });
        second = notification.Connect([&](int n) { calls.push_back("second " + std::to_string(n)); });
        notification.Raise(1);
        notification.Raise(2);
    }
    notification.Raise(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1", "first 2"}));
    EXPECT_EQ(notification.SubscriberCount(), 0u);
}

TEST(SdkNotification, AConnectionMayOutliveItsNotification) {
    auto notification = std::make_unique<SdkNotification<>>();
    Engine::Connection connection = notification->Connect([] {});
    EXPECT_TRUE(connection.connected());
    notification.reset();
    EXPECT_FALSE(connection.connected());
    connection.Disconnect();
}
