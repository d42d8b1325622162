#pragma once
// The log file's text: compact JSON, members in declaration order, e.g.
//   {"firstStartTimestamp":1700000000,"impressions":[{"type":0,"timestamp":1700000100,"cpm":0.05}],
//    "registeredEvents":["imp_d1_2"]}
// Reading keeps defaults for absent members and ignores unknown ones.
#include <string>

#include "services/impressions/ImpressionLog.h"

namespace Game::TrackingModule::Impressions {

std::string WriteImpressionLog(const ImpressionLog& log);

// The same text from its parts, where `impressionsText` is the inside of the impressions
// array as WriteImpressions gives it; a growing log appends to that text instead of
// writing every impression again.
std::string WriteImpressionLog(int32_t firstStartTimestamp, const std::string& impressionsText,
                               const std::vector<std::string>& registeredEvents);
// Appends impressions [begin, end) to `out` (the inside of the array, comma-separated,
// `out` already holding the ones before `begin`).
void WriteImpressions(std::string& out, const Impression* begin, const Impression* end);

// A log file as far as it reads. The game never writes an empty file, so one is damaged too.
struct ImpressionLogReading {
    ImpressionLog log;                  // every member, impression and name that reads
    std::vector<std::string> dropped;   // what did not, one entry each; empty for a sound log
    bool registeredEventsKnown = true;  // false when the list of reported milestones was lost
    bool sound() const { return dropped.empty(); }
};

// Keeps what reads: an impression whose type or timestamp does not read is dropped, one whose
// revenue does not read is kept with -1 ("no ad information").
ImpressionLogReading SalvageImpressionLog(const std::string& text);

// A sound log only. Returns false with the first thing that did not read in `error`; `out` is
// then unchanged.
bool ReadImpressionLog(const std::string& text, ImpressionLog& out, std::string& error);

}  // namespace Game::TrackingModule::Impressions
