// Two games in one process, their frames interleaved on one thread, each play exactly as they
// do alone: nothing of one game (objects, clocks, generator, preferences, events, services, kit,
// templates) is reachable from the other, and a third that ends beside them takes nothing of theirs.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "StoredInstallation.h"
#include "TempFolder.h"
#include "app/GameSession.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/CommandLine.h"
#include "engine/core/ComponentRegistry.h"

namespace {

constexpr int FRAMES = 40000;  // up to 11 min of game: five levels, interstitials between them
constexpr float FRAME = 1.0f / 60.0f;
constexpr int FRAMES_OF_THE_ENDED_GAME = 3000;  // into the first level of the others

class TwoGames : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::CommandLine::Clear();
        Engine::CommandLine::Set("headless", "1");
        Engine::CommandLine::Set("bot", "1");
        Engine::CommandLine::Set("bot-skill", "loose");  // its aim draws from the game's generator
        Engine::CommandLine::Set("levels", "5");
    }
    void TearDown() override { Engine::CommandLine::Clear(); }

    // A headless game with the bot, on a fresh installation of its own.
    std::unique_ptr<App::GameSession> Start(const std::string& name, uint64_t seed) {
        const std::string data = dir.File(name);
        StoreInstallation(data);
        App::SessionOptions options;
        options.dataDir = data;
        options.seed = seed;
        options.traceFile = dir.File(name + ".jsonl");
        auto game = std::make_unique<App::GameSession>(options);
        EXPECT_TRUE(game->ok());
        game->Start();
        Engine::Context::Scope scope(game->context());
        Engine::GameObject* bot = game->runtime().CreateObject("[Bot]");
        game->runtime().DontDestroyOnLoad(bot);
        EXPECT_NE(Engine::ComponentRegistry::ProcessWide().Add(*bot, "PlaytestBot"), nullptr);
        return game;
    }
    std::string Trace(const std::string& name) {
        auto text = Engine::ReadWholeFile(dir.File(name + ".jsonl"));
        EXPECT_TRUE(text) << name;
        // The bot reports its thinking in wall time, the one thing a run does not decide; and a
        // game beside another says once that the process's crash handler stays with the other
        // (a signal handler is one per process).
        std::string kept;
        size_t start = 0;
        while (text && start < text->size()) {
            size_t end = text->find('\n', start);
            if (end == std::string::npos) end = text->size();
            const std::string line = text->substr(start, end - start);
            const bool apart = line.find("of thinking on") != std::string::npos ||
                               line.find("Crash reporter: another game in this process") != std::string::npos;
            if (!apart) kept += line + "\n";
            start = end + 1;
        }
        return kept;
    }

    TempFolder dir;
};

// Empty when equal; else the first line where they part.
std::string FirstDifference(const std::string& a, const std::string& b) {
    size_t line = 1, i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) line += a[i++] == '\n';
    if (i == a.size() && i == b.size()) return "";
    const size_t from = a.rfind('\n', i) == std::string::npos ? 0 : a.rfind('\n', i) + 1;
    return "line " + std::to_string(line) + ":\n  alone: " + a.substr(from, a.find('\n', i) - from) +
           "\n  beside another: " + b.substr(from, b.find('\n', i) - from);
}

TEST_F(TwoGames, SideBySidePlayAsEachDoesAlone) {
    for (auto [name, seed] : {std::pair{"alone3", 3u}, std::pair{"alone4", 4u}}) {
        auto game = Start(name, seed);
        for (int i = 0; i < FRAMES && !game->runtime().quitRequested(); ++i) game->Frame(FRAME);
        game->End();
    }
    {
        auto a = Start("side3", 3);
        auto b = Start("side4", 4);
        // A third game ends while the two play on: what it made and ends is its own.
        auto c = Start("ended5", 5);
        for (int i = 0; i < FRAMES; ++i) {
            if (!a->runtime().quitRequested()) a->Frame(FRAME);
            if (!b->runtime().quitRequested()) b->Frame(FRAME);
            if (c && i < FRAMES_OF_THE_ENDED_GAME) c->Frame(FRAME);
            if (c && i == FRAMES_OF_THE_ENDED_GAME) c.reset();
        }
        a->End();
        b->End();
    }
    const std::string alone3 = Trace("alone3"), alone4 = Trace("alone4");
    ASSERT_GT(alone3.size(), 10000u);
    ASSERT_FALSE(FirstDifference(alone3, alone4).empty()) << "two seeds should play two different games";
    for (const std::string* game : {&alone3, &alone4}) {
        // Won or lost: which one is the seed's, and shifts with any change to how shots play.
        EXPECT_TRUE(game->find("PlaytestBot: level won (5 of 5)") != std::string::npos ||
                    game->find("PlaytestBot: level lost (5 of 5)") != std::string::npos)
            << "the bot should have played five levels";
        // The second game of the process too: its ads wait on its own clocks.
        EXPECT_NE(game->find("Interstitial dismissed"), std::string::npos) << "an interstitial should have come and gone";
    }
    EXPECT_EQ(FirstDifference(alone3, Trace("side3")), "");
    EXPECT_EQ(FirstDifference(alone4, Trace("side4")), "");
}

}  // namespace
