#include "shell/sound/SoundManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Runtime.h"
#include "game/launch/LaunchEvents.h"
#include "game/level/Keys.h"
#include "game/level/LevelEvents.h"
#include "game/pucks/PuckEvents.h"

void SoundManager::Awake() {
    if (instance && instance != this) {
        _duplicate = true;
        Engine::Destroy(gameObject());
        return;
    }
    instance = this;
    Engine::Runtime::Current().DontDestroyOnLoad(gameObject());
    // The stored choice is the player's: it holds from the first frame on.
    if (audioSource) audioSource->SetEnabled(Engine::Prefs::GetInt(Keys::Sounds, 0) == 0);
}

void SoundManager::OnEnable() {
    if (_duplicate) return;
    PuckEvents& pucks = context().Get<PuckEvents>();
    context().Get<LaunchEvents>().OnPuckLaunch.Subscribe(this, [this] { Play(launch); });
    context().Get<LevelEvents>().OnWinGame.Subscribe(this, [this] { Play(win); });
    pucks.OnMerge.Subscribe(this, [this] { Play(merge); });
    pucks.OnCollider.Subscribe(this, [this] { Collider(); });
    pucks.OnCombo2x.Subscribe(this, [this] { Play(merge2x); });
    pucks.OnCombo3x.Subscribe(this, [this] { Play(merge3x); });
}

void SoundManager::OnDisable() {
    PuckEvents& pucks = context().Get<PuckEvents>();
    context().Get<LaunchEvents>().OnPuckLaunch.Unsubscribe(this);
    context().Get<LevelEvents>().OnWinGame.Unsubscribe(this);
    pucks.OnMerge.Unsubscribe(this);
    pucks.OnCollider.Unsubscribe(this);
    pucks.OnCombo2x.Unsubscribe(this);
    pucks.OnCombo3x.Unsubscribe(this);
}

void SoundManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SoundManager::SoundsMute() {
    if (Engine::Prefs::GetInt(Keys::Sounds, 0) != 0) {
        if (audioSource) audioSource->SetEnabled(true);
        Engine::Prefs::SetInt(Keys::Sounds, 0);
    } else {
        if (audioSource) audioSource->SetEnabled(false);
        Engine::Prefs::SetInt(Keys::Sounds, 1);
    }
}

void SoundManager::Play(const Engine::SoundClip& clip) {
    if (audioSource) audioSource->PlayOneShot(clip);
}

void SoundManager::Collider() {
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
        .Field("collider", &SoundManager::collider);
}
