/*
 * Checks what ends a tween early, what that does to its value and whether completion fires. The
 * tests start tweens, step some frames, then stop, pause, destroy or rescale time, and step on
 * well past the planned end so that a late callback or write would show. They also cover StopAll
 * by target, callbacks that throw, reuse of pooled tweens, and handles whose tween or system is
 * gone.
 */
#include "TweenFixture.h"

using namespace Engine;
using TweenTesting::TweenTest;

namespace {

TEST_F(TweenTest, StopLeavesTheValueAndSkipsCompletion) {
    Transform* t = Object()->transform();
    int completions = 0;
    TweenHandle h = Tweens::MoveX(t, 1, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Frames(30);
    h.Stop();
    Frames(60);
    // Linear motion was half done at the stop, and the 60 frames after it change nothing.
    EXPECT_NEAR(t->position().x, 0.5f, 1e-4f);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(h.IsActive());
    h.Stop(true);  // an ended tween stays ended
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, StopWithCompletionJumpsToTheEndOnce) {
    Transform* t = Object()->transform();
    int completions = 0;
    TweenHandle h = Tweens::Scale(t, 3.0f, 1).SetDelay(2).OnComplete([&] { ++completions; });
    Frames(10);  // still in its delay
    // Completion also works from inside the delay, before the tween has moved anything: the value
    // jumps to 3 and the callback runs within this call.
    h.Stop(true);
    EXPECT_FLOAT_EQ(t->localScale.y, 3);
    EXPECT_EQ(completions, 1);
    // Delay and duration together take 180 frames, so a tween still scheduled would complete a
    // second time in this stretch.
    Frames(200);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, StopAllStopsWhatIsOnTheTargetOnly) {
    GameObject* o = Object("o");
    Transform* other = Object("other")->transform();
    int completions = 0;
    Tweens::MoveX(o->transform(), 1, 1).OnComplete([&] { ++completions; });
    Tweens::Scale(o->transform(), 2.0f, 1).OnComplete([&] { ++completions; });
    // A float tween has no object of its own; the link makes it belong to the GameObject, so
    // StopAll with the transform passes it over.
    Tweens::Float(0, 1, 1, [](float) {}).SetLink(o);
    // Only one of the two parts is on o, yet that is enough for StopAll to take the whole
    // sequence, which counts once and not per part.
    Tweens::Sequence().Append(Tweens::MoveY(other, 1, 1)).Append(Tweens::ScaleZ(o->transform(), 5, 1));
    TweenHandle untouched = Tweens::MoveX(other, 1, 1);
    Frames(1);

    EXPECT_EQ(Tweens::StopAll(o->transform(), true), 3);  // move, scale, the sequence
    // The sequence was given no callback, so three stopped tweens make two completions.
    EXPECT_EQ(completions, 2);
    EXPECT_FLOAT_EQ(o->transform()->position().x, 1);
    EXPECT_FLOAT_EQ(o->transform()->localScale.z, 5);  // the sequence completed
    EXPECT_EQ(Tweens::StopAll(o), 1);                   // the linked float
    EXPECT_TRUE(untouched.IsActive());
    EXPECT_EQ(tweens.RunningCount(), 1);
}

TEST_F(TweenTest, RemovingTheObjectEndsItsTweensWithoutCompletion) {
    GameObject* parent = Object("parent");
    GameObject* child = Object("child");
    child->transform()->SetParent(parent->transform());
    int completions = 0;
    float lastValue = -1;
    // The tween is on the child while the parent is destroyed, so removal has to reach down the
    // hierarchy.
    TweenHandle move = Tweens::MoveX(child->transform(), 1, 0.5f).OnComplete([&] { ++completions; });
    TweenHandle linked = Tweens::Float(0, 1, 0.5f, [&](float v) { lastValue = v; }).SetLink(parent).OnComplete([&] { ++completions; });
    TweenHandle free = Tweens::Float(0, 1, 0.5f, [](float) {});
    Frames(10);
    Destroy(parent);
    // Taken right after Destroy, so any later call of the setter would show as a difference.
    const float valueAtRemoval = lastValue;
    Frames(60);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(linked.IsActive());
    EXPECT_EQ(completions, 0);
    EXPECT_FLOAT_EQ(lastValue, valueAtRemoval);
    EXPECT_FALSE(free.IsActive());  // ran to its end
}

struct Gauge : Component {
    float value = 0;
};

TEST_F(TweenTest, TweenLinkedToAComponentEndsWithIt) {
    GameObject* o = Object();
    auto* gauge = o->AddComponent<Gauge>();
    bool completed = false;
    // The setter writes through a raw pointer to the component. The link keeps it from being
    // called once the component is gone; without it the tween would write to freed memory.
    TweenHandle h = Tweens::Float(0, 1, 0.5f, [gauge](float v) { gauge->value = v; })
                        .SetLink(gauge)
                        .OnComplete([&] { completed = true; });
    Frames(5);
    Destroy(gauge);
    EXPECT_FALSE(h.IsActive());  // at once, although the removal happens at the frame's end
    Frames(60);
    EXPECT_FALSE(completed);
    EXPECT_EQ(tweens.RunningCount(), 0);
}

TEST_F(TweenTest, StopAllAfterRemovalsIsSafe) {
    GameObject* gone = Object("gone");
    GameObject* kept = Object("kept");
    // Paused, so that no advance notices the removal before the object is freed.
    Tweens::MoveX(gone->transform(), 1, 1).Pause();
    TweenSequence s = Tweens::Sequence();
    s.Append(Tweens::MoveX(gone->transform(), 2, 1)).Pause();
    TweenHandle h = Tweens::MoveX(kept->transform(), 1, 1);
    Frames(1);
    Destroy(gone);
    Frames(1);  // freed at the end of this frame
    // The two paused tweens still refer to an object that has been freed, so the search must not
    // read through their targets. The tween is on the transform, but passing the GameObject finds
    // it as well.
    EXPECT_EQ(Tweens::StopAll(kept), 1);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, SequenceGoesOnWhenOnePartsObjectIsRemoved) {
    GameObject* doomed = Object("doomed");
    Transform* kept = Object("kept")->transform();
    bool completed = false;
    Tweens::Sequence()
        .Append(Tweens::MoveX(doomed->transform(), 1, 0.25f))
        .Join(Tweens::MoveX(kept, 1, 0.5f))
        .OnComplete([&] { completed = true; });
    Frames(5);
    Destroy(doomed);
    // With the 5 frames before, 35 frames pass, more than the 30 the sequence lasts. The joined
    // part must still arrive and the sequence complete, although the part it was joined to lost
    // its object.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(kept->position().x, 1);
    EXPECT_TRUE(completed);
}

TEST_F(TweenTest, ZeroTimeScaleFreezesScaledTweensOnly) {
    Transform* scaled = Object("scaled")->transform();
    Transform* unscaled = Object("unscaled")->transform();
    Tweens::MoveX(scaled, 1, 1).SetEase(Ease::Linear);
    Tweens::MoveX(unscaled, 1, 1).SetEase(Ease::Linear).SetUnscaled();
    Frames(15);
    Time::SetTimeScale(0);
    Frames(30);
    // The first 15 frames bring both to 0.25. The 30 frozen frames add nothing to the scaled tween
    // and 0.5 to the unscaled one.
    EXPECT_NEAR(scaled->position().x, 0.25f, 1e-4f);
    EXPECT_NEAR(unscaled->position().x, 0.75f, 1e-4f);
    Time::SetTimeScale(0.5f);
    Frames(30);
    // Thirty frames at half speed count as 15, taking the scaled tween from 0.25 to 0.5, while the
    // unscaled one reaches 1 and stays there.
    EXPECT_NEAR(scaled->position().x, 0.5f, 1e-4f);
    EXPECT_NEAR(unscaled->position().x, 1, 1e-4f);
}

TEST_F(TweenTest, PausedTweenWaits) {
    Transform* t = Object()->transform();
    TweenHandle h = Tweens::MoveX(t, 1, 1).SetEase(Ease::Linear);
    Frames(15);
    h.Pause();
    // A paused tween is still active and keeps its place; only IsPlaying tells it from a running
    // one.
    EXPECT_TRUE(h.IsActive());
    EXPECT_FALSE(h.IsPlaying());
    Frames(30);
    h.Play();
    Frames(15);
    // Only the 15 + 15 playing frames count, half of the 60 it needs.
    EXPECT_NEAR(t->position().x, 0.5f, 1e-4f);
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndOthersRun) {
    Transform* t = Object()->transform();
    bool otherCompleted = false;
    Tweens::MoveX(t, 1, 0.1f).OnComplete([] { throw std::runtime_error("boom"); });
    Tweens::MoveY(t, 1, 0.1f).OnComplete([&] { otherCompleted = true; });
    Frames(6);
    // The exception is caught around the single callback, so it neither leaves Frame nor keeps the
    // other tween from completing in the same frame.
    EXPECT_TRUE(otherCompleted);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "boom");
}

TEST_F(TweenTest, PoolStopsGrowingInSteadyState) {
    Transform* t = Object()->transform();
    auto churn = [&] {
        for (int i = 0; i < 20; ++i) {
            // These last 3 frames and the loop steps 4, so each round is over before the next one
            // begins and its slots can be used again.
            Tweens::MoveX(t, static_cast<float>(i), 0.05f).OnComplete([] {});
            Tweens::Sequence().Append(Tweens::Scale(t, 2.0f, 0.05f)).AppendCallback([] {});
            Frames(4);
        }
    };
    churn();
    // The first churn may grow the pool; the 40 rounds after it have to live on what was freed.
    const size_t warm = tweens.PoolSize();
    churn();
    churn();
    EXPECT_EQ(tweens.PoolSize(), warm);
    EXPECT_LE(warm, 12u);
}

// A plain TEST, because the fixture owns a TweenSystem and the first half needs to run without
// one.
TEST(TweenWithoutSystem, FactoriesAndHandlesDoNothingSafely) {
    std::vector<std::string> warnings;
    {
        Context context;
        Runtime& runtime = context.runtime();
        auto logged = Log::MessageReceived().Connect([&](const std::string& m, const std::string&, LogLevel level) {
            if (level == LogLevel::Warning) warnings.push_back(m);
        });
        Transform* t = runtime.CreateObject("o")->transform();
        TweenHandle h = Tweens::MoveX(t, 1, 1).SetEase(Ease::Linear).OnComplete([] {});
        TweenSequence s = Tweens::Sequence();
        s.Append(h).AppendCallback([] {});
        h.Stop(true);
        runtime.Frame(1 / 60.f);
        EXPECT_FALSE(h.IsActive());
        EXPECT_FLOAT_EQ(t->position().x, 0);
        EXPECT_EQ(Tweens::StopAll(t), 0);
        EXPECT_EQ(warnings.size(), 1u);  // said once, not per call

        // A handle from a system that is gone never matches a later one's slot.
        TweenHandle old;
        {
            TweenSystem first;
            old = Tweens::MoveX(t, 1, 1);
            EXPECT_TRUE(old.IsActive());
        }
        TweenSystem second;
        TweenHandle fresh = Tweens::MoveX(t, 1, 1);
        EXPECT_TRUE(fresh.IsActive());
        EXPECT_FALSE(old.IsActive());
        // Both handles name the first tween of their system, so a slot number alone could match.
        // Stopping through the old one must leave the new tween running.
        old.Stop();
        EXPECT_TRUE(fresh.IsActive());
    }
}

}  // namespace
