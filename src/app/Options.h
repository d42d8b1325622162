#pragma once
// "--name value" and "--flag" options of a subcommand, checked against the names it accepts.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/RunOptions.h"

namespace App {

class Options {
public:
    bool Parse(const std::vector<std::string>& args, const std::set<std::string>& valued,
               const std::set<std::string>& flags, std::string& error);
    bool Has(const std::string& name) const { return _values.count(name) != 0; }
    std::string Get(const std::string& name, const std::string& fallback = "") const;
    bool Flag(const std::string& name) const { return _flags.count(name) != 0; }
    const std::vector<std::string>& positional() const { return _positional; }
    // Leave `out` alone when the option is absent; false with `error` when it is malformed.
    bool Number(const std::string& name, double& out, std::string& error, double min, double max) const;
    bool Unsigned(const std::string& name, uint64_t& out, std::string& error) const;
    bool Whole(const std::string& name, int64_t& out, std::string& error, int64_t min, int64_t max) const;
    // False with `error` when the option is given as an empty text.
    bool NotEmpty(const std::string& name, std::string& error) const;
    // A file to write at the end of a run: false with `error` when it is empty or names what
    // cannot take the output (a folder, a dangling link...), so no run is spent on it.
    bool OutputPath(const std::string& name, std::string& error) const;
    // `text` fit to quote in one line: control bytes (a newline would forge a log line, an escape
    // sequence reach the terminal), quotes and non-ASCII bytes as \xNN, cut after 40 bytes.
    static std::string Quoted(const std::string& text);
    // Those of `names` that were given, for the game's components to read: a flag as "1".
    Engine::RunOptions RunOptionsOf(std::initializer_list<const char*> names) const;
    // For commands that take no bare arguments: false with `error` naming the first one.
    bool NoPositional(std::string& error) const;

private:
    std::map<std::string, std::string> _values;
    std::set<std::string> _flags;
    std::vector<std::string> _positional;
};

}  // namespace App
