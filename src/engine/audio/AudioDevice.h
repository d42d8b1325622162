#pragma once
// The sound output. Opened by the windowed game; headless runs and tests never open it, and
// then a play is only recorded in the trace ("sound", clip name). Clips are synthesized on
// first use and kept. The device and its clips belong to the process (there is one sound
// card); the count of plays belongs to each game context.
#include <map>
#include <memory>
#include <string>

namespace Engine {

// The per-game slot the play counters read.
struct PlayCounts;

class AudioDevice {
public:
    // Opens SDL_mixer; false (and one log line) when there is no audio device.
    static bool Open();
    static void Close();
    static bool IsOpen();

    // Records the play and, with an open device, starts the clip on a free channel, `note`
    // semitones higher. Plays are counted and traced by the clip's name alone.
    static void PlayOneShot(const std::string& clip, float volume = 1, int note = 0);

    // Plays of the current context recorded since its start or the last ResetCounters (tests
    // read these without a trace file).
    static int PlayCount(const std::string& clip);
    static int TotalPlays();
    static void ResetCounters();
};

}  // namespace Engine
