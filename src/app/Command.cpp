/*
 * Creates the command table at first use, whatever order registrations run in.
 */
#include "app/Command.h"

namespace App {

std::map<std::string, CommandEntry>& ProcessWideCommands() {
    static std::map<std::string, CommandEntry> commands;
    return commands;
}

}  // namespace App
