// Each game context has its own input: what one game's player does is never seen by another,
// and a new game starts with the pointer up.
#include <gtest/gtest.h>

#include "engine/core/Context.h"
#include "engine/input/Input.h"

using namespace Engine;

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
