// Two games in one process, their frames interleaved on one thread, each play exactly as they
// do alone: nothing of one game (objects, clocks, generator, preferences, events, services, kit,
// templates, run options) is reachable from the other, and a third that ends beside them takes
// nothing of theirs.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "StoredInstallation.h"
#include "TempFolder.h"
#include "app/GameSession.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenSystem.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Prefs.h"
#include "engine/core/RunOptions.h"
#include "game/hubs/Keys.h"
#include "kit/VelmoraLanguages.h"
#include "kit/VelmoraLocalization.h"

namespace {

constexpr int FRAMES = 40000;  // up to 11 min of game: five levels, interstitials between them
constexpr float FRAME = 1.0f / 60.0f;
constexpr int FRAMES_OF_THE_ENDED_GAME = 3000;  // into the first level of the others

class TwoGames : public ::testing::Test {
protected:
    // As `puckmerge sim --bot --bot-skill loose --levels 5` starts a game.
    static Engine::RunOptions BotRun() {
        Engine::RunOptions run;
        run.Set("headless", "1");
        run.Set("bot", "1");
        run.Set("bot-skill", "loose");  // its aim draws from the game's generator
        run.Set("levels", "5");
        return run;
    }

    // A headless game with the bot, on a fresh installation of its own.
    std::unique_ptr<App::GameSession> Start(const std::string& name, uint64_t seed, const Engine::RunOptions& run = BotRun()) {
        const std::string data = dir.File(name);
        StoreInstallation(data);
        App::SessionOptions options;
        options.dataDir = data;
        options.seed = seed;
        options.traceFile = dir.File(name + ".jsonl");
        options.run = run;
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
        // Each game's world and tweens are its context's; after c ends, those of a and b still run.
        Engine::PhysicsWorld* worlds[] = {Engine::PhysicsWorld::In(a->context()), Engine::PhysicsWorld::In(b->context())};
        Engine::TweenSystem* tweens[] = {a->context().Find<Engine::TweenSystem>(), b->context().Find<Engine::TweenSystem>()};
        ASSERT_TRUE(worlds[0] && worlds[1] && tweens[0] && tweens[1]);
        ASSERT_NE(worlds[0], worlds[1]);
        ASSERT_NE(tweens[0], tweens[1]);
        int mostBodiesAfter[2] = {0, 0}, mostTweensAfter[2] = {0, 0};
        for (int i = 0; i < FRAMES; ++i) {
            if (!a->runtime().quitRequested()) a->Frame(FRAME);
            if (!b->runtime().quitRequested()) b->Frame(FRAME);
            if (c && i < FRAMES_OF_THE_ENDED_GAME) c->Frame(FRAME);
            if (c && i == FRAMES_OF_THE_ENDED_GAME) c.reset();
            if (c) continue;
            for (int g = 0; g < 2; ++g) {
                if (worlds[g]->bodyCount() > mostBodiesAfter[g]) mostBodiesAfter[g] = worlds[g]->bodyCount();
                if (tweens[g]->RunningCount() > mostTweensAfter[g]) mostTweensAfter[g] = tweens[g]->RunningCount();
            }
        }
        for (int g = 0; g < 2; ++g) {
            EXPECT_EQ(Engine::PhysicsWorld::In((g ? b : a)->context()), worlds[g]);
            EXPECT_GT(mostBodiesAfter[g], 0) << "game " << g << ": its world held pucks after the other ended";
            EXPECT_GT(mostTweensAfter[g], 0) << "game " << g << ": its tweens ran after the other ended";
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

// Games started with different options in one process: each plays the level and the language
// of its own command line, and exactly as it does alone.
TEST_F(TwoGames, EachPlaysByItsOwnRunOptions) {
    struct Game {
        const char* name;
        uint64_t seed;
        const char* level;
        const char* language;
        VelmoraLanguages expected;
    };
    const Game games[] = {{"german", 3, "5", "German", VelmoraLanguages::German},
                          {"french", 4, "12", "fr_FR", VelmoraLanguages::French}};
    auto run = [](const Game& g) {
        Engine::RunOptions options = BotRun();
        options.Set("level", g.level);
        options.Set("language", g.language);
        options.Set("levels", "1");
        return options;
    };
    constexpr int FIRST_LEVEL_FRAMES = 120;  // the first level is on the field
    constexpr int FEW_FRAMES = 4000;
    auto expectOwn = [](App::GameSession& session, const Game& g) {
        Engine::Context::Scope scope(session.context());
        EXPECT_EQ(Engine::Prefs::GetInt(Keys::Level), std::stoi(g.level)) << g.name;
        EXPECT_EQ(LanguageName(VelmoraSpace::VelmoraLocalization::Current().currentLanguage), LanguageName(g.expected)) << g.name;
    };
    auto frame = [](App::GameSession& session) {
        if (!session.runtime().quitRequested()) session.Frame(FRAME);
    };
    for (const Game& g : games) {
        auto game = Start(std::string(g.name) + "_alone", g.seed, run(g));
        for (int i = 0; i < FEW_FRAMES; ++i) {
            frame(*game);
            if (i == FIRST_LEVEL_FRAMES) expectOwn(*game, g);
        }
        game->End();
    }
    {
        auto a = Start(std::string(games[0].name) + "_side", games[0].seed, run(games[0]));
        auto b = Start(std::string(games[1].name) + "_side", games[1].seed, run(games[1]));
        for (int i = 0; i < FEW_FRAMES; ++i) {
            frame(*a);
            frame(*b);
            if (i == FIRST_LEVEL_FRAMES) {
                expectOwn(*a, games[0]);
                expectOwn(*b, games[1]);
            }
        }
        a->End();
        b->End();
    }
    for (const Game& g : games) {
        const std::string alone = Trace(std::string(g.name) + "_alone");
        ASSERT_GT(alone.size(), 10000u) << g.name;
        EXPECT_NE(alone.find("PlaytestBot: level "), std::string::npos) << g.name << " should have played its level out";
        EXPECT_EQ(FirstDifference(alone, Trace(std::string(g.name) + "_side")), "") << g.name;
    }
}

}  // namespace
