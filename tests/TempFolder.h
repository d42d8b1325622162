#pragma once
// A fresh folder per test, removed afterwards; the current game context (if any) takes it as
// its data folder.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/DataFolder.h"

class TempFolder {
public:
    TempFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "puckmerge-test-XXXXXX").string();
        char* made = ::mkdtemp(tmpl.data());
        _path = made ? made : tmpl;
        if (Engine::Context::HasCurrent()) Engine::DataFolder::Use(_path);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    const std::string& path() const { return _path; }
    std::string File(const std::string& name) const { return _path + "/" + name; }

private:
    std::string _path;
};
