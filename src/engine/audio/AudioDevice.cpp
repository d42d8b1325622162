#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <vector>

#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace Engine {
namespace {

struct Loaded {
    std::vector<int16_t> pcm;
    Mix_Chunk* chunk = nullptr;
};

bool _open = false;
std::map<std::string, Loaded>& Cache() {
    static std::map<std::string, Loaded> cache;
    return cache;
}

Mix_Chunk* ChunkFor(const std::string& clip) {
    auto& entry = Cache()[clip];
    if (!entry.chunk) {
        entry.pcm = ClipSynth::Synthesize(clip);
        if (entry.pcm.empty()) return nullptr;
        entry.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(entry.pcm.data()),
                                        static_cast<Uint32>(entry.pcm.size() * sizeof(int16_t)));
    }
    return entry.chunk;
}

}  // namespace

bool AudioDevice::Open() {
    if (_open) return true;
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
    _open = true;
    return true;
}

void AudioDevice::Close() {
    if (!_open) return;
    Mix_HaltChannel(-1);
    for (auto& [name, entry] : Cache())
        if (entry.chunk) Mix_FreeChunk(entry.chunk);
    Cache().clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _open = false;
}

bool AudioDevice::IsOpen() { return _open; }

void AudioDevice::PlayOneShot(const std::string& clip, float volume) {
    ++_plays[clip];
    if (Trace::Enabled()) Trace::Record("sound", clip);
    if (!_open) return;
    if (Mix_Chunk* chunk = ChunkFor(clip)) {
        Mix_VolumeChunk(chunk, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
        Mix_PlayChannel(-1, chunk, 0);  // no free channel: the sound is skipped
    }
}

int AudioDevice::PlayCount(const std::string& clip) {
    auto it = _plays.find(clip);
    return it == _plays.end() ? 0 : it->second;
}

int AudioDevice::TotalPlays() {
    int n = 0;
    for (auto& [k, v] : _plays) n += v;
    return n;
}

void AudioDevice::ResetCounters() { _plays.clear(); }

}  // namespace Engine
