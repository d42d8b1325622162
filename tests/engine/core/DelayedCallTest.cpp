// Delayed calls are named by the id Invoke returns: the order due calls run in, what a cancel
// by id does, and the misuse of an id the component was never given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Misuse.h"
#include "engine/core/Runtime.h"

using namespace Engine;

namespace {

// About 0.0167 s, so a 0.05 s delay falls due on the third frame or, by rounding, the fourth;
// several loops below run four frames for that reason.
constexpr float FRAME = 1 / 60.f;

class Probe : public Component {
public:
    std::vector<std::string> ran;
};

// Collects the misuse reports of one test instead of failing it.
class MisuseCatcher {
public:
    // SetMisuseHandler hands back the handler it replaces. The new one writes to reports through
    // this, so reports is declared before _previous and already exists when the handler goes in.
    MisuseCatcher() : _previous(SetMisuseHandler([this](const std::string& m) { reports.push_back(m); })) {}
    // Without this the handler would stay installed and point at a dead object.
    ~MisuseCatcher() { SetMisuseHandler(std::move(_previous)); }
    std::vector<std::string> reports;

private:
    MisuseHandler _previous;
};

}  // namespace

// The order follows the Invoke calls, not the components: b's first call comes before a's although
// a was made first.
TEST(DelayedCall, DueCallsRunInTheOrderTheyWereMadeAcrossComponents) {
    Context context;
    Runtime& rt = context.runtime();
    auto* a = rt.CreateObject("a")->AddComponent<Probe>();
    auto* b = rt.CreateObject("b")->AddComponent<Probe>();
    std::vector<std::string> ran;
    a->Invoke([&] { ran.push_back("a late"); }, 0.1f);
    b->Invoke([&] { ran.push_back("b1"); }, 0.05f);
    a->Invoke([&] { ran.push_back("a1"); }, 0.05f);
    b->Invoke([&] {
        ran.push_back("b2");
        // Made while the calls run: waits for the next frame even with no delay.
        b->Invoke([&] { ran.push_back("b from b2"); }, 0);
    }, 0.05f);
    // Stops at the first frame that runs anything, so the check below sees that one frame's calls
    // and nothing later.
    for (int i = 0; i < 10 && ran.empty(); ++i) rt.Frame(FRAME);
    EXPECT_EQ(ran, (std::vector<std::string>{"b1", "a1", "b2"})) << "due in the same frame";
    rt.Frame(FRAME);
    EXPECT_EQ(ran, (std::vector<std::string>{"b1", "a1", "b2", "b from b2"}));
    for (int i = 0; i < 6; ++i) rt.Frame(FRAME);
    EXPECT_EQ(ran.back(), "a late");
}

TEST(DelayedCall, CancelByIdLeavesTheOthersAndARepeatingCallStops) {
    Context context;
    Runtime& rt = context.runtime();
    auto* p = rt.CreateObject("o")->AddComponent<Probe>();
    InvokeId first = p->Invoke([p] { p->ran.push_back("first"); }, 0.05f);
    InvokeId second = p->Invoke([p] { p->ran.push_back("second"); }, 0.05f);
    InvokeId tick = p->InvokeRepeating([p] { p->ran.push_back("tick"); }, 0.05f, 0.05f);
    EXPECT_NE(first, second);
    p->CancelInvoke(first);
    EXPECT_FALSE(p->IsInvoking(first));
    EXPECT_TRUE(p->IsInvoking(second));
    // Four frames are 0.067 s: past the first tick at 0.05 s, short of the second at 0.1 s, so
    // tick appears once.
    for (int i = 0; i < 4; ++i) rt.Frame(FRAME);
    EXPECT_EQ(p->ran, (std::vector<std::string>{"second", "tick"}));
    p->CancelInvoke(tick);
    EXPECT_FALSE(p->IsInvoking());
    for (int i = 0; i < 12; ++i) rt.Frame(FRAME);
    EXPECT_EQ(p->ran.size(), 2u);
}

TEST(DelayedCall, CancellingACallThatRanOrWasCancelledIsNoMisuse) {
    MisuseCatcher misuse;
    Context context;
    Runtime& rt = context.runtime();
    auto* p = rt.CreateObject("o")->AddComponent<Probe>();
    InvokeId ran = p->Invoke([p] { p->ran.push_back("ran"); }, 0);
    InvokeId cancelled = p->Invoke([p] { p->ran.push_back("cancelled"); }, 1);
    p->CancelInvoke(cancelled);
    rt.Frame(FRAME);
    rt.Frame(FRAME);
    p->CancelInvoke(ran);
    p->CancelInvoke(cancelled);
    p->CancelInvoke(InvokeId{});  // a member not yet set
    EXPECT_FALSE(p->IsInvoking(ran));
    EXPECT_EQ(p->ran, std::vector<std::string>{"ran"});
    // gtest builds the message only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(misuse.reports.empty()) << misuse.reports.front();
}

TEST(DelayedCall, AnIdTheComponentWasNeverGivenIsReportedAndCancelsNothing) {
    MisuseCatcher misuse;
    Context context;
    Runtime& rt = context.runtime();
    auto* a = rt.CreateObject("a")->AddComponent<Probe>();
    auto* b = rt.CreateObject("b")->AddComponent<Probe>();
    InvokeId ofA = a->Invoke([a] { a->ran.push_back("a"); }, 0.05f);
    b->Invoke([b] { b->ran.push_back("b"); }, 0.05f);
    // Another component's id, its neighbour and an arbitrary number. The neighbour matters: b's
    // call was made right after a's, yet its id must not be ofA.value + 1, or this loop would
    // cancel it.
    const InvokeId notGiven[] = {ofA, InvokeId{ofA.value + 1}, InvokeId{12345}};
    for (InvokeId id : notGiven) b->CancelInvoke(id);
    // Asking about a foreign id answers false and is reported as well, which makes four reports
    // with the three cancels.
    EXPECT_FALSE(b->IsInvoking(ofA));
    ASSERT_EQ(misuse.reports.size(), 4u);
    EXPECT_NE(misuse.reports[0].find("CancelInvoke: delayed call"), std::string::npos) << misuse.reports[0];
    EXPECT_NE(misuse.reports[0].find("never given"), std::string::npos) << misuse.reports[0];
    EXPECT_NE(misuse.reports[3].find("IsInvoking"), std::string::npos) << misuse.reports[3];
    for (int i = 0; i < 4; ++i) rt.Frame(FRAME);
    EXPECT_EQ(a->ran, std::vector<std::string>{"a"});
    EXPECT_EQ(b->ran, std::vector<std::string>{"b"});
}

TEST(DelayedCall, WithoutAHandlerMisuseIsAnErrorLineAndTheGameGoesOn) {
    MisuseCatcher outer;  // restores the test main's handler afterwards
    // Takes out the catcher's own handler, so the report has to go to the log.
    SetMisuseHandler(nullptr);
    std::vector<std::string> errors;
    Context context;
    Runtime& rt = context.runtime();
    Connection logged = Log::MessageReceived().Connect([&](const std::string& m, const std::string&, LogLevel level) {
        if (level == LogLevel::Error) errors.push_back(m);
    });
    auto* p = rt.CreateObject("o")->AddComponent<Probe>();
    p->CancelInvoke(InvokeId{7});
    logged.Disconnect();
    ASSERT_EQ(errors.size(), 1u);
    // rfind at position 0 is a starts-with test; the rest of the wording is left free.
    EXPECT_EQ(errors[0].rfind("Misuse: CancelInvoke: delayed call 7 was never given to this", 0), 0u) << errors[0];
}

TEST(DelayedCall, ARemovedComponentsCallsAreDroppedAndItsIdsStayQuiet) {
    MisuseCatcher misuse;
    Context context;
    Runtime& rt = context.runtime();
    auto* p = rt.CreateObject("o")->AddComponent<Probe>();
    int ran = 0;
    InvokeId id = p->Invoke([&] { ++ran; }, 0.05f);
    // This marks the component for removal; p stays valid until the next frame ends, so the calls
    // below may still use it.
    rt.Destroy(p);
    // A zero delay would be due in the next frame, so ran staying 0 shows the call was dropped,
    // and cancelling its id must raise no report.
    InvokeId late = p->Invoke([&] { ++ran; }, 0);  // removed, not yet freed
    p->CancelInvoke(late);
    p->CancelInvoke(id);
    for (int i = 0; i < 6; ++i) rt.Frame(FRAME);
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(misuse.reports.empty()) << misuse.reports.front();
}
