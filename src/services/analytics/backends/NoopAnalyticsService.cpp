/*
 * Defines one NoopAnalyticsService object at class scope, with static storage.
 */
#include "services/analytics/backends/NoopAnalyticsService.h"

namespace Services::Analytics::Backends {

NoopAnalyticsService NoopAnalyticsService::Instance;

}  // namespace Services::Analytics::Backends
