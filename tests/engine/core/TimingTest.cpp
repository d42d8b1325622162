/*
 * Checks when delayed calls, coroutines and fixed physics steps run as game time and real time
 * advance. No test waits on a clock: each rt.Frame call is handed the length of one frame in real
 * seconds, and the time scale decides how much game time that makes. Callbacks and coroutines
 * record what happened in a Probe, which the test reads between frames.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Runtime.h"
#include "RowName.h"

using namespace Engine;

namespace {

constexpr float FRAME = 1 / 60.f;

class Probe : public Component {
public:
    int calls = 0;
    double calledAt = -1;
    std::vector<std::string> marks;
};

// Each mark follows one finished wait, so the number of marks tells how far the routine has come.
Routine Waits(Probe* p) {
    p->marks.push_back("start");
    co_await WaitForSeconds(1.0f);
    // Records real time in rounded tenths of a second, so being a frame late does not matter: 61
    // frames are 1.017 s and still give 10.
    p->marks.push_back("game1s@" + std::to_string(static_cast<int>(std::lround(Time::unscaledTime() * 10))));
    co_await WaitForSecondsRealtime(0.5f);
    p->marks.push_back("real0.5s");
    co_await NextFrame();
    p->marks.push_back("frame");
    co_await WaitForFixedUpdate();
    p->marks.push_back("step");
    co_await WaitUntil([p] { return p->calls > 0; });
    p->marks.push_back("condition");
}

// Rounds to whole frames: 0.05 s is 3 frames and 0.1 s is 6.
void RunFor(Runtime& rt, float seconds) {
    int frames = static_cast<int>(std::lround(seconds / FRAME));
    for (int i = 0; i < frames; ++i) rt.Frame(FRAME);
}

}  // namespace

struct InvokeCase {
    float timeScale;
    float realSeconds;
    bool expectCalled;
};

class InvokeUnderTimeScale : public ::testing::TestWithParam<InvokeCase> {};

TEST_P(InvokeUnderTimeScale, RunsOnGameTime) {
    const InvokeCase c = GetParam();
    Context context;
    Runtime& rt = context.runtime();
    auto* p = rt.CreateObject("o")->AddComponent<Probe>();
    Time::SetTimeScale(c.timeScale);
    InvokeId fire = p->Invoke([p] { ++p->calls; p->calledAt = Time::unscaledTime(); }, 1.0f);
    // Stops just short of the due time, then steps just past it. At scale 0.2, 4.95 real seconds
    // are 0.99 game seconds and the next 0.1 brings 1.01. At scale 0 game time stands still, so
    // the call stays pending.
    RunFor(rt, c.realSeconds - 0.05f);
    EXPECT_EQ(p->calls, 0);
    RunFor(rt, 0.1f);
    EXPECT_EQ(p->calls, c.expectCalled ? 1 : 0);
    EXPECT_EQ(p->IsInvoking(fire), !c.expectCalled);
}

INSTANTIATE_TEST_SUITE_P(Scales, InvokeUnderTimeScale,
                         ::testing::Values(InvokeCase{1.0f, 1.0f, true}, InvokeCase{0.2f, 5.0f, true},
                                           InvokeCase{0.0f, 5.0f, false}),
                         [](const auto& row) { return "scale_" + RowName(row.param.timeScale); });

TEST(Invoke, ZeroDelayRunsNextFrameAndDisabledStillRuns) {
    Context context;
    Runtime& rt = context.runtime();
    auto* p = rt.CreateObject("o")->AddComponent<Probe>();
    rt.Frame(FRAME);
    p->Invoke([p] { ++p->calls; }, 0.0f);
    p->SetEnabled(false);
    // Even with no delay, the call does not run inside Invoke itself.
    EXPECT_EQ(p->calls, 0);
    rt.Frame(FRAME);
    EXPECT_EQ(p->calls, 1);
}

TEST(Invoke, CancelAndRemovalDropTheCall) {
    Context context;
    Runtime& rt = context.runtime();
    auto* a = rt.CreateObject("a")->AddComponent<Probe>();
    auto* b = rt.CreateObject("b")->AddComponent<Probe>();
    InvokeId x = a->Invoke([a] { ++a->calls; }, 0.1f);
    // Adding 10 instead of 1 shows which calls ran: 10 means only this one, 11 would mean the
    // cancelled one ran too.
    a->Invoke([a] { a->calls += 10; }, 0.1f);
    b->Invoke([b] { ++b->calls; }, 0.1f);
    a->CancelInvoke(x);
    rt.Destroy(b->gameObject());
    RunFor(rt, 0.5f);
    EXPECT_EQ(a->calls, 10);
}

TEST(Invoke, RepeatingKeepsItsPeriod) {
    Context context;
    Runtime& rt = context.runtime();
    auto* p = rt.CreateObject("o")->AddComponent<Probe>();
    p->InvokeRepeating([p] { ++p->calls; }, 0.05f, 0.05f);
    RunFor(rt, 1.0f);
    // One second holds 20 periods of 0.05 s; the tolerance allows for the last one falling on the
    // edge of the run.
    EXPECT_NEAR(p->calls, 20, 1);
}

TEST(Routine, WaitsOfEveryKind) {
    Context context;
    Runtime& rt = context.runtime();
    auto* p = rt.CreateObject("o")->AddComponent<Probe>();
    p->StartCoroutine(Waits(p));
    EXPECT_EQ(p->marks, std::vector<std::string>{"start"}) << "runs to its first wait when started";
    RunFor(rt, 1.0f);
    ASSERT_EQ(p->marks.size(), 2u);
    EXPECT_EQ(p->marks[1], "game1s@10");
    Time::SetTimeScale(0);  // real-time and frame waits go on; physics steps stop
    // 33 frames: 30 cover the half second, and the rest leave room for the one-frame wait after
    // it.
    RunFor(rt, 0.55f);
    EXPECT_EQ(p->marks.size(), 4u) << "real0.5s and frame";
    RunFor(rt, 0.5f);
    EXPECT_EQ(p->marks.size(), 4u) << "no physics step at time scale 0";
    Time::SetTimeScale(1);
    // Three frames make 0.05 s, longer than one 0.02 s physics step. The routine then stops at its
    // condition, because calls is still 0.
    RunFor(rt, 0.05f);
    EXPECT_EQ(p->marks.size(), 5u);
    p->calls = 1;
    rt.Frame(FRAME);
    EXPECT_EQ(p->marks.back(), "condition");
}

namespace {
// Waits before it counts, so starting it adds nothing and calls equals the number of frames it was
// resumed in. It has no end of its own and runs until it is stopped or its component is removed.
Routine Counter(Probe* p) {
    for (;;) {
        co_await NextFrame();
        ++p->calls;
    }
}
}  // namespace

TEST(Routine, SurvivesDisableEndsOnRemovalAndStop) {
    Context context;
    Runtime& rt = context.runtime();
    auto* p = rt.CreateObject("o")->AddComponent<Probe>();
    auto* q = rt.CreateObject("q")->AddComponent<Probe>();
    p->StartCoroutine(Counter(p));
    RoutineId id = q->StartCoroutine(Counter(q));
    rt.Frame(FRAME);
    p->SetEnabled(false);
    rt.Frame(FRAME);
    EXPECT_EQ(p->calls, 2);
    q->StopCoroutine(id);
    auto* watcher = rt.CreateObject("w")->AddComponent<Probe>();
    watcher->StartCoroutine(Counter(watcher));
    // The watcher started while p's routine was still running, so removing p must not make it miss
    // either of the next two frames.
    rt.Destroy(p->gameObject());
    rt.Frame(FRAME);
    rt.Frame(FRAME);
    EXPECT_EQ(q->calls, 2) << "stopped";
    EXPECT_EQ(watcher->calls, 2) << "other routines go on after a removal";
}

TEST(FrameOrder, FixedStepsFollowScaledTimeWithTheCap) {
    Context context;
    Runtime& rt = context.runtime();
    rt.Frame(0.1f);
    // 0.1 s gives 5 steps, so a step is 0.02 s.
    EXPECT_EQ(Time::fixedStepCount(), 5u);
    rt.Frame(1.0f);  // capped at 0.333 s
    // Game time is now 0.433 s, which holds 21 whole steps; the 0.013 s left over carries into the
    // next frame.
    EXPECT_EQ(Time::fixedStepCount(), 5u + 16u);
    Time::SetTimeScale(0.5f);
    rt.Frame(0.04f);
    // Half of 0.04 s brings game time to 0.453 s, enough for one more step.
    EXPECT_EQ(Time::fixedStepCount(), 22u);
    EXPECT_NEAR(Time::time(), 0.1f + 0.333f + 0.02f, 1e-5);
    // The cap does not touch real time: 0.1 + 1.0 + 0.04.
    EXPECT_NEAR(Time::unscaledTime(), 1.14f, 1e-5);
}
