/*
 * Hands a one-shot to the audio device at the component's own volume, refusing empty clip names
 * and sources that are inactive.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/ComponentRegistry.h"

namespace Engine {

bool AudioSource::PlayOneShot(const SoundClip& clip, int note) {
    if (clip.empty() || !gameObject() || !isActiveAndEnabled()) return false;
    AudioDevice::PlayOneShot(clip.name, volume, note);
    return true;
}

REGISTER_COMPONENT(AudioSource) { type.Field("volume", &AudioSource::volume); }

}  // namespace Engine
