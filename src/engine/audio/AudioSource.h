#pragma once
// Plays clips as one-shots through the AudioDevice. Nothing plays while the component is
// disabled (the mute switch disables it).
#include "engine/audio/SoundClip.h"
#include "engine/core/Component.h"

namespace Engine {

class AudioSource : public Component {
public:
    float volume = 1;

    // Returns whether it played (false while disabled or on an inactive object).
    bool PlayOneShot(const SoundClip& clip, int note = 0);
};

}  // namespace Engine
