#pragma once
// The persistent data folder: $XDG_DATA_HOME/net.puckmerge.game, else
// ~/.local/share/net.puckmerge.game, or the folder given with --data-dir. By default the log
// and crash reports live apart, in $XDG_STATE_HOME/net.puckmerge.game (else
// ~/.local/state/net.puckmerge.game); a folder given keeps everything. Each game context
// chooses its own; without a context there is none.
#include <string>

#include "engine/core/Context.h"

namespace Engine {

class DataFolder {
public:
    // Creates the folder (and parents). Returns false and logs when it cannot.
    static bool Use(const std::string& folder);
    static std::string DefaultPath();
    static std::string DefaultStatePath();
    // Use(DefaultPath()) with the state folder apart; the first time, the data an earlier
    // version kept in $XDG_DATA_HOME/puckmerge (which an install to ~/.local shares with the
    // assets) moves over.
    static bool UseDefault();
    // Where the log and crash reports go.
    static const std::string& StatePath();
    static std::string StateFile(const std::string& name) { return StatePath() + "/" + name; }
    // False until Use() is called: programs without a data folder (benchmarks, tools) keep
    // preferences in memory instead of scattering files into the working directory.
    static bool Chosen() {
        const State* s = Find();
        return s && s->chosen;
    }
    static const std::string& Path();
    static std::string File(const std::string& name) { return Path() + "/" + name; }

    // Takes an advisory lock on the folder for this process, so that a second game on the same
    // folder does not overwrite the first one's files. False (and one line) when another
    // process holds it. The kernel drops the lock when the process ends, however it ends.
    static bool Lock();
    static void Unlock();
    // The last Lock() failed because another running game holds the folder.
    static bool HeldByAnotherGame() {
        const State* s = Find();
        return s && s->heldElsewhere;
    }

private:
    struct State {
        std::string path = ".";
        std::string statePath;  // empty: the data folder
        bool chosen = false;
        int lockFd = -1;
        bool heldElsewhere = false;
        ~State();  // a context that ends unlocks its folder
    };
    static State* Find() {
        Context* c = Context::TryCurrent();
        return c ? c->Find<State>() : nullptr;
    }
    static State& Current() { return Shared<State>(); }
};

}  // namespace Engine
