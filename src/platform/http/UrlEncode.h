#pragma once
#include <string>
#include <string_view>

namespace Platform::Http {

// Percent-encodes everything but the unreserved characters, for query values.
std::string UrlEncode(std::string_view value);

}  // namespace Platform::Http
