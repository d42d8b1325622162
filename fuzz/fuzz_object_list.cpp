// Scenes and other object lists: any JSON array is either a list or refused with a message
// for every error; a refused list holds nothing.
#include "FuzzSupport.h"
#include "engine/core/Template.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::LoadTemplates();
    auto json = Fuzz::Json(data, size);
    if (!json) return 0;
    std::vector<std::string> errors;
    auto list = Engine::ObjectList::FromJson(*json, "fuzz.json", errors);
    Fuzz::Check((list == nullptr) == !errors.empty(), "an object list was refused without a message, or accepted with one");
    return 0;
}
