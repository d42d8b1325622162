/*
 * Turns an impression log into compact JSON text and back. Writing is done by hand in two stages:
 * WriteImpressions makes the inside of the impressions array, and WriteImpressionLog sets it
 * between the start time and the milestone names, so a caller can keep the first part and extend
 * it. Reading parses the whole text with nlohmann::json, checks the known members and hands over a
 * result only once they have all been accepted.
 */
#include "services/impressions/ImpressionLogFormat.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

namespace Game::TrackingModule::Impressions {

namespace {

using nlohmann::json;

// Shortest text that reads back as the same float, as the engine writes floats.
void AppendFloat(std::string& out, float v) {
    if (!std::isfinite(v)) v = -1;  // JSON has no NaN; an unknown revenue reads as "no ad information"
    char buf[32];
    // The float overload matters: 0.05f is written as 0.05, whereas widened to double it would
    // come out as 0.05000000074505806. The shortest form of a float fits easily in 32 characters,
    // so ec is not checked.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, end);
}

void AppendInt(std::string& out, int32_t v) {
    // The longest value, -2147483648, takes 11 characters.
    char buf[16];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, end);
}

// An absent or null member leaves `out` as the caller set it, which is how defaults survive. A
// member of the wrong type throws, and ReadImpressionLog turns that into its error text.
template <class T>
void ReadMember(const json& j, const char* name, T& out) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return;
    if constexpr (std::is_integral_v<T>) {
        // A number written with a fraction is refused even when whole: 3.0 is a float to the
        // parser.
        if (!it->is_number_integer()) throw std::runtime_error(std::string(name) + " is not an integer");
        // Read wide first, so that 3000000000 is reported as out of range instead of being
        // narrowed to another number.
        const auto v = it->get<int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) throw std::runtime_error(std::string(name) + " is out of range");
        out = static_cast<T>(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        // Whole numbers pass too, so a cpm written as 1 is accepted.
        if (!it->is_number()) throw std::runtime_error(std::string(name) + " is not a number");
        out = it->get<T>();
    }
}

}  // namespace

void WriteImpressions(std::string& out, const Impression* begin, const Impression* end) {
    // 48 is a per-entry estimate: {"type":0,"timestamp":1700000100,"cpm":0.05} with its comma
    // takes 45. Longer entries just make the string grow.
    out.reserve(out.size() + static_cast<size_t>(end - begin) * 48);
    for (const Impression* i = begin; i != end; ++i) {
        // Any text already in `out` counts as earlier entries, so `out` must hold the array's
        // inside alone: with an opening bracket in it, the first entry would follow a stray comma.
        if (!out.empty()) out += ',';
        out += "{\"type\":";
        AppendInt(out, static_cast<int32_t>(i->type));
        out += ",\"timestamp\":";
        AppendInt(out, i->timestamp);
        out += ",\"cpm\":";
        AppendFloat(out, i->cpm);
        out += '}';
    }
}

std::string WriteImpressionLog(int32_t firstStartTimestamp, const std::string& impressionsText,
                               const std::vector<std::string>& registeredEvents) {
    std::string out;
    // The fixed text is 63 characters and the start time at most 11, so 96 covers both.
    out.reserve(96 + impressionsText.size() + registeredEvents.size() * 16);
    out += "{\"firstStartTimestamp\":";
    AppendInt(out, firstStartTimestamp);
    out += ",\"impressions\":[";
    // Inserted unchecked, so it must be text from WriteImpressions; empty text gives an empty
    // array.
    out += impressionsText;
    out += "],\"registeredEvents\":[";
    bool first = true;
    for (const std::string& name : registeredEvents) {
        if (!first) out += ',';
        first = false;
        // Names go through the library for quoting and escaping. With the replace handler, invalid
        // UTF-8 becomes the replacement character, where the default handler would throw and the
        // log would not be written.
        out += json(name).dump(-1, ' ', false, json::error_handler_t::replace);
    }
    out += "]}";
    return out;
}

std::string WriteImpressionLog(const ImpressionLog& log) {
    std::string impressions;
    WriteImpressions(impressions, log.impressions.data(), log.impressions.data() + log.impressions.size());
    return WriteImpressionLog(log.firstStartTimestamp, impressions, log.registeredEvents);
}

bool ReadImpressionLog(const std::string& text, ImpressionLog& out, std::string& error) {
    // Blank text has to be caught before parsing, which would reject it as invalid JSON.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        out = ImpressionLog{};
        return true;
    }
    // The false argument makes a syntax error come back as a discarded value instead of an
    // exception.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "the impression log is not valid JSON";
        return false;
    }
    if (!doc.is_object()) {
        error = "the impression log is not a JSON object";
        return false;
    }
    // Filled apart from `out`, so a failure halfway through leaves the caller's log untouched.
    ImpressionLog log;
    try {
        ReadMember(doc, "firstStartTimestamp", log.firstStartTimestamp);
        // Absent or null means no impressions. One bad entry rejects the whole log, since skipping
        // it would quietly lose history.
        if (auto it = doc.find("impressions"); it != doc.end() && !it->is_null()) {
            if (!it->is_array()) throw std::runtime_error("impressions is not an array");
            log.impressions.reserve(it->size());
            for (const json& item : *it) {
                if (!item.is_object()) throw std::runtime_error("an impression is not an object");
                Impression impression;
                // Read through an integer because ReadMember handles integral and floating types,
                // not enums. Numbers other than 0 and 1 are kept and written back unchanged.
                int32_t type = 0;
                ReadMember(item, "type", type);
                impression.type = static_cast<Impression::Type>(type);
                ReadMember(item, "timestamp", impression.timestamp);
                ReadMember(item, "cpm", impression.cpm);
                log.impressions.push_back(impression);
            }
        }
        if (auto it = doc.find("registeredEvents"); it != doc.end() && !it->is_null()) {
            if (!it->is_array()) throw std::runtime_error("registeredEvents is not an array");
            for (const json& name : *it) {
                if (!name.is_string()) throw std::runtime_error("a registered event is not a string");
                log.registeredEvents.push_back(name.get<std::string>());
            }
        }
    } catch (const std::exception& e) {
        error = std::string("the impression log is malformed: ") + e.what();
        return false;
    }
    out = std::move(log);
    return true;
}

}  // namespace Game::TrackingModule::Impressions
