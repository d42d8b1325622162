#pragma once
// Turns game events into one-shot sounds. One instance per game: the first one made survives
// scene loads, later copies remove themselves. Collision sounds are throttled
// to one start per 0.1 s; collisions inside that window are dropped, not queued.
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/Component.h"
#include "engine/core/Connection.h"

// The per-game slot Of(context) reads: the game's one sound manager.
struct TheSoundManager;

class SoundManager : public Engine::Component {
public:
    // The game's sound manager (the first one made), or null.
    static SoundManager* Of(Engine::Context& context);

    Engine::AudioSource* audioSource = nullptr;
    Engine::SoundClip launch{"launch"}, win{"win"}, merge{"merge"}, merge2x{"merge2x"}, merge3x{"merge3x"},
        collider{"collision"}, sparkle{"sparkle"}, celebration{"celebration"};
    static constexpr int BIG_VALUE = 256;  // merges to this and up add a sparkle

    // Semitones above the base chime for a merge to `value`: higher for higher values.
    static int MergeNote(int value);
    // The win's celebration, played by the win screen when the winning puck arrives.
    void PlayCelebration();

    // Flips the sound switch and stores it.
    void SoundsMute();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Play(const Engine::SoundClip& clip, int note = 0);
    void Collider();
    Engine::Routine ColliderSoundDelay();

    bool _isColliderSoundDelay = false;
    int _mergeValue = 2;
    bool _duplicate = false;
    Engine::Connections _connections;  // to the game events it plays
};
