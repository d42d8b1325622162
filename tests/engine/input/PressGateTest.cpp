#include "engine/input/PressGate.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Engine::PressGate;
using Route = PressGate::Route;

struct Step {
    enum Kind { Down, Move, Up, Key, Drawn } kind;
    bool overlay;
    Route expected;
};

struct GateCase {
    const char* name;
    std::vector<Step> steps;
};

class PressGateTest : public ::testing::TestWithParam<GateCase> {};

TEST_P(PressGateTest, RoutesEachEvent) {
    PressGate gate;
    int i = 0;
    for (const Step& s : GetParam().steps) {
        Route got = Route::Game;
        switch (s.kind) {
            case Step::Drawn: gate.SetGameDrawn(); ++i; continue;
            case Step::Down: got = gate.PointerDown(s.overlay); break;
            case Step::Move: got = gate.PointerMove(s.overlay); break;
            case Step::Up: got = gate.PointerUp(s.overlay); break;
            case Step::Key: got = gate.Key(s.overlay); break;
        }
        EXPECT_EQ(static_cast<int>(got), static_cast<int>(s.expected)) << "step " << i;
        ++i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PressGateTest,
    ::testing::Values(
        // The press closes the ad; its release must not land on the settings gear below.
        GateCase{"CloseAdPressEndsOnTheAd",
                 {{Step::Drawn, false, Route::Game}, {Step::Down, true, Route::Overlay}, {Step::Move, false, Route::Drop},
                  {Step::Up, false, Route::Drop}, {Step::Down, false, Route::Game}, {Step::Up, false, Route::Game}}},
        // Escape during an ad is not played after it.
        GateCase{"KeysDuringAnAdAreDropped",
                 {{Step::Drawn, false, Route::Game}, {Step::Key, true, Route::Drop}, {Step::Key, false, Route::Game}}},
        // A click on the black window before the first game frame, and its release, go nowhere.
        GateCase{"PressesBeforeTheFirstFrameAreDropped",
                 {{Step::Down, false, Route::Drop}, {Step::Drawn, false, Route::Game}, {Step::Up, false, Route::Drop},
                  {Step::Down, false, Route::Game}, {Step::Up, false, Route::Game}}},
        // A drag that began on the game ends on the game even if an ad opens meanwhile.
        GateCase{"AGamePressEndsOnTheGame",
                 {{Step::Drawn, false, Route::Game}, {Step::Down, false, Route::Game}, {Step::Move, true, Route::Game},
                  {Step::Up, true, Route::Game}, {Step::Move, true, Route::Drop}}}),
    [](const ::testing::TestParamInfo<GateCase>& p) { return std::string(p.param.name); });

}  // namespace
