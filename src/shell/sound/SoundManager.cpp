/*
 * Connects launch, level and puck events to one-shot clips on a single audio source. Awake claims
 * the context's slot or marks the object as a duplicate, OnEnable connects the events unless it is
 * one, and OnDestroy frees the slot. A merge's value arrives through its own event and is kept for
 * the merge and combo sounds. The sound switch works by enabling the source; a stored 0, or no
 * stored value, means on.
 */
#include "shell/sound/SoundManager.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Context.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Runtime.h"
#include "game/hubs/Keys.h"
#include "game/hubs/LaunchEvents.h"
#include "game/hubs/LevelEvents.h"
#include "game/hubs/PuckEvents.h"

// The game's one sound manager.
struct TheSoundManager {
    // Not owned: Awake sets it and OnDestroy clears it, so it is null while no manager is up.
    SoundManager* manager = nullptr;
};

SoundManager* SoundManager::Of(Engine::Context& context) { return context.Get<TheSoundManager>().manager; }

void SoundManager::Awake() {
    SoundManager*& manager = context().Get<TheSoundManager>().manager;
    if (manager && manager != this) {
        // OnEnable checks this flag; a duplicate that connected as well would play every event
        // twice.
        _duplicate = true;
        Engine::Destroy(gameObject());
        return;
    }
    manager = this;
    context().runtime().DontDestroyOnLoad(gameObject());
    // The stored choice is the player's: it holds from the first frame on.
    if (audioSource) audioSource->SetEnabled(Engine::Prefs::GetInt(Keys::Sounds, 0) == 0);
}

void SoundManager::OnEnable() {
    if (_duplicate) return;
    PuckEvents& pucks = context().Get<PuckEvents>();
    _connections += context().Get<LaunchEvents>().OnPuckLaunch.Connect([this] { Play(launch); });
    _connections += context().Get<LevelEvents>().OnWinGame.Connect([this] { Play(win); });
    // A merge raises its new value (for the spawners) just before OnMerge: the note follows it.
    _connections += pucks.OnAddValueToSpawner.Connect([this](int value) { _mergeValue = value; });
    // A merge to 256 plays the chime and the sparkle, both at note 9; a merge to 128 plays the
    // chime alone at note 7.
    _connections += pucks.OnMerge.Connect([this] {
        Play(merge, MergeNote(_mergeValue));
        if (_mergeValue >= BIG_VALUE) Play(sparkle, MergeNote(_mergeValue));
    });
    _connections += pucks.OnCollider.Connect([this] { Collider(); });
    _connections += pucks.OnCombo2x.Connect([this] { Play(merge2x, MergeNote(_mergeValue)); });
    _connections += pucks.OnCombo3x.Connect([this] { Play(merge3x, MergeNote(_mergeValue)); });
}

void SoundManager::OnDisable() { _connections.Clear(); }

void SoundManager::OnDestroy() {
    SoundManager*& manager = context().Get<TheSoundManager>().manager;
    // A duplicate being destroyed must leave the first manager's slot alone.
    if (manager == this) manager = nullptr;
}

// Goes by the stored value, not the source's state, so the choice flips and is kept even without
// an audio source.
void SoundManager::SoundsMute() {
    if (Engine::Prefs::GetInt(Keys::Sounds, 0) != 0) {
        if (audioSource) audioSource->SetEnabled(true);
        Engine::Prefs::SetInt(Keys::Sounds, 0);
    } else {
        if (audioSource) audioSource->SetEnabled(false);
        Engine::Prefs::SetInt(Keys::Sounds, 1);
    }
}

int SoundManager::MergeNote(int value) {
    int index = 0;
    // Counts the halvings down to 2, giving 1 for a 4 and 3 for a 16. Integer division then makes
    // the notes climb by 1 and 2 in turn: 4, 8, 16, 32 give 0, 1, 3, 4. The cap of 11 holds 4096
    // and everything above it at 15, and std::max lifts the -1 of a 2 to 0.
    while (value > 2 && index < 11) { value >>= 1; ++index; }
    return std::max(0, 3 * (index - 1) / 2);  // a 4 at the base, a 4096 a tenth and more above
}

void SoundManager::PlayCelebration() { Play(celebration); }

void SoundManager::Play(const Engine::SoundClip& clip, int note) {
    if (audioSource) audioSource->PlayOneShot(clip, note);
}

void SoundManager::Collider() {
    // The flag stays set until ColliderSoundDelay clears it, so dropped collisions do not lengthen
    // the window.
    if (_isColliderSoundDelay) return;
    Play(collider);
    _isColliderSoundDelay = true;
    StartCoroutine(ColliderSoundDelay());
}

Engine::Routine SoundManager::ColliderSoundDelay() {
    co_await Engine::WaitForSeconds(0.1f);
    _isColliderSoundDelay = false;
}

REGISTER_COMPONENT(SoundManager) {
    type.Field("audioSource", &SoundManager::audioSource)
        .Field("launch", &SoundManager::launch)
        .Field("win", &SoundManager::win)
        .Field("merge", &SoundManager::merge)
        .Field("merge2x", &SoundManager::merge2x)
        .Field("merge3x", &SoundManager::merge3x)
        .Field("collider", &SoundManager::collider)
        .Field("sparkle", &SoundManager::sparkle)
        .Field("celebration", &SoundManager::celebration);
}
