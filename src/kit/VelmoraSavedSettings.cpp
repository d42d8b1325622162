/*
 * Converts the saved settings to JSON text and back. ToJson writes the members by hand in a fixed
 * order, and FromJson reads them by the same names over a default record, so a new member has to
 * be added to both.
 */
#include "kit/VelmoraSavedSettings.h"

#include "kit/JsonMember.h"

std::string VelmoraSavedSettings::ToJson() const {
    using KitJson::Quote;
    // Strings pass through Quote, while the numbers and the flag are written bare so that they
    // read back as a number and a boolean.
    return "{\"deviceId\":" + Quote(deviceId) + ",\"source\":" + Quote(source) + ",\"campaign\":" + Quote(campaign) +
           ",\"creative\":" + Quote(creative) + ",\"level\":" + std::to_string(level) +
           ",\"stage\":" + std::to_string(stage) + ",\"trackingPopupShown\":" + (trackingPopupShown ? "true" : "false") +
           "}";
}

VelmoraSavedSettings VelmoraSavedSettings::FromJson(const std::string& text, std::vector<std::string>* problemsOut) {
    // A syntax error leaves here as the library's own exception, while a valid non-object throws
    // std::runtime_error below; catching std::exception covers both.
    const auto j = nlohmann::json::parse(text);
    if (!j.is_object()) throw std::runtime_error("expected a JSON object");
    KitJson::Problems ignored;
    KitJson::Problems& problems = problemsOut ? *problemsOut : ignored;
    VelmoraSavedSettings s;
    KitJson::Read(j, "deviceId", s.deviceId, problems);
    KitJson::Read(j, "source", s.source, problems);
    KitJson::Read(j, "campaign", s.campaign, problems);
    KitJson::Read(j, "creative", s.creative, problems);
    KitJson::Read(j, "level", s.level, problems);
    KitJson::Read(j, "stage", s.stage, problems);
    KitJson::Read(j, "trackingPopupShown", s.trackingPopupShown, problems);
    return s;
}
