// Spellings that layouts, templates and saved levels use from before the code's names were
// mended. Data keeps loading under them; new data uses the code's names.
#include "engine/core/ComponentRegistry.h"

namespace {

[[maybe_unused]] const bool registered = [] {
    Engine::ComponentRegistry& registry = Engine::ComponentRegistry::ProcessWide();
    registry.AliasType("FrezeeRotation", "FreezeRotation");
    registry.AliasField("FailChecker", "hitLenght", "hitLength");
    registry.AliasField("ForceArea", "forceModyfier", "forceModifier");
    registry.AliasField("SlowArea", "slowModyfier", "slowModifier");
    return true;
}();

}  // namespace
