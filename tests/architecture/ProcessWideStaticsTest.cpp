// Every writable static of the game binary (its .data, .bss and thread-local sections, as nm
// lists them) must be one of the few kept per process on purpose, described in docs/context.md;
// anything else would be one game's state shared with every other game in the process. A new
// one fails here with its name. The binary links its libraries dynamically, so what nm finds in
// those sections is our code, the headers it instantiates and the toolchain's start-up files.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "RunProgram.h"

namespace {

// Names as Normalize() writes them: parameter and template lists emptied, ABI tags dropped.
const std::set<std::string> kProcessWide = {
    // Registries filled by registrars at static initialization, read only afterwards: the
    // component types, the program's commands and the content the game hands the engine.
    "Engine::ComponentRegistry::ProcessWide()::registry",
    "App::ProcessWideCommands()::commands",
    "Engine::Palette::(anonymous namespace)::Entries()::entries",
    "Engine::(anonymous namespace)::Drawings()::drawings",
    "Engine::ClipSynth::(anonymous namespace)::Names()::names",
    "Engine::ClipSynth::(anonymous namespace)::Recipes()::recipes",
    // The crash reporter's signal handler and the folder it writes to.
    "Platform::Crash::(anonymous namespace)::_reportFolder",
    "Platform::Crash::(anonymous namespace)::_installed",
    "Platform::Crash::(anonymous namespace)::_crashing",
    "Platform::Crash::(anonymous namespace)::_folderOwner",
    // The sound device with its synthesized clips (behind its mutex), the font library's
    // start-up count and its one missing-font warning, and the font files found on the system.
    "Engine::(anonymous namespace)::_device",
    "Engine::(anonymous namespace)::_ttfUsers",
    "Engine::(anonymous namespace)::_fontErrorLogged",
    "Engine::TextFonts::File()::files",
    // Ids unique across every game, never seen in a trace, and the thread's current game.
    "Engine::Context::SlotIdOf<>()::id",
    "Engine::Context::NextSlotId()::next",
    "Engine::(anonymous namespace)::NextSystemId()::next",
    "Engine::Context::_current",
    // Switches of the program: log echo and verbosity, the misuse policy (like
    // std::set_terminate), stock Box2D for the benchmark's comparison.
    "Engine::Log::_echo",
    "Engine::Log::_verbose",
    "Engine::(anonymous namespace)::Handler()::handler",
    "Engine::Box2DReplacements::stock",
    // The library's own Box2D functions, looked up once beside our replacements.
    "(anonymous namespace)::LibraryOverlapTest()::library",
    "b2Timer::b2Timer()::construct",
    "b2Timer::Reset()::reset",
    "b2Timer::GetMilliseconds() const::read",
    // A routine's wait condition, handed from WaitUntil() to the suspension that follows at
    // once on the same thread; empty between frames.
    "Engine::(anonymous namespace)::Conditions()::slots",
    "Engine::(anonymous namespace)::FreeSlots()::free",
    // Constant tables built at first use (const, but not constant-initialized).
    "Engine::(anonymous namespace)::WANTED",
    "Engine::(anonymous namespace)::NoLineStart()::CLOSING",
    "Engine::(anonymous namespace)::NodeParser::ParseNode()::known",
    "Engine::DataFolder::Path()::none",
    "VelmoraSpace::LanguageFromLocale()::CODES",
    "(anonymous namespace)::Utf8Locale()::locale",
};

std::string Trim(const std::string& s) {
    const size_t begin = s.find_first_not_of(' ');
    const size_t end = s.find_last_not_of(' ');
    return begin == std::string::npos ? "" : s.substr(begin, end - begin + 1);
}

// Empties parameter and template lists (so one entry covers a template's instances and the
// long argument types) and drops ABI tags. "(anonymous namespace)" is a name, not a list.
std::string Normalize(std::string name) {
    const std::string anonymous = "(anonymous namespace)";
    for (size_t at; (at = name.find("[abi:")) != std::string::npos;) name.erase(at, name.find(']', at) - at + 1);
    std::string out;
    int parens = 0, angles = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        if (parens == 0 && angles == 0 && name.compare(i, anonymous.size(), anonymous) == 0) {
            out += anonymous;
            i += anonymous.size() - 1;
            continue;
        }
        const char c = name[i];
        // "operator<" and the like do not occur in data symbols; '<' and '(' always open.
        if (c == '(' || c == '<') {
            if (parens == 0 && angles == 0) out += c;
            (c == '(' ? parens : angles)++;
        } else if (c == ')' || c == '>') {
            (c == ')' ? parens : angles)--;
            if (parens == 0 && angles == 0) out += c;
        } else if (parens == 0 && angles == 0) {
            out += c;
        }
    }
    return out;
}

bool IsToolchainSymbol(const std::string& name) {
    // A guard belongs to the function static listed beside it.
    for (const char* prefix : {"guard variable for ", "DW.ref.", "__", "completed."})
        if (name.rfind(prefix, 0) == 0) return true;
    return name == "_edata" || name == "_end" || name == "data_start" || name.find('@') != std::string::npos;
}

// The binary's writable statics, normalized.
std::set<std::string> WritableStatics(const std::string& binary, std::string& error) {
    const ProgramResult nm = RunProgram("nm -C --defined-only --format=sysv '" + binary + "'");
    std::set<std::string> statics;
    if (nm.status != 0) {
        error = "nm failed (" + std::to_string(nm.status) + "): " + nm.output;
        return statics;
    }
    std::istringstream lines(nm.output);
    std::string line;
    while (std::getline(lines, line)) {
        // Name|Value|Class|Type|Size|Line|Section
        std::vector<std::string> fields;
        std::istringstream row(line);
        for (std::string field; std::getline(row, field, '|');) fields.push_back(Trim(field));
        if (fields.size() < 7) continue;
        const std::string& section = fields[6];
        if (section != ".data" && section != ".bss" && section != ".tdata" && section != ".tbss") continue;
        if (!IsToolchainSymbol(fields[0])) statics.insert(Normalize(fields[0]));
    }
    return statics;
}

TEST(ProcessWideStatics, NormalizeEmptiesListsButKeepsAnonymousNamespaces) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Engine::Context::SlotIdOf<App::(anonymous namespace)::WindowAway>()::id", "Engine::Context::SlotIdOf<>()::id"},
        {"App::ProcessWideCommands[abi:cxx11]()::commands", "App::ProcessWideCommands()::commands"},
        {"VelmoraSpace::LanguageFromLocale(std::map<int, std::pair<int, int> > const&)::CODES",
         "VelmoraSpace::LanguageFromLocale()::CODES"},
        {"b2Timer::GetMilliseconds() const::read", "b2Timer::GetMilliseconds() const::read"},
        {"(anonymous namespace)::Utf8Locale()::locale", "(anonymous namespace)::Utf8Locale()::locale"},
    };
    for (const auto& [raw, normalized] : cases) EXPECT_EQ(Normalize(raw), normalized) << raw;
}

TEST(ProcessWideStatics, OnlyTheDocumentedOnesAreInTheBinary) {
    std::string error;
    const std::set<std::string> found = WritableStatics(PUCKMERGE_BINARY, error);
    ASSERT_TRUE(error.empty()) << error;
    // The registry is always there: if it is not, the listing went wrong, not the code.
    ASSERT_TRUE(found.count("Engine::ComponentRegistry::ProcessWide()::registry")) << "no statics read from " << PUCKMERGE_BINARY;

    for (const std::string& name : found) {
        EXPECT_TRUE(kProcessWide.count(name))
            << "writable static not on the process-wide list: " << name
            << "\n  keep a game's state in its Engine::Context; mark a constant table const or constexpr;"
               " or, if it is one per process by nature, add it to the list and to docs/context.md";
    }
    for (const std::string& name : kProcessWide) {
        EXPECT_TRUE(found.count(name)) << name << " is no longer in the binary: take it off the list";
    }
}

}  // namespace
