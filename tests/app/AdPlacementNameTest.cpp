#include <gtest/gtest.h>

#include "app/AdPlacementName.h"
#include "engine/core/Context.h"

// The ad stand-in names what an ad is for in words, never as the raw placement id.
TEST(AdPlacementName, ReadsThePlacementIdAsWords) {
    Engine::Context context;
    const std::pair<const char*, const char*> cases[] = {
        {"ad_interstitial_level_complete", "Level complete"},
        {"ad_rewarded_clear_field", "Clear field"},
        {"ad_banner__main-menu_", "Main menu"},
        {"bonus", "Bonus"},
        {"", ""},
    };
    for (const auto& [id, words] : cases) EXPECT_EQ(App::AdPlacementName(id), words) << id;
}
