// A game context owns its runtime, its clocks and its slots; several live side by side and each
// sees only its own. Misuse fails with a message in every build type.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

using namespace Engine;

namespace {

struct Counter {
    int value = 0;
};

// Records the order in which slots end.
std::vector<std::string>* g_ends = nullptr;
struct First {
    ~First() { if (g_ends) g_ends->push_back("first"); }
};
struct Second {
    ~Second() { if (g_ends) g_ends->push_back("second"); }
};
// Needs First while it lives, and makes it if no one has.
struct NeedsFirst {
    NeedsFirst() : first(Shared<First>()) {}
    ~NeedsFirst() { if (g_ends) g_ends->push_back("needs first"); }
    First& first;
};

}  // namespace

TEST(Context, NoContextIsAnErrorWithAMessage) {
    ASSERT_FALSE(Context::HasCurrent());
    try {
        Runtime::Current();
        FAIL() << "Current() without a context returned";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("no game context"), std::string::npos) << e.what();
    }
    EXPECT_THROW(Shared<Counter>(), std::logic_error);
    EXPECT_THROW(PhysicsWorld world, std::logic_error);
}

TEST(Context, TwoContextsKeepTheirOwnStateAndScopesChooseWhichIsCurrent) {
    Context a;
    Context b;
    ASSERT_EQ(&Context::Current(), &a) << "the first context made on a thread is current";
    Shared<Counter>().value = 1;
    {
        Context::Scope scope(b);
        EXPECT_EQ(&Runtime::Current(), &b.runtime());
        EXPECT_EQ(Shared<Counter>().value, 0) << "b has a counter of its own";
        Shared<Counter>().value = 7;
        b.runtime().Frame(0.5f);
    }
    a.runtime().Frame(0.1f);
    EXPECT_EQ(&Context::Current(), &a);
    EXPECT_EQ(a.Get<Counter>().value, 1);
    EXPECT_EQ(b.Get<Counter>().value, 7);
    EXPECT_EQ(b.clocks.frameCount, 1u);
    EXPECT_EQ(a.clocks.frameCount, 1u);
    EXPECT_NEAR(b.clocks.time, 0.333, 1e-6) << "one frame is at most 0.333 s";
    EXPECT_NEAR(a.clocks.time, 0.1, 1e-6);

    GameObject* inA = a.runtime().CreateObject("in a");
    EXPECT_EQ(&inA->context(), &a);
    EXPECT_EQ(a.runtime().Find("in a"), inA);
    EXPECT_EQ(b.runtime().Find("in a"), nullptr);
}

TEST(Context, SlotsEndAfterTheObjectsInTheReverseOrderOfTheirMaking) {
    std::vector<std::string> ends;
    g_ends = &ends;
    {
        Context context;
        context.Get<First>();
        context.Get<Second>();
        EXPECT_NE(context.Find<First>(), nullptr);
        EXPECT_EQ(context.Find<Counter>(), nullptr);
    }
    EXPECT_EQ(ends, (std::vector<std::string>{"second", "first"}));
    ends.clear();
    {
        Context context;
        context.Get<NeedsFirst>();  // makes First inside its own making
        context.Get<Second>();
    }
    g_ends = nullptr;
    EXPECT_EQ(ends, (std::vector<std::string>{"second", "needs first", "first"}));
    EXPECT_FALSE(Context::HasCurrent()) << "an ended context is no longer current";
}
