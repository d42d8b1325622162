#include "kit/VelmoraRemoteJSONConfig.h"

#include "kit/JsonMember.h"

namespace VelmoraSpace {

namespace {

using KitJson::Member;
using KitJson::Read;

LocalizationData ReadLocalization(const nlohmann::json& j) {
    LocalizationData d;
    Read(j, "code", d.code);
    Read(j, "ar", d.ar);
    Read(j, "de", d.de);
    Read(j, "en", d.en);
    Read(j, "fr", d.fr);
    Read(j, "hi", d.hi);
    Read(j, "it", d.it);
    Read(j, "jp", d.jp);
    Read(j, "ko", d.ko);
    Read(j, "pt", d.pt);
    Read(j, "ru", d.ru);
    Read(j, "sp", d.sp);
    Read(j, "tr", d.tr);
    Read(j, "zh", d.zh);
    return d;
}

}  // namespace

VelmoraRemoteJSONConfig VelmoraRemoteJSONConfig::Parse(const std::string& text) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("not JSON: ") + e.what());
    }
    if (!j.is_object()) throw std::runtime_error("the document is not a JSON object");
    VelmoraRemoteJSONConfig c;
    if (auto* m = Member(j, "game_config")) ReadRecord(*m, c.game_config);
    if (auto* m = Member(j, "game_settings")) {
        Read(*m, "facebook_id", c.game_settings.facebook_id);
        Read(*m, "facebook_name", c.game_settings.facebook_name);
        Read(*m, "ga_key", c.game_settings.ga_key);
        Read(*m, "ga_secret", c.game_settings.ga_secret);
        Read(*m, "admob_id", c.game_settings.admob_id);
    }
    if (auto* m = Member(j, "internals")) {
        Read(*m, "gdpr_enabled", c.internals.gdpr_enabled);
        Read(*m, "banner_enabled", c.internals.banner_enabled);
        Read(*m, "interstitial_enabled", c.internals.interstitial_enabled);
        Read(*m, "rewarded_enabled", c.internals.rewarded_enabled);
    }
    if (auto* m = Member(j, "ad_config")) Read(*m, "test_ads", c.ad_config.test_ads);
    if (auto* m = Member(j, "ad_internals")) {
        Read(*m, "banner_id", c.ad_internals.banner_id);
        Read(*m, "interstitial_id", c.ad_internals.interstitial_id);
        Read(*m, "rewarded_id", c.ad_internals.rewarded_id);
    }
    if (auto* m = Member(j, "localization")) {
        if (!m->is_array()) throw std::runtime_error("member 'localization' must be an array");
        for (const auto& element : *m) c.localization.push_back(ReadLocalization(element));
    }
    Read(j, "version", c.version);
    return c;
}

}  // namespace VelmoraSpace
