#pragma once
// Subcommands of `puckmerge` register themselves: REGISTER_COMMAND("levels", "summary", RunLevels)
// where `int RunLevels(const std::vector<std::string>& args)` gets the arguments after the name.
// A fourth argument is the command's help: its usage and options, printed by `COMMAND --help`.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace App {

using CommandFn = std::function<int(const std::vector<std::string>& args)>;

struct CommandEntry {
    CommandFn run;
    std::string summary;  // one line for --help
    std::string help;     // usage and options, for `COMMAND --help`
};

std::map<std::string, CommandEntry>& ProcessWideCommands();

inline bool RegisterCommand(const std::string& name, const std::string& summary, CommandFn run,
                            const std::string& help = "") {
    ProcessWideCommands()[name] = {std::move(run), summary, help};
    return true;
}

}  // namespace App

#define REGISTER_COMMAND(name, summary, fn, ...)                                         \
    [[maybe_unused]] static const bool PUCKMERGE_COMMAND_REGISTERED_##fn =                  \
        ::App::RegisterCommand(name, summary, fn __VA_OPT__(, ) __VA_ARGS__)
