#pragma once
// Reads every file the game keeps in a data folder with the game's own readers and reports
// what would be lost or unreadable at the next start: a file that does not parse, a database
// that fails its integrity check, or a value that must never change or shrink but did.
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/Context.h"
#include "engine/core/Prefs.h"
#include "kit/VelmoraRemoteJSONConfig.h"
#include "kit/VelmoraSavedSettings.h"
#include "services/impressions/ImpressionLogFormat.h"

namespace Robustness {

// What one look at the folder saw of the values that only move forward.
struct FolderState {
    std::string deviceId;        // the kit's, once drawn
    std::string advertisingId;   // the native kit's, once drawn
    int shownLevel = 0;          // "Level_GUI", as the store would load it
    bool prefsMainSeen = false;
    size_t impressions = 0;
    size_t leftoverTemporaries = 0;  // "*.tmp<pid>" beside a target, from a write that was cut off
};

class DataFolderAudit {
public:
    explicit DataFolderAudit(std::string folder) : _folder(std::move(folder)) {}

    // Problems found, each naming the file; empty when every file reads. `state` receives
    // what was read; `before` (if given) is compared with it.
    std::vector<std::string> Check(FolderState& state, const FolderState* before = nullptr) const {
        std::vector<std::string> problems;
        namespace fs = std::filesystem;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(_folder, ec)) {
            if (!entry.is_regular_file()) continue;
            const std::string name = entry.path().filename().string();
            const std::string path = entry.path().string();
            if (name.find(".tmp") != std::string::npos) {
                ++state.leftoverTemporaries;
                continue;
            }
            std::string problem = CheckFile(name, path, state);
            if (!problem.empty()) problems.push_back(name + ": " + problem);
        }
        if (ec) problems.push_back(_folder + ": cannot list: " + ec.message());
        if (before) {
            auto keep = [&](const std::string& was, const std::string& is, const char* what) {
                if (!was.empty() && was != is) problems.push_back(std::string(what) + " changed from '" + was + "' to '" + is + "'");
            };
            keep(before->deviceId, state.deviceId, "the kit's device identifier");
            keep(before->advertisingId, state.advertisingId, "the advertising identifier");
            if (state.shownLevel < before->shownLevel)
                problems.push_back("the shown level went back from " + std::to_string(before->shownLevel) + " to " +
                                   std::to_string(state.shownLevel));
            if (state.impressions < before->impressions)
                problems.push_back("the impression log lost impressions: " + std::to_string(before->impressions) + " -> " +
                                   std::to_string(state.impressions));
        }
        return problems;
    }

private:
    static std::string CheckFile(const std::string& name, const std::string& path, FolderState& state) {
        if (name == "puckmerge.log" || name.ends_with("-journal") || name.ends_with("-wal") || name.ends_with("-shm"))
            return "";
        if (name == "analytics.db") return CheckDatabase(path);
        auto text = Engine::ReadWholeFile(path);
        if (!text) return "cannot be read";
        std::string error;
        if (name == Engine::Prefs::FILE_NAME || name == std::string(Engine::Prefs::FILE_NAME) + ".bak") {
            // Read by a store of its own, whatever game is current here.
            Engine::Context reader;
            Engine::Context::Scope scope(reader);
            if (!Engine::Prefs::Parse(*text, error)) return error;
            // The store reads its backup when the main file is missing (a kill inside Save).
            const bool main = name == Engine::Prefs::FILE_NAME;
            if (main || !state.prefsMainSeen) state.shownLevel = Engine::Prefs::GetInt("Level_GUI");
            state.prefsMainSeen = state.prefsMainSeen || main;
            return "";
        }
        if (name == "VelmoraSettings.json") {
            try {
                state.deviceId = VelmoraSavedSettings::FromJson(*text).deviceId;
            } catch (const std::exception& e) {
                return e.what();
            }
            return "";
        }
        if (name == "ad_impression_log.json") {
            Game::TrackingModule::Impressions::ImpressionLog log;
            if (!Game::TrackingModule::Impressions::ReadImpressionLog(*text, log, error)) return error;
            state.impressions = log.impressions.size();
            return "";
        }
        if (name.starts_with("GameConfig_")) {
            try {
                (void)VelmoraSpace::VelmoraRemoteJSONConfig::Parse(*text);
            } catch (const std::exception& e) {
                return e.what();
            }
            return "";
        }
        if (name == "kit_advertising_id") {
            std::string id = *text;
            while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
            if (id.size() != 36) return "not an identifier: '" + id + "'";
            state.advertisingId = id;
            return "";
        }
        if (name.ends_with(".jsonl")) {
            size_t start = 0, line = 1;
            while (start < text->size()) {
                size_t end = text->find('\n', start);
                // An append cut off by the kill: the record's writer drops it before its next line.
                if (end == std::string::npos) return "";
                if (nlohmann::json::parse(text->begin() + long(start), text->begin() + long(end), nullptr, false).is_discarded())
                    return "line " + std::to_string(line) + " is not JSON";
                start = end + 1;
                ++line;
            }
            return "";
        }
        if (name.ends_with(".json") && nlohmann::json::parse(*text, nullptr, false).is_discarded()) return "is not JSON";
        return "";
    }

    static std::string CheckDatabase(const std::string& path) {
        // Read-write, as the next start opens it: a journal left by a kill is rolled back first.
        sqlite3* db = nullptr;
        std::string result;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            result = std::string("cannot be opened: ") + sqlite3_errmsg(db);
        } else {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW) {
                const char* verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                if (!verdict || std::string(verdict) != "ok") result = std::string("integrity: ") + (verdict ? verdict : "?");
            } else {
                result = std::string("integrity check failed: ") + sqlite3_errmsg(db);
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return result;
    }

    std::string _folder;
};

}  // namespace Robustness
