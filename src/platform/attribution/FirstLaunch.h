#pragma once
// Whether this is the installation's first launch, as the attribution SDK keeps it: a marker in
// the data folder, written when conversion data is first delivered.
#include <string>

namespace Platform::Attribution {

class FirstLaunch {
public:
    static constexpr const char* MARKER_FILE = "attribution_launched";

    // `conversionData` with its "is_first_launch" (when it has one) set to whether this launch is
    // the first; the launch is remembered. Members keep their order.
    static std::string Mark(const std::string& conversionData);
};

}  // namespace Platform::Attribution
