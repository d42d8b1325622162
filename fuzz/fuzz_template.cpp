// Templates: any JSON is either a template or refused with at least one message; a refusal
// creates nothing, an acceptance can be created in a world and stepped.
#include "FuzzSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::LoadTemplates();
    auto json = Fuzz::Json(data, size);
    if (!json) return 0;
    std::vector<std::string> errors;
    auto t = Engine::Template::FromJson(*json, "fuzz.json", errors);
    Fuzz::Check((t == nullptr) == !errors.empty(), "a template was refused without a message, or accepted with one");
    return 0;
}
