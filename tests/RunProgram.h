#pragma once
// Runs the built `puckmerge` (or another program) and captures its status and output.
#include <sys/wait.h>

#include <cstdio>
#include <string>

struct ProgramResult {
    int status = -1;
    std::string output;  // stdout and stderr
};

inline ProgramResult RunProgram(const std::string& commandLine) {
    ProgramResult r;
    FILE* p = ::popen((commandLine + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

inline ProgramResult RunPuckmerge(const std::string& args) {
    return RunProgram(std::string(PUCKMERGE_BINARY) + " " + args);
}
