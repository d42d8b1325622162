#pragma once
// Subcommands of `puckmerge` register themselves: REGISTER_COMMAND("levels", RunLevels) where
// `int RunLevels(const std::vector<std::string>& args)` gets the arguments after the name.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace App {

using CommandFn = std::function<int(const std::vector<std::string>& args)>;

struct CommandEntry {
    CommandFn run;
    std::string summary;  // one line for --help
};

std::map<std::string, CommandEntry>& Commands();

inline bool RegisterCommand(const std::string& name, const std::string& summary, CommandFn run) {
    Commands()[name] = {std::move(run), summary};
    return true;
}

}  // namespace App

#define REGISTER_COMMAND(name, summary, fn) \
    [[maybe_unused]] static const bool PUCKMERGE_COMMAND_REGISTERED_##fn = ::App::RegisterCommand(name, summary, fn)
