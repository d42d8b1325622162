#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"

using Engine::Connection;
using Engine::Connections;
using Engine::Event;

TEST(EventHub, RaiseCallsSubscribersInOrder) {
    Event<int> onValue{"Test.OnValue"};
    std::vector<std::string> calls;
    Connection a = onValue.Connect([&](int v) { calls.push_back("a" + std::to_string(v)); });
    Connection b = onValue.Connect([&](int v) { calls.push_back("b" + std::to_string(v)); });
    onValue.Raise(4);
    a.Disconnect();
    onValue.Raise(8);
    b.Disconnect();
    onValue.Raise(16);  // nobody listens: nothing happens
    EXPECT_EQ(calls, (std::vector<std::string>{"a4", "b4", "b8"}));
}

TEST(EventHub, SubscribeDuringRaiseTakesEffectNextRaise) {
    Event<int> onValue{"Test.OnValue"};
    std::vector<std::string> calls;
    Connection late;
    Connection a = onValue.Connect([&](int) {
        calls.push_back("a");
        // The guard keeps the second raise from connecting again; late is already live by then.
        if (!late.connected()) late = onValue.Connect([&](int) { calls.push_back("late"); });
    });
    onValue.Raise(1);
    EXPECT_EQ(calls, std::vector<std::string>{"a"});
    onValue.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a", "late"}));
}

TEST(EventHub, UnsubscribeDuringRaiseTakesEffectNextRaise) {
    Event<int> onValue{"Test.OnValue"};
    std::vector<std::string> calls;
    // Declared before a so that a's handler can refer to it; it is empty until a connection is
    // moved in below.
    Connection b;
    Connection a = onValue.Connect([&](int) {
        calls.push_back("a");
        // Runs in the second raise too, on a connection that has already ended, and must then do
        // nothing.
        b.Disconnect();
    });
    b = onValue.Connect([&](int) { calls.push_back("b"); });
    onValue.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"})) << "b was registered when the raise began";
    onValue.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a"}));
    a.Disconnect();
    EXPECT_EQ(onValue.SubscriberCount(), 0u);
}

TEST(EventHub, NestedRaiseSeesItsOwnSnapshot) {
    Event<int> onValue{"Test.OnValue"};
    std::vector<int> seen;
    Connection a = onValue.Connect([&](int v) {
        seen.push_back(v);
        // 1 raises 2, 2 raises 3, and 3 stops the recursion; each inner raise finishes before the
        // outer one goes on.
        if (v < 3) onValue.Raise(v + 1);
    });
    onValue.Raise(1);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

// A listener that goes away, however it goes, is never called again.
TEST(ScopedConnection, EndsWhenItsOwnerGoesAndSurvivesTheEvent) {
    struct Listener {
        explicit Listener(Event<int>& e, std::vector<int>& seen) { connections += e.Connect([&seen](int v) { seen.push_back(v); }); }
        Connections connections;
    };
    std::vector<int> seen;
    auto event = std::make_unique<Event<int>>("Test.OnValue");
    {
        Listener listener(*event, seen);
        event->Raise(1);
    }
    event->Raise(2);  // the listener is gone: its handler must not run
    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_EQ(event->SubscriberCount(), 0u);

    // Moved, a connection still ends its own subscription once, from its new owner.
    std::optional<Connection> moved;
    {
        Connection c = event->Connect([&](int v) { seen.push_back(10 * v); });
        // c is left empty by the move, so its end at the brace does not end the subscription.
        moved.emplace(std::move(c));
    }
    event->Raise(3);
    EXPECT_TRUE(moved->connected());
    // Destroying the connection ends the subscription, so 4 adds nothing after the 30 made from 3.
    moved.reset();
    event->Raise(4);
    EXPECT_EQ(seen, (std::vector<int>{1, 30}));

    // The event may end first (a game's hubs end with its context); its listeners' connections
    // then have nothing left to end.
    Listener outlives(*event, seen);
    Connection single = event->Connect([](int) {});
    event.reset();
    EXPECT_FALSE(single.connected());
    // Must not reach for the freed event.
    single.Disconnect();
    outlives.connections.Clear();
}

TEST(ScopedConnection, ADisconnectInsideARaiseStopsOnlyLaterRaises) {
    Event<> onTick{"Test.OnTick"};
    int calls = 0;
    Connections held;
    held += onTick.Connect([&] {
        ++calls;
        // Ends both connections while this handler is still running; the second handler still gets
        // this raise, hence two calls in total.
        held.Clear();  // the listener leaves from inside its own handler
    });
    held += onTick.Connect([&] { ++calls; });
    onTick.Raise();
    onTick.Raise();
    EXPECT_EQ(calls, 2) << "both ran in the first raise, none in the second";
}

TEST(ScopedConnection, DisconnectingAnyOneLeavesTheOthersInOrder) {
    // Which of five connections end, outside and inside a raise; the rest keep their order.
    const std::vector<std::vector<int>> cases = {{0}, {2}, {4}, {0, 4}, {3, 1}, {0, 1, 2, 3, 4}};
    for (const auto& ending : cases) {
        for (bool insideRaise : {false, true}) {
            Event<> event{"Test.Order"};
            std::vector<int> heard;
            std::vector<Connection> connections;
            for (int i = 0; i < 5; ++i) connections.push_back(event.Connect([&heard, i] { heard.push_back(i); }));
            auto end = [&] {
                for (int i : ending) connections[static_cast<size_t>(i)].Disconnect();
            };
            Connection trigger;
            if (insideRaise) {
                trigger = event.Connect([&] { end(); });
                event.Raise();  // every one still hears this raise
            } else {
                end();
            }
            heard.clear();
            trigger.Disconnect();
            event.Raise();
            std::vector<int> expected;
            for (int i = 0; i < 5; ++i)
                if (std::find(ending.begin(), ending.end(), i) == ending.end()) expected.push_back(i);
            EXPECT_EQ(heard, expected) << "inside a raise: " << insideRaise;
            EXPECT_EQ(event.SubscriberCount(), expected.size());
        }
    }
}

TEST(ScopedConnection, LongRunsOfConnectsAndDisconnectsKeepEveryoneInOrder) {
    // Ends from the front (as a level's end does), the back and the middle, mixed with new
    // connections that reuse freed places; after each one a raise must reach exactly the
    // listeners still connected, oldest first.
    Event<> event{"Test.Churn"};
    std::vector<int> heard;
    std::vector<std::pair<int, Connection>> live;  // oldest first
    std::mt19937 rng(7);
    int next = 0;
    for (int op = 0; op < 600; ++op) {
        const unsigned pick = rng() % 8;
        if (live.empty() || pick < 3) {
            const int id = next++;
            live.emplace_back(id, event.Connect([&heard, id] { heard.push_back(id); }));
        } else {
            const size_t at = pick == 3 ? 0 : pick == 4 ? live.size() - 1 : rng() % live.size();
            live[at].second.Disconnect();
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
        }
        heard.clear();
        event.Raise();
        std::vector<int> expected;
        for (const auto& l : live) expected.push_back(l.first);
        ASSERT_EQ(heard, expected) << "after operation " << op;
        ASSERT_EQ(event.SubscriberCount(), live.size());
    }
}
