/*
 * Checks how a sequence lays its parts on one timeline and plays them: order, callbacks, loops in
 * both directions, refused parts, a stop from within and rounding of frame times. Tweens are
 * handed over before their first frame and are then driven by the sequence, which itself takes no
 * more parts once it has started. Results are read either as values after a counted number of
 * frames or as marks stamped with the runtime's clock.
 */
#include "TweenFixture.h"

using namespace Engine;
using TweenTesting::TweenTest;

namespace {

struct Mark {
    std::string what;
    float at;
};

TEST_F(TweenTest, SequencePartsChainFromEachOthersEnd) {
    // The size spring: four scale tweens of 0.2 s from S to 1.1 S, 0.9 S, 1.05 S and back.
    Transform* t = Object()->transform();
    bool completed = false;
    Tweens::Sequence()
        .Append(Tweens::Scale(t, 1.1f, 0.2f))
        .Append(Tweens::Scale(t, 0.9f, 0.2f))
        .Append(Tweens::Scale(t, 1.05f, 0.2f))
        .Append(Tweens::Scale(t, 1.0f, 0.2f))
        .OnComplete([&] { completed = true; });
    const float expected[] = {1.1f, 0.9f, 1.05f};
    for (float e : expected) {
        // Each part lasts 12 frames and starts from the scale the one before it left behind.
        Frames(12);
        EXPECT_NEAR(t->localScale.x, e, 1e-4f);
    }
    // This makes 47 of 48 frames, so completion one frame early would be caught.
    Frames(11);
    EXPECT_FALSE(completed);
    Frames(1);
    EXPECT_NEAR(t->localScale.x, 1, 1e-4f);
    EXPECT_TRUE(completed);
    EXPECT_EQ(tweens.RunningCount(), 0);
}

TEST_F(TweenTest, SequencePlacesAppendJoinInsertIntervalAndCallbacksOnOneTimeline) {
    Transform* a = Object("a")->transform();
    std::vector<Mark> marks;
    // Builds a callback that notes its name and the current time. It keeps the bare pointer, which
    // stays valid because only string literals are passed in.
    auto mark = [&](const char* what) { return [&marks, what] { marks.push_back({what, Time::time()}); }; };
    TweenSequence s = Tweens::Sequence();
    s.Append(Tweens::MoveX(a, 1, 0.5f).OnComplete(mark("move")))
        .Join(Tweens::ScaleX(a, 2, 0.25f).OnComplete(mark("joined scale")))
        .Insert(0.1f, Tweens::Float(0, 1, 0.1f, [](float) {}).OnComplete(mark("inserted float")))
        .AppendInterval(0.25f)
        .AppendCallback(mark("callback"))
        .InsertCallback(0, mark("start"));
    s.OnComplete(mark("sequence"));
    // The move runs from 0 to 0.5 with the scale joined at 0, the float lies at 0.1 to 0.2, and
    // the interval fills 0.5 to 0.75. Inserted parts do not shift where the next append goes.
    EXPECT_FLOAT_EQ(s.Duration(), 0.75f);
    Seconds(1);
    // The callback due at 0 runs within the first frame and so reads 1/60. At 0.75 s the appended
    // callback comes before the sequence's own completion.
    const std::vector<Mark> expected = {{"start", 1 / 60.f},  {"inserted float", 0.2f}, {"joined scale", 0.25f},
                                        {"move", 0.5f},       {"callback", 0.75f},      {"sequence", 0.75f}};
    ASSERT_EQ(marks.size(), expected.size());
    for (size_t i = 0; i < marks.size(); ++i) {
        EXPECT_EQ(marks[i].what, expected[i].what);
        EXPECT_NEAR(marks[i].at, expected[i].at, 1e-4f) << marks[i].what;
    }
}

TEST_F(TweenTest, RestartingSequenceRewindsPartsOnTheSameProperty) {
    Transform* t = Object()->transform();
    Tweens::Sequence()
        .Append(Tweens::MoveX(t, 1, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::MoveX(t, 0.5f, 0.5f).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Restart);
    Seconds(0.75f);
    // The second part is half way from 1 down to 0.5.
    EXPECT_NEAR(t->position().x, 0.75f, 1e-4f);
    Seconds(0.5f);  // 1.25 s: second cycle, a quarter into its first part
    // Half of the way from 0 to 1. Had the first part kept the 0.5 left by the cycle before as its
    // start, x would be 0.75.
    EXPECT_NEAR(t->position().x, 0.5f, 1e-4f);
    Seconds(0.75f);
    EXPECT_NEAR(t->position().x, 0.5f, 1e-4f);
}

TEST_F(TweenTest, YoyoSequencePlaysBackwards) {
    Transform* t = Object()->transform();
    Tweens::Sequence()
        .Append(Tweens::MoveX(t, 1, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::MoveY(t, 1, 0.5f).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Yoyo);
    Seconds(1.25f);  // backwards through the y part
    // One cycle lasts 1 s, so 1.25 s is position 0.75 s on the way back: y is half undone and x is
    // not yet touched.
    EXPECT_NEAR(t->position().x, 1, 1e-4f);
    EXPECT_NEAR(t->position().y, 0.5f, 1e-4f);
    Seconds(0.75f);
    EXPECT_NEAR(t->position().x, 0, 1e-4f);
    EXPECT_NEAR(t->position().y, 0, 1e-4f);
}

TEST_F(TweenTest, SequenceRefusesPartsThatCannotJoin) {
    Transform* t = Object()->transform();
    TweenHandle running = Tweens::MoveX(t, 1, 1);
    Frames(1);
    TweenSequence s = Tweens::Sequence();
    s.Append(running);                             // already started on its own
    s.Append(TweenHandle{});                       // empty handle
    s.Append(Tweens::MoveY(t, 1, 1).SetLoops(-1));  // endless: plays once
    EXPECT_EQ(problems.size(), 3u);
    // Only the MoveY part was taken, counted as a single cycle of 1 s.
    EXPECT_FLOAT_EQ(s.Duration(), 1);
    EXPECT_TRUE(running.IsActive());
    Frames(1);
    s.AppendInterval(1);  // too late: it has started
    EXPECT_EQ(problems.size(), 4u);
    EXPECT_FLOAT_EQ(s.Duration(), 1);
}

TEST_F(TweenTest, CallbackMayStopItsOwnSequence) {
    Transform* t = Object()->transform();
    TweenSequence s = Tweens::Sequence();
    int after = 0;
    // The stop happens at time 0, where the move would begin too, so nothing later on the timeline
    // may run, not even in the same frame.
    s.AppendCallback([&] { s.Stop(); }).Append(Tweens::MoveX(t, 1, 0.5f)).AppendCallback([&] { ++after; });
    Seconds(1);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(after, 0);
    EXPECT_FLOAT_EQ(t->position().x, 0);
}

}  // namespace

namespace {

TEST_F(TweenTest, PartsArriveOnTimeWhenFrameTimesSumShort) {
    // 0.02 as a float is a hair below 0.02: five frames fall short of 0.1 s by rounding alone.
    Transform* t = Object()->transform();
    int firstDoneAt = 0, frame = 0;
    Tweens::Sequence()
        .Append(Tweens::MoveX(t, 1, 0.1f).OnComplete([&] { firstDoneAt = frame; }))
        .Append(Tweens::MoveX(t, 2, 0.1f));
    // The callback reads the loop counter, so 5 means the part ended during the fifth step. The
    // end of a part therefore needs some tolerance, or it would slip to the sixth frame.
    for (frame = 1; frame <= 5; ++frame) runtime.Frame(0.02f);
    EXPECT_EQ(firstDoneAt, 5);
    EXPECT_FLOAT_EQ(t->position().x, 1);
}

}  // namespace
