#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"

using Engine::Event;

namespace {
Event<int> OnValue{"Test.OnValue"};
}

TEST(EventHub, RaiseCallsSubscribersInOrder) {
    std::vector<std::string> calls;
    int a, b;
    OnValue.Subscribe(&a, [&](int v) { calls.push_back("a" + std::to_string(v)); });
    OnValue.Subscribe(&b, [&](int v) { calls.push_back("b" + std::to_string(v)); });
    OnValue.Raise(4);
    OnValue.Unsubscribe(&a);
    OnValue.Raise(8);
    OnValue.Unsubscribe(&b);
    OnValue.Raise(16);  // nobody listens: nothing happens
    EXPECT_EQ(calls, (std::vector<std::string>{"a4", "b4", "b8"}));
}

TEST(EventHub, SubscribeDuringRaiseTakesEffectNextRaise) {
    std::vector<std::string> calls;
    int a, late;
    OnValue.Subscribe(&a, [&](int) {
        calls.push_back("a");
        if (!OnValue.HasSubscriber(&late)) OnValue.Subscribe(&late, [&](int) { calls.push_back("late"); });
    });
    OnValue.Raise(1);
    EXPECT_EQ(calls, std::vector<std::string>{"a"});
    OnValue.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a", "late"}));
    OnValue.Unsubscribe(&a);
    OnValue.Unsubscribe(&late);
}

TEST(EventHub, UnsubscribeDuringRaiseTakesEffectNextRaise) {
    std::vector<std::string> calls;
    int a, b;
    OnValue.Subscribe(&a, [&](int) {
        calls.push_back("a");
        OnValue.Unsubscribe(&b);
    });
    OnValue.Subscribe(&b, [&](int) { calls.push_back("b"); });
    OnValue.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"})) << "b was registered when the raise began";
    OnValue.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a"}));
    OnValue.Unsubscribe(&a);
    EXPECT_EQ(OnValue.SubscriberCount(), 0u);
}

TEST(EventHub, NestedRaiseSeesItsOwnSnapshot) {
    std::vector<int> seen;
    int a;
    OnValue.Subscribe(&a, [&](int v) {
        seen.push_back(v);
        if (v < 3) OnValue.Raise(v + 1);
    });
    OnValue.Raise(1);
    OnValue.Unsubscribe(&a);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}
