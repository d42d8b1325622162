/*
 * Reduces the log to a day, a unit count and a cent count in one pass, then answers questions
 * about milestone names by arithmetic on those three numbers. Position and Names share one
 * numbering, so a change to the order or spelling in one must be made in the other.
 */
#include "services/impressions/MilestoneProgress.h"

#include <charconv>
#include <cmath>

namespace Game::TrackingModule::Impressions {

namespace {

// Reads a decimal as written by std::to_string: no plus sign, no leading zeros.
bool ReadCanonical(std::string_view text, int64_t& out) {
    // from_chars alone would take leading zeros; refusing them gives each number a single
    // spelling, so imp_d02_1 never passes for imp_d2_1.
    if (text.empty()) return false;
    const size_t digits = text[0] == '-' ? 1 : 0;
    if (text.size() == digits || (text[digits] == '0' && text.size() > digits + 1)) return false;
    if (digits && text == "-0") return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // Trailing characters and values beyond int64_t fail here.
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

MilestoneProgress MilestoneProgress::Of(ImpressionLog& log) {
    MilestoneProgress p;
    float total = 0;
    int32_t latest = 0;
    int32_t earliest = 0;
    bool first = true;
    for (const Impression& i : log.impressions) {
        if (i.type == Impression::Type::Interstitial) p.units += 1;
        if (i.type == Impression::Type::Rewarded) p.units += 2;
        total += i.revenue();
        if (i.timestamp > latest) latest = i.timestamp;
        // Without the flag, earliest would stay at its initial 0 for positive timestamps.
        if (first || i.timestamp < earliest) earliest = i.timestamp;
        first = false;
    }
    // The one second keeps the difference above zero, so a lone impression falls on day 1, not day
    // 0.
    if (log.firstStartTimestamp == 0) log.firstStartTimestamp = earliest - 1;
    const double days = (static_cast<double>(latest) - log.firstStartTimestamp) / 3600.0 / 24.0;
    p.day = static_cast<int64_t>(std::trunc(days));
    // Rounds a started day up: 86400 seconds give day 1, 86401 give day 2.
    if (days - static_cast<double>(p.day) > 0) p.day += 1;
    const double cents = std::trunc(static_cast<double>(total) * 100.0);
    // Part cents are dropped (0.129 gives 12), and a negative total counts as 0.
    p.cents = cents > 0 ? static_cast<int64_t>(cents) : 0;
    return p;
}

std::optional<int64_t> MilestoneProgress::Position(const std::string& name) const {
    const bool impression = name.starts_with("imp_d");
    if (!impression && !name.starts_with("ltv_d")) return std::nullopt;
    const std::string_view rest = std::string_view(name).substr(5);
    const size_t split = rest.find('_');
    if (split == std::string_view::npos) return std::nullopt;
    int64_t day_ = 0, n = 0;
    if (!ReadCanonical(rest.substr(0, split), day_) || !ReadCanonical(rest.substr(split + 1), n)) return std::nullopt;
    if (day_ != day || n < 1) return std::nullopt;
    if (impression) return n <= units ? std::optional<int64_t>(n - 1) : std::nullopt;
    // With 3 units and 5 cents on day 2, ltv_d2_4 is at 3 + 4 - 1 = 6.
    return n <= cents ? std::optional<int64_t>(units + n - 1) : std::nullopt;
}

std::vector<std::string> MilestoneProgress::Names() const {
    std::vector<std::string> names;
    for (int64_t n = 1; n <= units; ++n) names.push_back("imp_d" + std::to_string(day) + "_" + std::to_string(n));
    for (int64_t n = 1; n <= cents; ++n) names.push_back("ltv_d" + std::to_string(day) + "_" + std::to_string(n));
    return names;
}

}  // namespace Game::TrackingModule::Impressions
