#pragma once
// The JSON value a text holds as far as it reads. A file cut short (or broken off by garbage)
// still gives everything complete before the break: an element of an array that the break
// cuts through is dropped whole, and so is a number the text ends in, which may have lost digits.
#include <string>

#include <nlohmann/json.hpp>

namespace Game::TrackingModule::Impressions {

struct JsonPrefix {
    nlohmann::json value;     // null when not even the start of a value reads
    bool whole = true;        // the text is exactly one JSON value
    bool valueClosed = true;  // the value ended before the break (only text after it is wrong)
    std::string openMember;   // the top object's member whose value the break cut through
    std::string error;        // why the text is not whole
};

JsonPrefix ReadJsonPrefix(const std::string& text);

}  // namespace Game::TrackingModule::Impressions
