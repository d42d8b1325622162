/*
 * Puts a control puck on the field at start and another `respawnTime` after each launch, taking
 * templates from the queue in turn. Awake settles the starting index from the stored level before
 * Start creates the first puck. Game over or a spawner stop cancels a pending puck and keeps later
 * launches from scheduling more.
 */
#include "game/launch/PuckSpawner.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Context.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Template.h"
#include "game/hubs/FailEvents.h"
#include "game/hubs/Keys.h"
#include "game/hubs/LaunchEvents.h"
#include "game/hubs/LevelEvents.h"

int PuckSpawner::StartQueueIndex(int layout, int designerIndex) {
    switch (layout) {
        case 4: case 15: return 1;
        case 5: case 16: case 17: case 18: return 4;
        default: return designerIndex;
    }
}

void PuckSpawner::Awake() { queueIndex = StartQueueIndex(Engine::Prefs::GetInt(Keys::Level), queueIndex); }

void PuckSpawner::OnEnable() {
    _connections += context().Get<LaunchEvents>().OnPuckLaunch.Connect([this] {
        DelayCreatePuck();
        HideLocker();
    });
    _connections += context().Get<FailEvents>().OnGameOver.Connect([this] { SetGameOver(); });
    _connections += context().Get<LevelEvents>().OnStopSpawner.Connect([this] { SetGameOver(); });
}

void PuckSpawner::OnDisable() {
    _connections.Clear();
    CancelInvoke();
}

void PuckSpawner::Start() { CreatePuck(); }

void PuckSpawner::CreatePuck() {
    if (pucksQueue.empty()) return;
    // Wraps the queue: with 3 templates, index 3 becomes 0. A start index beyond a short queue
    // also falls back to 0.
    if (queueIndex < 0 || queueIndex >= static_cast<int>(pucksQueue.size())) queueIndex = 0;
    const Engine::Template* next = pucksQueue[static_cast<size_t>(queueIndex)];
    ++queueIndex;
    // A null entry creates nothing, yet its turn is used up.
    if (next) next->Instantiate(transform()->position(), startAngle);
}

void PuckSpawner::DelayCreatePuck() {
    if (_isGameOver) {
        CancelInvoke();
        return;
    }
    Invoke([this] { CreatePuck(); }, respawnTime);
}

void PuckSpawner::HideLocker() {
    if (puckLocker) puckLocker->SetActive(false);
}

void PuckSpawner::SetGameOver() {
    // Cancelling drops a puck already scheduled; the flag covers launches that come later.
    CancelInvoke();
    _isGameOver = true;
}

REGISTER_COMPONENT(PuckSpawner) {
    type.Field("startAngle", &PuckSpawner::startAngle)
        .Field("respawnTime", &PuckSpawner::respawnTime)
        .Field("puckLocker", &PuckSpawner::puckLocker)
        .Field("pucksQueue", &PuckSpawner::pucksQueue)
        .Field("queueIndex", &PuckSpawner::queueIndex);
}
