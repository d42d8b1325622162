/*
 * Converts the impression log to JSON text and back, keeping as much as possible of a damaged
 * text. Writing builds the inside of the impressions array first and then wraps the other members
 * around it, so a caller can keep that inner text and extend it. Reading goes through
 * SalvageImpressionLog, which notes each problem and carries on; ReadImpressionLog is the strict
 * form on top of it and accepts a result only when nothing was noted.
 */
#include "services/impressions/ImpressionLogFormat.h"

#include <charconv>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "services/impressions/JsonPrefix.h"

namespace Game::TrackingModule::Impressions {

namespace {

using nlohmann::json;

// Shortest text that reads back as the same float, as the engine writes floats.
void AppendFloat(std::string& out, float v) {
    if (!std::isfinite(v)) v = -1;  // JSON has no NaN; an unknown revenue reads as "no ad information"
    // Room for any float in shortest form, at most 15 characters as in -1.1754944e-38, so ec needs
    // no check.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, end);
}

void AppendInt(std::string& out, int32_t v) {
    char buf[16];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, end);
}

// The member as a 32-bit integer, or the reason it is not one.
std::optional<int32_t> ReadInt(const json& j, const char* name, std::string& why) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return int32_t{0};  // absent: the default
    if (!it->is_number_integer()) {
        why = std::string(name) + " is not an integer";
        return std::nullopt;
    }
    const auto v = it->get<int64_t>();
    // An unsigned value above the int64_t range wraps in the conversion: 18446744073709551615
    // becomes -1 and would pass the first two tests, so it is compared again as unsigned.
    if (v < INT32_MIN || v > INT32_MAX || (it->is_number_unsigned() && it->get<uint64_t>() > INT32_MAX)) {
        why = std::string(name) + " is out of range";
        return std::nullopt;
    }
    return static_cast<int32_t>(v);
}

}  // namespace

void WriteImpressions(std::string& out, const Impression* begin, const Impression* end) {
    out.reserve(out.size() + static_cast<size_t>(end - begin) * 48);
    for (const Impression* i = begin; i != end; ++i) {
        // The comma depends on `out` being empty, so `out` must hold array items only; an opening
        // bracket in it would put a comma before the first item.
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
    out.reserve(96 + impressionsText.size() + registeredEvents.size() * 16);
    out += "{\"firstStartTimestamp\":";
    AppendInt(out, firstStartTimestamp);
    out += ",\"impressions\":[";
    out += impressionsText;
    out += "],\"registeredEvents\":[";
    bool first = true;
    for (const std::string& name : registeredEvents) {
        if (!first) out += ',';
        first = false;
        // The JSON library quotes and escapes the name; with `replace`, invalid UTF-8 becomes the
        // replacement character instead of throwing and stopping the save.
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

// For {"firstStartTimestamp":"x","impressions":[{"type":0,"timestamp":5,"cpm":"a"}]} the start
// stays 0, the impression is kept with cpm -1, and `dropped` gets two entries.
ImpressionLogReading SalvageImpressionLog(const std::string& text) {
    ImpressionLogReading r;
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        r.dropped.push_back("the file is empty");
        // Without this the empty list would pass for "nothing reported yet", and milestones could
        // be sent a second time.
        r.registeredEventsKnown = false;
        return r;
    }
    const JsonPrefix doc = ReadJsonPrefix(text);
    if (!doc.whole) r.dropped.push_back(doc.valueClosed ? "text follows the log" : "the text breaks off");
    if (!doc.value.is_object()) {
        r.dropped.push_back("it is not a JSON object");
        r.registeredEventsKnown = false;
        return r;
    }
    const json& j = doc.value;
    std::string why;
    // On failure the start stays 0, which means "not set", and the rest of the log is still read.
    if (auto start = ReadInt(j, "firstStartTimestamp", why)) r.log.firstStartTimestamp = *start;
    else r.dropped.push_back(why);
    if (auto it = j.find("impressions"); it != j.end() && !it->is_null()) {
        if (!it->is_array()) r.dropped.push_back("impressions is not an array");
        else r.log.impressions.reserve(it->size());
        for (size_t n = 0; it->is_array() && n < it->size(); ++n) {
            const json& item = (*it)[n];
            const std::string at = "impression " + std::to_string(n + 1) + ": ";
            if (!item.is_object()) {
                r.dropped.push_back(at + "not an object");
                continue;
            }
            // The timestamp is read only after the type succeeds, so `why` holds the first
            // failure. An absent member is no failure: an item without a type reads as 0,
            // Interstitial.
            const auto type = ReadInt(item, "type", why);
            const auto timestamp = type ? ReadInt(item, "timestamp", why) : std::nullopt;
            if (!timestamp) {
                r.dropped.push_back(at + why);
                continue;
            }
            Impression impression(static_cast<Impression::Type>(*type), *timestamp, 0);
            // An absent or null cpm leaves the 0 set above and the log sound; only a value of the
            // wrong kind becomes -1 and is noted.
            if (auto cpm = item.find("cpm"); cpm != item.end() && !cpm->is_null()) {
                if (cpm->is_number()) {
                    impression.cpm = cpm->get<float>();
                } else {
                    impression.cpm = -1;  // shown, worth an unknown amount
                    r.dropped.push_back(at + "cpm is not a number, kept as no ad information");
                }
            }
            r.log.impressions.push_back(impression);
        }
    }
    // A complete log without this member counts as having reported nothing. In a text that breaks
    // off, its absence may just mean the break came first, so the check after this block marks the
    // list as unknown.
    auto names = j.find("registeredEvents");
    if (names != j.end() && !names->is_null()) {
        if (!names->is_array()) {
            r.dropped.push_back("registeredEvents is not an array");
            r.registeredEventsKnown = false;
        }
        for (size_t n = 0; names->is_array() && n < names->size(); ++n) {
            if ((*names)[n].is_string()) r.log.registeredEvents.push_back((*names)[n].get<std::string>());
            else r.dropped.push_back("registered milestone " + std::to_string(n + 1) + " is not a string");
        }
    }
    // Cut short before the list ended: the milestones after the break are unknown.
    if (!doc.valueClosed && (names == j.end() || doc.openMember == "registeredEvents"))
        r.registeredEventsKnown = false;
    return r;
}

bool ReadImpressionLog(const std::string& text, ImpressionLog& out, std::string& error) {
    ImpressionLogReading reading = SalvageImpressionLog(text);
    if (!reading.sound()) {
        // front() is valid here because an unsound reading has at least one entry.
        error = "the impression log is damaged: " + reading.dropped.front();
        return false;
    }
    out = std::move(reading.log);
    return true;
}

}  // namespace Game::TrackingModule::Impressions
