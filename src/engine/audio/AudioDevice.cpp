#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/ClipSynth.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace Engine {

// The plays of one game context.
struct PlayCounts {
    std::map<std::string, int> byClip;
};

namespace {

// Mix_QuickLoad_RAW does not copy the samples: chunk points into pcm, which must stay alive and
// unchanged as long as the chunk does.
struct Loaded {
    std::vector<int16_t> pcm;
    Mix_Chunk* chunk = nullptr;
};

// The process's one sound device and the clips loaded into it. The clips are synthesized from
// their names alone, so which game loaded one first is never seen.
struct Device {
    std::mutex lock;
    bool open = false;
    std::map<std::string, Loaded> clips;
};
Device _device;

// Called with the device locked.
Mix_Chunk* ChunkFor(const std::string& clip, int note) {
    auto& entry = _device.clips[note == 0 ? clip : clip + "#" + std::to_string(note)];
    if (!entry.chunk) {
        entry.pcm = ClipSynth::Synthesize(clip, note);
        if (entry.pcm.empty()) return nullptr;
        entry.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(entry.pcm.data()),
                                        static_cast<Uint32>(entry.pcm.size() * sizeof(int16_t)));
    }
    return entry.chunk;
}

// Where nothing could play a sound, SDL would still try every backend, and ALSA's attempt
// prints lines of its own. A sound server's socket, a sound card or a driver the user chose
// is worth the try.
std::string WhyNoSoundDevice() {
    if (const char* driver = std::getenv("SDL_AUDIODRIVER"); driver && *driver) return "";
    if (std::getenv("PULSE_SERVER")) return "";
    std::error_code ec;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        for (const char* socket : {"/pulse/native", "/pipewire-0"})
            if (std::filesystem::exists(std::string(runtime) + socket, ec)) return "";
    if (std::filesystem::exists("/dev/snd", ec)) return "";
    return "no sound server and no sound card (/dev/snd)";
}

}  // namespace

bool AudioDevice::Open() {
    std::lock_guard guard(_device.lock);
    if (_device.open) return true;
    if (const std::string why = WhyNoSoundDevice(); !why.empty()) {
        Log::Warning("No sound: " + why);
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No sound: ") + SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(ClipSynth::SAMPLE_RATE, AUDIO_S16SYS, 1, 1024) != 0) {
        Log::Warning(std::string("No sound: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(16);
    _device.open = true;
    return true;
}

void AudioDevice::Close() {
    std::lock_guard guard(_device.lock);
    if (!_device.open) return;
    // The order matters: channels stop before their chunks are freed, and chunks go before clear()
    // releases the samples they point to.
    Mix_HaltChannel(-1);
    for (auto& [name, entry] : _device.clips)
        if (entry.chunk) Mix_FreeChunk(entry.chunk);
    _device.clips.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _device.open = false;
}

bool AudioDevice::IsOpen() {
    std::lock_guard guard(_device.lock);
    return _device.open;
}

void AudioDevice::PlayOneShot(const std::string& clip, float volume, int note) {
    if (Context::HasCurrent()) ++Shared<PlayCounts>().byClip[clip];
    if (Trace::Enabled()) Trace::Record("sound", clip);
    std::lock_guard guard(_device.lock);
    if (!_device.open) return;
    if (Mix_Chunk* chunk = ChunkFor(clip, note)) {
        Mix_VolumeChunk(chunk, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
        Mix_PlayChannel(-1, chunk, 0);  // no free channel: the sound is skipped
    }
}

int AudioDevice::PlayCount(const std::string& clip) {
    const auto& plays = Shared<PlayCounts>().byClip;
    auto it = plays.find(clip);
    return it == plays.end() ? 0 : it->second;
}

int AudioDevice::TotalPlays() {
    int n = 0;
    for (auto& [k, v] : Shared<PlayCounts>().byClip) n += v;
    return n;
}

void AudioDevice::ResetCounters() { Shared<PlayCounts>().byClip.clear(); }

}  // namespace Engine
