#pragma once
// What the ad stand-in tells the player an ad is for: a placement id such as
// "ad_interstitial_level_complete" read as words ("Level complete"), or the language's own
// text when the localization has one under the id.
#include <string>

namespace App {

std::string AdPlacementName(const std::string& placementId);

}  // namespace App
