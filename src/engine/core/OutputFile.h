#pragma once
// A file the user names on the command line (a dump, a screenshot, a trace, a report, an
// icon). It is the user's to choose: a link is followed to its target (never replaced), a
// character device or a FIFO is written in place (`--trace /dev/stdout`, a pipe), and anything
// else that is not a regular file is refused. A regular file, or a new one, is written
// atomically beside itself. Messages name the path as the user gave it.
#include <cstdio>
#include <string>
#include <string_view>

namespace Engine {

// Empty when `path` can take an output; else one line naming it. Commands call it before
// they start, so a refused path costs no run. A missing folder passes: the run may make it.
std::string CheckOutputPath(const std::string& path);

// Empty on success, else one line naming `path`.
std::string WriteOutputFile(const std::string& path, std::string_view content);

// For output written as it comes (the trace): a stream that truncates a regular file in place
// or writes into a device or FIFO; nullptr with the reason in `error`. A FIFO that no process
// reads is refused rather than waited on.
FILE* OpenOutputStream(const std::string& path, std::string& error);

}  // namespace Engine
