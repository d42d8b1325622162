#include "kit/VelmoraSavedSettings.h"

#include "kit/JsonMember.h"

std::string VelmoraSavedSettings::ToJson() const {
    using KitJson::Quote;
    return "{\"deviceId\":" + Quote(deviceId) + ",\"source\":" + Quote(source) + ",\"campaign\":" + Quote(campaign) +
           ",\"creative\":" + Quote(creative) + ",\"level\":" + std::to_string(level) +
           ",\"stage\":" + std::to_string(stage) + ",\"trackingPopupShown\":" + (trackingPopupShown ? "true" : "false") +
           "}";
}

VelmoraSavedSettings VelmoraSavedSettings::FromJson(const std::string& text) {
    const auto j = nlohmann::json::parse(text);
    if (!j.is_object()) throw std::runtime_error("expected a JSON object");
    VelmoraSavedSettings s;
    KitJson::Read(j, "deviceId", s.deviceId);
    KitJson::Read(j, "source", s.source);
    KitJson::Read(j, "campaign", s.campaign);
    KitJson::Read(j, "creative", s.creative);
    KitJson::Read(j, "level", s.level);
    KitJson::Read(j, "stage", s.stage);
    KitJson::Read(j, "trackingPopupShown", s.trackingPopupShown);
    return s;
}
