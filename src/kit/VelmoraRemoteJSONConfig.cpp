/*
 * Turns the text of a configuration document into a VelmoraRemoteJSONConfig. Parse throws when the
 * text as a whole is unusable; past that point it goes section by section, leaves defaults where a
 * value does not fit and collects a description of each problem. The prefix handed to the readers
 * gives those descriptions the full path of the member.
 */
#include "kit/VelmoraRemoteJSONConfig.h"

#include <algorithm>

#include "kit/JsonMember.h"

namespace VelmoraSpace {

namespace {

using KitJson::Problems;
using KitJson::Read;
using KitJson::Record;

LocalizationData ReadLocalization(const nlohmann::json& j, Problems& problems, const std::string& prefix) {
    LocalizationData d;
    struct Column {
        const char* name;
        std::string LocalizationData::*text;
    };
    // Pairs each document key with the member it fills. A new language needs a member in
    // LocalizationData and a row here; without the row its column is silently ignored.
    static const Column COLUMNS[] = {
        {"code", &LocalizationData::code}, {"ar", &LocalizationData::ar}, {"de", &LocalizationData::de},
        {"en", &LocalizationData::en},     {"fr", &LocalizationData::fr}, {"hi", &LocalizationData::hi},
        {"it", &LocalizationData::it},     {"jp", &LocalizationData::jp}, {"ko", &LocalizationData::ko},
        {"pt", &LocalizationData::pt},     {"ru", &LocalizationData::ru}, {"sp", &LocalizationData::sp},
        {"tr", &LocalizationData::tr},     {"zh", &LocalizationData::zh},
    };
    for (const Column& c : COLUMNS) Read(j, c.name, d.*c.text, problems, prefix);
    return d;
}

}  // namespace

VelmoraRemoteJSONConfig VelmoraRemoteJSONConfig::Parse(const std::string& text, std::vector<std::string>* problemsOut) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // The library's exceptions do not derive from std::runtime_error, which is what Parse
        // promises its callers.
        throw std::runtime_error(std::string("not JSON: ") + e.what());
    }
    if (!j.is_object()) throw std::runtime_error("the document is not a JSON object");
    Problems ignored;
    // Gives the readers a list to write to even when the caller wants none, so they need no null
    // test.
    Problems& problems = problemsOut ? *problemsOut : ignored;
    VelmoraRemoteJSONConfig c;
    // A section for which Record returns null keeps the defaults of its struct; the others are
    // still read.
    if (auto* m = Record(j, "game_config", problems)) ReadRecord(*m, c.game_config, problems, "game_config.");
    if (auto* m = Record(j, "game_settings", problems)) {
        const std::string at = "game_settings.";
        Read(*m, "facebook_id", c.game_settings.facebook_id, problems, at);
        Read(*m, "facebook_name", c.game_settings.facebook_name, problems, at);
        Read(*m, "ga_key", c.game_settings.ga_key, problems, at);
        Read(*m, "ga_secret", c.game_settings.ga_secret, problems, at);
        Read(*m, "admob_id", c.game_settings.admob_id, problems, at);
    }
    if (auto* m = Record(j, "internals", problems)) {
        const std::string at = "internals.";
        Read(*m, "gdpr_enabled", c.internals.gdpr_enabled, problems, at);
        Read(*m, "banner_enabled", c.internals.banner_enabled, problems, at);
        Read(*m, "interstitial_enabled", c.internals.interstitial_enabled, problems, at);
        Read(*m, "rewarded_enabled", c.internals.rewarded_enabled, problems, at);
    }
    if (auto* m = Record(j, "ad_config", problems)) Read(*m, "test_ads", c.ad_config.test_ads, problems, "ad_config.");
    if (auto* m = Record(j, "ad_internals", problems)) {
        const std::string at = "ad_internals.";
        Read(*m, "banner_id", c.ad_internals.banner_id, problems, at);
        Read(*m, "interstitial_id", c.ad_internals.interstitial_id, problems, at);
        Read(*m, "rewarded_id", c.ad_internals.rewarded_id, problems, at);
    }
    if (auto* m = KitJson::Member(j, "localization")) {
        if (!m->is_array()) {
            KitJson::Note(problems, "", "localization", "must be an array");
        } else {
            for (size_t i = 0; i < m->size(); ++i) {
                // The number is the position in the document, so a bad "en" in the third element
                // is reported under "localization[2].". Skipped elements leave no gap in the
                // result: if the second one is skipped, the third ends up at index 1.
                const std::string at = "localization[" + std::to_string(i) + "]";
                if ((*m)[i].is_object()) c.localization.push_back(ReadLocalization((*m)[i], problems, at + "."));
                else problems.push_back(at + " must be an object; the element is skipped");
            }
        }
    }
    Read(j, "version", c.version, problems);
    // Counts UTF-8 characters, not bytes, by leaving out continuation bytes (10xxxxxx). "1.0é" has
    // five bytes but counts as four, since the second byte of é is 0xA9 and 0xA9 & 0xC0 is 0x80.
    const auto characters = std::count_if(c.version.begin(), c.version.end(), [](char b) { return (b & 0xC0) != 0x80; });
    // The count is signed and the limit is not, hence the cast. 64 characters pass; 65 clear the
    // version, but the rest of the document is kept.
    if (characters > static_cast<std::ptrdiff_t>(MAX_VERSION_CHARACTERS)) {
        problems.push_back("version must be at most " + std::to_string(MAX_VERSION_CHARACTERS) + " characters (it has " +
                           std::to_string(characters) + ")");
        c.version.clear();
    }
    return c;
}

}  // namespace VelmoraSpace
