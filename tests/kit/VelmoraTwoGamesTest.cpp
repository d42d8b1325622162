// Two games side by side in one process each have a kit of their own: their own settings file,
// device identity, start and record of native calls; one that ends leaves the other running.
#include "KitTestSupport.h"
#include "TempFolder.h"

using namespace KitTest;

namespace {

// One game with its own context and data folder. Velmora::Current answers for the context whose
// Scope is open, so a test reaches this game's kit through In.
struct Game {
    Engine::Context context;
    std::unique_ptr<TempFolder> folder;

    // The scope opens first, then the folder is made, then Init runs, since Init reads and writes
    // settings in that folder.
    Game() {
        Engine::Context::Scope scope(context);
        folder = std::make_unique<TempFolder>();
        VelmoraConfig::Init();
    }
    // The folder is released by hand while the scope is open; left to member destruction, it would
    // go after the scope had closed.
    ~Game() {
        Engine::Context::Scope scope(context);
        folder.reset();
    }
    // Runs f with this game's context in force. The plain auto return type hands back a copy, even
    // where f yields a reference.
    template <class F>
    auto In(F&& f) {
        Engine::Context::Scope scope(context);
        return f();
    }
    void Frame() {
        In([this] { context.runtime().Frame(1.0f / 60.0f); });
    }
    // Reads the record through this game's own path and needs no scope. A line that does not parse
    // becomes a discarded value instead of an exception, fails is_object and is skipped.
    std::vector<nlohmann::json> Events(const std::string& name) const {
        std::vector<nlohmann::json> out;
        std::ifstream in(folder->File(Platform::NativeKit::VelmoraJava::EVENTS_FILE));
        for (std::string line; std::getline(in, line);) {
            auto call = nlohmann::json::parse(line, nullptr, false);
            if (call.is_object() && call["call"] == "SendEvent" && call["args"][0] == name) out.push_back(call["args"]);
        }
        return out;
    }
};

}  // namespace

TEST(VelmoraTwoGames, EachGameHasAKitOfItsOwn) {
    // Values set in the surrounding environment could change how the games start.
    for (const char* v : {"PUCKMERGE_CONFIG_HOST", "PUCKMERGE_GAME_ID", "PUCKMERGE_APP_TOKEN"}) unsetenv(v);
    // Held by pointer so that it can be destroyed midway while the second game lives on.
    auto first = std::make_unique<Game>();
    Game second;
    auto started = [](Game& g) { return g.In([] { return Velmora::Current().initialized; }); };
    // Steps both games in turn for at most 100 frames; if one has not started by then, the
    // assertions below say which.
    for (int i = 0; i < 100 && !(started(*first) && started(second)); ++i) {
        first->Frame();
        second.Frame();
    }
    ASSERT_TRUE(started(*first));
    ASSERT_TRUE(started(second));

    const std::string firstId = first->In([] { return Velmora::Current().deviceId; });
    const std::string secondId = second.In([] { return Velmora::Current().deviceId; });
    EXPECT_NE(firstId, secondId);
    EXPECT_NE(Engine::ReadWholeFile(first->folder->File(Velmora::SETTINGS_FILE)).value_or("").find(firstId),
              std::string::npos);
    EXPECT_NE(Engine::ReadWholeFile(second.folder->File(Velmora::SETTINGS_FILE)).value_or("").find(secondId),
              std::string::npos);
    ASSERT_EQ(first->Events("app_start").size(), 1u);
    ASSERT_EQ(second.Events("app_start").size(), 1u);
    // Slot 6 carries the device identifier, so each record must name its own game.
    EXPECT_EQ(first->Events("app_start")[0][6], firstId);
    EXPECT_EQ(second.Events("app_start")[0][6], secondId);

    first->In([] { Velmora::LevelStart(4); });
    EXPECT_TRUE(first->In([] { return Velmora::Current().levelStarted; }));
    EXPECT_FALSE(second.In([] { return Velmora::Current().levelStarted; }));

    // Ends the first game with a level running; the second must still accept and record a level
    // start of its own.
    first.reset();
    second.In([] { Velmora::LevelStart(2); });
    second.Frame();
    ASSERT_EQ(second.Events("level_start").size(), 1u);
    EXPECT_EQ(second.Events("level_start")[0][1], 2);
}
