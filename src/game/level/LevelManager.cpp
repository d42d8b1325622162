/*
 * Turns the stored level index into a built layout, in two phases. Awake settles the index, from
 * the command line or from the preferences, writes it back within range and resets the play
 * counts; Start reads that index, finds its file and instantiates it. Start therefore relies on
 * Awake having run. The counts and the command-line flag sit in LevelRun in the context rather
 * than in the component, so static callers can reach them.
 */
#include "game/level/LevelManager.h"

#include <cstdio>
#include <filesystem>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/RunOptions.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "game/hubs/Keys.h"
#include "game/level/ButtonClearField.h"
#include "game/level/ClearField.h"
#include "game/level/LevelGoals.h"
#include "platform/BuildSettings.h"

REGISTER_COMPONENT(LevelManager) { type.Field("levels", &LevelManager::levels); }

// Indices count from 1, so index 7 takes `files[6]`, or "layouts/layout_07.json" when the list is
// empty. The result is an absolute path as it stands, or a relative one below the assets folder.
std::string LevelManager::LayoutFile(int index, const std::vector<std::string>& files) {
    if (index < 1) return {};
    std::string relative;
    if (!files.empty()) {
        if (static_cast<size_t>(index) > files.size()) return {};
        relative = files[static_cast<size_t>(index - 1)];
        if (relative.empty()) return {};  // a gap in the list: no layout
    } else {
        if (index > LevelGoals::LAYOUT_COUNT) return {};
        char name[40];
        std::snprintf(name, sizeof name, "layouts/layout_%02d.json", index);
        relative = name;
    }
    if (std::filesystem::path(relative).is_absolute()) return relative;
    return Platform::BuildSettings::AssetsDir() + "/" + relative;
}

// Whether a list came back decides the result, not the error texts: messages are logged in either
// case, and a layout that loaded in spite of them is still built.
bool LevelManager::BuildLayout(const std::string& path) {
    std::vector<std::string> errors;
    auto list = Engine::ObjectList::FromSceneFile(path, errors);
    for (auto& e : errors) Engine::Log::Error(e);
    if (!list) return false;
    list->Instantiate();
    return true;
}

void LevelManager::Awake() {
    // `--level L` picks the first level of the run only; continuing moves on from there.
    LevelRun& run = context().Get<LevelRun>();
    const Engine::RunOptions& options = context().Get<Engine::RunOptions>();
    if (!run.commandLineLevelApplied && options.Has("level")) {
        // Marked before parsing, so a bad value is reported once per run and not again at the next
        // level.
        run.commandLineLevelApplied = true;
        const std::string text = options.Get("level");
        // Text that is not a number, or one too large for an int, makes stoi throw; the level then
        // stays 0 and falls into the error branch below.
        int level = 0;
        try {
            level = std::stoi(text);
        } catch (const std::exception&) {
        }
        if (level >= 1 && level <= LevelGoals::LAYOUT_COUNT)
            Engine::Prefs::SetInt(Keys::Level, level);
        else
            Engine::Log::Error("--level must be a layout index from 1 to 33, not \"" + text + "\"");
    }
    const int stored = Engine::Prefs::GetInt(Keys::Level);
    if (const int index = CycleIndex(stored); index != stored) {
        // 0 is the absent key of a first run and is replaced without a warning.
        if (stored != 0)
            Engine::Log::Warning("Stored level " + std::to_string(stored) + " is outside 1 to " +
                                 std::to_string(LevelGoals::LAYOUT_COUNT) + "; playing layout " + std::to_string(index));
        Engine::Prefs::SetInt(Keys::Level, index);
    }
    run.playData = {};
}

// The remainder is taken twice so that negative values also land in range: 34 gives 33 % 33 + 1 =
// 1, while -1 gives -2, then 31, then 32. Without its own case 0 would give 33. The wider type
// keeps the subtraction from overflowing at the smallest int.
int LevelManager::CycleIndex(int stored) {
    if (stored == 0) return 1;
    const long long count = LevelGoals::LAYOUT_COUNT;
    return static_cast<int>(((static_cast<long long>(stored) - 1) % count + count) % count + 1);
}

void LevelManager::Start() {
    const int index = Engine::Prefs::GetInt(Keys::Level);
    const Engine::RunOptions& options = context().Get<Engine::RunOptions>();
    // An empty entry of the designer's list is a level without a layout on purpose.
    const bool noLayoutMeant = !options.Has("layout") && index >= 1 &&
                               static_cast<size_t>(index) <= levels.size() && levels[static_cast<size_t>(index - 1)].empty();
    if (noLayoutMeant) return;
    // A file from the command line overrides the index and is used as given, without the assets
    // folder that LayoutFile puts in front.
    const std::string file = options.Has("layout") ? options.Get("layout") : LayoutFile(index, levels);
    if (file.empty() || !BuildLayout(file)) {
        Engine::Log::Error("Level cannot be built: " +
                           (file.empty() ? "layout " + std::to_string(index) + " has no file" : "the layout " + file + " did not load"));
        // Headless runs are tests, the bot and tools: a level that cannot be played ends them.
        if (options.Headless()) context().runtime().RequestQuit(1);
        return;
    }
    // The clear button lives in the scene, the field clear in the layout it serves.
    std::vector<ButtonClearField*> buttons;
    // The lookup has to follow the build, because the ClearField arrives with the layout. Buttons
    // that already have a field keep it, and if the layout has none the others stay unset.
    context().runtime().FindObjectsOfType(buttons);
    auto* clear = context().runtime().FindObjectOfType<ClearField>();
    for (auto* b : buttons)
        if (!b->clearField) b->clearField = clear;
}
