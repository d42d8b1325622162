// Each game context has its own input: what one game's player does is never seen by another,
// a new game starts with the pointer up, and what is given before a frame is seen in that
// frame only.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Context.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

using namespace Engine;

namespace {
class PressWatcher : public Component {
public:
    std::vector<bool> keyDown, pointerDown, pointerHeld;
    void Update() override {
        keyDown.push_back(Input::GetKeyDown("space"));
        pointerDown.push_back(Input::GetPointerDown());
        pointerHeld.push_back(Input::GetPointer());
    }
};
}  // namespace

TEST(Input, APressIsSeenInTheNextFrameOnlyAndOnlyItsGameEndsItsFrame) {
    Context first, second;
    auto* watcher = first.runtime().CreateObject("watcher")->AddComponent<PressWatcher>();
    Input::PressKey("space");
    Input::PointerDown({1, 1});
    {
        // The other game's frames end its own input, not this one's.
        Context::Scope scope(second);
        Input::PressButton("restart");
        second.runtime().Frame(0.02f);
        EXPECT_FALSE(Input::WasButtonPressed("restart"));
    }
    EXPECT_TRUE(Input::GetKeyDown("space"));
    first.runtime().Frame(0.02f);
    first.runtime().Frame(0.02f);
    EXPECT_EQ(watcher->keyDown, (std::vector<bool>{true, false}));
    EXPECT_EQ(watcher->pointerDown, (std::vector<bool>{true, false}));
    EXPECT_EQ(watcher->pointerHeld, (std::vector<bool>{true, true}));
}

TEST(Input, EachGameSeesOnlyItsOwnPointerAndKeys) {
    Context first;
    Input::PointerDown({1, 2});
    Input::PressKey("space");
    Context second;
    {
        Context::Scope scope(second);
        EXPECT_FALSE(Input::GetPointer());
        EXPECT_FALSE(Input::GetKeyDown("space"));
        Input::PressButton("restart");
        Input::PointerUp({3, 4});
        EXPECT_EQ(Input::PointerPosition(), (Vector2{3, 4}));
    }
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_FALSE(Input::GetPointerUp());
    EXPECT_EQ(Input::PointerPosition(), (Vector2{1, 2}));
    EXPECT_TRUE(Input::GetKeyDown("space"));
    EXPECT_FALSE(Input::WasButtonPressed("restart"));
}

TEST(Input, ANewGameStartsWithThePointerUpWhereverTheLastOneLeftIt) {
    {
        Context ended;
        Input::PointerDown({5, 5});
    }
    Context fresh;
    EXPECT_FALSE(Input::GetPointer());
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_EQ(Input::PointerPosition(), (Vector2{0, 0}));
}
