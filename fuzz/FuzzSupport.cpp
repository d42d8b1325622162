#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Context.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"

namespace Fuzz {

void Quiet() {
    static bool done = false;
    if (done) return;
    done = true;
    // One game context for the whole run, current on the fuzzing thread: the readers log, keep
    // files and look templates up in it. A target that plays a game makes one of its own and
    // makes it current while it plays.
    static Engine::Context harness;
    Engine::Log::SetEchoToStderr(false);
    Engine::Log::SetFolder("");
    std::string folder = (std::filesystem::temp_directory_path() / "puckmerge-fuzz-XXXXXX").string();
    if (::mkdtemp(folder.data())) Engine::DataFolder::Use(folder);
}

void LoadTemplates() {
    Quiet();
    static bool done = false;
    if (done) return;
    done = true;
    const auto refused = Engine::TemplateLibrary::Current().LoadFolder(std::string(PUCKMERGE_ASSETS_DIR) + "/templates");
    if (!refused.empty()) Fail("the bundled templates do not load: " + refused.front());
}

std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

std::optional<nlohmann::json> Json(const uint8_t* data, size_t size) {
    auto j = nlohmann::json::parse(data, data + size, nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    std::abort();
}

}  // namespace Fuzz
