/*
 * Parse sorts a subcommand's arguments into three stores, valued options, flags and bare
 * arguments, and the other methods work from those. The numeric readers convert the stored text
 * and write `out` only after every test has passed, so a caller can put its default there
 * beforehand.
 */
#include "app/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/OutputFile.h"

namespace App {

// Stops at the first bad argument, with those before it already stored. A valued option given
// twice keeps its last value.
bool Options::Parse(const std::vector<std::string>& args, const std::set<std::string>& valued,
                    const std::set<std::string>& flags, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--") {  // the end of the options
            _positional.insert(_positional.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
            break;
        }
        // A lone "-" is too short for this test and ends up among the bare arguments.
        if (a.size() > 1 && a[0] == '-' && a[1] != '-') {  // no short options but those Main knows
            error = "unknown option " + a;
            return false;
        }
        if (a.rfind("--", 0) != 0) { _positional.push_back(a); continue; }
        std::string name = a.substr(2), value;
        bool inlineValue = false;
        // Only the first '=' splits: "--trace=a=b" gives the name "trace" and the value "a=b".
        if (auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        if (flags.count(name)) {
            if (inlineValue) { error = "--" + name + " takes no value"; return false; }
            _flags.insert(name);
        } else if (valued.count(name)) {
            if (!inlineValue) {
                if (i + 1 >= args.size()) { error = "--" + name + " needs a value"; return false; }
                // The next argument is taken whatever it looks like, so "--seconds -1" reaches the
                // range check instead of failing as an unknown option. Moving `i` on keeps the
                // value from being parsed again.
                value = args[++i];
            }
            _values[name] = value;
        } else {
            error = "unknown option " + Quoted(a);
            return false;
        }
    }
    return true;
}

// With the default fallback an absent option and one given as empty text look the same; Has tells
// them apart.
std::string Options::Get(const std::string& name, const std::string& fallback) const {
    auto it = _values.find(name);
    return it == _values.end() ? fallback : it->second;
}

namespace {

// Keeps the bounds in an error short: 1e-4 shows as 0.0001 and 1e7 as 10000000, where
// std::to_string would add six decimals.
std::string Shown(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

}  // namespace

bool Options::Number(const std::string& name, double& out, std::string& error, double min, double max) const {
    if (!Has(name)) return true;
    const std::string text = Get(name);
    char* end = nullptr;
    // strtod sets errno on overflow but does not clear it on success, so an older error would
    // otherwise refuse a good number. The test below needs text.empty() too: on empty text `end`
    // already points at the terminator and *end is 0.
    errno = 0;
    double v = std::strtod(text.c_str(), &end);
    // strtod reads "nan" and "inf"; neither is a time, a rate or a size.
    if (text.empty() || *end || errno || !std::isfinite(v) || v < min || v > max) {
        error = "--" + name + " must be a number from " + Shown(min) + " to " + Shown(max) + ", not \"" + Quoted(text) + "\"";
        return false;
    }
    out = v;
    return true;
}

bool Options::Whole(const std::string& name, int64_t& out, std::string& error, int64_t min, int64_t max) const {
    if (!Has(name)) return true;
    const std::string text = Get(name);
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // A non-zero *end means text was left over, as in "12x" or "1.5"; errno catches what does not
    // fit a long long.
    if (text.empty() || *end || errno || v < min || v > max) {
        error = "--" + name + " must be a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                ", not \"" + Quoted(text) + "\"";
        return false;
    }
    out = v;
    return true;
}

bool Options::NotEmpty(const std::string& name, std::string& error) const {
    if (!Has(name) || !Get(name).empty()) return true;
    error = "--" + name + " must not be empty";
    return false;
}

bool Options::OutputPath(const std::string& name, std::string& error) const {
    // NotEmpty passes an absent option, hence the Has test after it; the path check then sees only
    // a path that was given.
    if (!NotEmpty(name, error)) return false;
    if (!Has(name)) return true;
    if (const std::string problem = Engine::CheckOutputPath(Get(name)); !problem.empty()) {
        error = "--" + name + ": " + problem;
        return false;
    }
    return true;
}

std::string Options::Quoted(const std::string& text) {
    constexpr size_t MAX_SHOWN = 40;
    std::string out;
    for (size_t i = 0; i < text.size() && i < MAX_SHOWN; ++i) {
        // Without the unsigned cast a byte such as 0xe9 could be negative and print as \xffffffe9,
        // cut short by the buffer.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The backslash is escaped as well, so a typed \x0a cannot be mistaken for an escaped
        // newline. The 40-byte limit counts input: 40 escaped bytes become 160 characters.
        if (c >= 0x20 && c < 0x7f && c != '\'' && c != '\\') {
            out += static_cast<char>(c);
            continue;
        }
        // Backslash, x, two digits and the terminator.
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
        out += escaped;
    }
    if (text.size() > MAX_SHOWN) out += "...";
    return out;
}

Engine::RunOptions Options::RunOptionsOf(std::initializer_list<const char*> names) const {
    Engine::RunOptions run;
    for (const char* name : names) {
        if (Has(name)) run.Set(name, Get(name));
        else if (Flag(name)) run.Set(name, "1");
    }
    return run;
}

bool Options::NoPositional(std::string& error) const {
    if (_positional.empty()) return true;
    error = "unexpected argument '" + Quoted(_positional.front()) + "'";
    return false;
}

bool Options::Unsigned(const std::string& name, uint64_t& out, std::string& error) const {
    if (!Has(name)) return true;
    const std::string text = Get(name);
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    // strtoull accepts "-1" and wraps it to 18446744073709551615, so a leading minus sign is
    // refused here. The upper limit is that of the type, through errno.
    if (text.empty() || *end || errno || text[0] == '-') {
        error = "--" + name + " must be a whole number >= 0";
        return false;
    }
    out = v;
    return true;
}

}  // namespace App
