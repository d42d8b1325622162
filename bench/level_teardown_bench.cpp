// Ending a level with 1,000 event connections against ending one with 100: every object of the
// level holds ten connections to the game's events, as the pucks do, and the level's end removes
// them all. Disconnecting costs the same whatever the number of subscribers, so ten times the
// connections may cost at most ten times as much.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "Figures.h"
#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace {

// Events of a game, as a context slot.
struct LevelHub {
    Engine::Event<> started{"Bench.Started"};
    Engine::Event<int> scored{"Bench.Scored"};
    Engine::Event<float> moved{"Bench.Moved"};
    Engine::Event<> cleared{"Bench.Cleared"};
    Engine::Event<int> merged{"Bench.Merged"};
};

constexpr int CONNECTIONS_PER_OBJECT = 10;

class Listener : public Engine::Component {
public:
    void OnEnable() override {
        LevelHub& hub = context().Get<LevelHub>();
        for (int i = 0; i < CONNECTIONS_PER_OBJECT / 5; ++i) {
            _connections += hub.started.Connect([this] { ++_heard; });
            _connections += hub.scored.Connect([this](int) { ++_heard; });
            _connections += hub.moved.Connect([this](float) { ++_heard; });
            _connections += hub.cleared.Connect([this] { ++_heard; });
            _connections += hub.merged.Connect([this](int) { ++_heard; });
        }
    }
    void OnDisable() override { _connections.Clear(); }

private:
    Engine::Connections _connections;
    int _heard = 0;
};

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// Seconds to end one level of `connections` connections (best of several levels).
double EndLevel(int connections) {
    double best = 1e9;
    for (int level = 0; level < 15; ++level) {
        Engine::Context context;
        Engine::Runtime& runtime = context.runtime();
        for (int i = 0; i < connections / CONNECTIONS_PER_OBJECT; ++i)
            runtime.CreateObject("Listener")->AddComponent<Listener>();
        runtime.Frame(1.0f / 60);
        if (context.Get<LevelHub>().scored.SubscriberCount() * 5 != static_cast<size_t>(connections)) {
            std::printf("the level does not hold %d connections\n", connections);
            return -1;
        }
        const double t0 = Now();
        runtime.RemoveAllObjects();
        best = std::min(best, Now() - t0);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    Engine::Log::SetEchoToStderr(false);
    // `--profile N` ends levels of N connections only, for a profiler's view.
    if (argc > 2 && std::string(argv[1]) == "--profile") return EndLevel(std::stoi(argv[2])) < 0;
    constexpr int RUNS = 5;
    std::vector<double> small, large, ratio;
    for (int run = 0; run < RUNS; ++run) {
        const double s = EndLevel(100), l = EndLevel(1000);
        if (s < 0 || l < 0) return 1;
        small.push_back(s * 1e6);
        large.push_back(l * 1e6);
        ratio.push_back(l / s);
    }
    std::printf("ending a level (every object removed); %d runs, each the best of 15 levels\n", RUNS);
    Bench::Print("100 connections, us", Bench::SpreadOf(small), "%.1f");
    Bench::Print("1,000 connections, us", Bench::SpreadOf(large), "%.1f");
    const Bench::Spread r = Bench::SpreadOf(ratio);
    Bench::Print("1,000 connections / 100 connections", r, "%.2f", "<= 10", r.median <= 10.0);
    return r.median <= 10.0 ? 0 : 1;
}
