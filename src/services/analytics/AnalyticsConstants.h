/*
 * Supplies the compile-time strings that become event names, parameter keys and user property
 * names when a backend reports something. Changing a value changes what is sent, and the compiler
 * cannot notice.
 */
#pragma once
// Event and parameter names shared by the analytics backends.

namespace Services::Analytics {

struct AnalyticsConstants {
    static constexpr const char* EVENT_NAME_FIRST_OPEN = "first_open";
    // Level start, complete and fail reach the kit through its own level calls, so of the four
    // level names here the kit backend sends just the restart one.
    static constexpr const char* EVENT_NAME_LEVEL_START = "level_start";
    static constexpr const char* EVENT_NAME_LEVEL_COMPLETE = "level_complete";
    static constexpr const char* EVENT_NAME_LEVEL_RESTART = "level_restart";
    static constexpr const char* EVENT_NAME_LEVEL_FAIL = "level_fail";
    static constexpr const char* EVENT_NAME_INTERSTITIAL_START = "int_start";
    static constexpr const char* EVENT_NAME_REWARDED_START = "rew_start";
    static constexpr const char* EVENT_NAME_REWARDED_COMPLETE = "rew_complete";
    static constexpr const char* PARAM_LEVEL_NUMBER = "level_num";
    // Set as a user property, not as an event parameter, like the initial version below.
    static constexpr const char* PARAM_CURRENT_CONFIG_VERSION = "current_config_version";
    static constexpr const char* PARAM_INITIAL_CONFIG_VERSION = "initial_config_version";
    static constexpr const char* PARAM_PLACEMENT_ID = "placement_id";
    static constexpr const char* PARAM_MOVE_COUNT = "move_count";
    static constexpr const char* PARAM_USED_BOOSTER_COUNT = "used_booster_count";
};

}  // namespace Services::Analytics
