#pragma once
// Sets up one level: makes sure a layout index is stored, builds the layout it selects (or the
// file given on the command line), and counts the moves and granted field clears of the level
// being played.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Context.h"
#include "services/analytics/LevelPlayData.h"

// Per game: the counts of the level being played, and whether the run's `--level` has picked
// its first level yet.
struct LevelRun {
    Services::Analytics::Data::LevelPlayData playData;
    bool commandLineLevelApplied = false;
};

class LevelManager : public Engine::Component {
public:
    using LevelPlayData = Services::Analytics::Data::LevelPlayData;

    // Layout files in layout order, relative to the assets folder; empty: the 33 files
    // "layouts/layout_01.json" ... "layouts/layout_33.json".
    std::vector<std::string> levels;

    // The current game's counts; a component passes its context().
    static const LevelPlayData& CurrentLevelPlayData(Engine::Context& context) { return context.Get<LevelRun>().playData; }
    static const LevelPlayData& CurrentLevelPlayData() { return CurrentLevelPlayData(Engine::Context::Current()); }
    static void RegisterMove(Engine::Context& context) { ++context.Get<LevelRun>().playData.moveCount; }
    static void RegisterMove() { RegisterMove(Engine::Context::Current()); }
    static void RegisterBoosterUse(Engine::Context& context) { ++context.Get<LevelRun>().playData.usedBoosterCount; }
    static void RegisterBoosterUse() { RegisterBoosterUse(Engine::Context::Current()); }

    // The file of layout `index` (1..33) among `files` (or the default list); empty if none.
    static std::string LayoutFile(int index, const std::vector<std::string>& files = {});
    // A stored layout index mapped into 1..33 as the shown level number cycles (34 plays 1);
    // 0, the absent key, is 1.
    static int CycleIndex(int stored);
    // Builds a layout file into the scene; logs every error and builds nothing on a bad file.
    static bool BuildLayout(const std::string& path);

    void Awake() override;
    void Start() override;
};
