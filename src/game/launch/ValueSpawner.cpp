/*
 * Turns launches into new pucks: the launch event schedules Choose, which the subclass defines,
 * and CreatePuck bounds a value index and instantiates its template. The first puck comes straight
 * from Start, without a roll. Game over and the stop event share one handler, which cancels the
 * pending call and keeps later launches from scheduling another.
 */
#include "game/launch/ValueSpawner.h"

#include <algorithm>

#include "engine/core/Context.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "game/hubs/FailEvents.h"
#include "game/hubs/Keys.h"
#include "game/hubs/LaunchEvents.h"
#include "game/hubs/LevelEvents.h"

void ValueSpawner::Awake() { maxIndex = 4; }

void ValueSpawner::OnEnable() {
    _connections += context().Get<LaunchEvents>().OnPuckLaunch.Connect([this] { DelayCreatePuck(); });
    _connections += context().Get<FailEvents>().OnGameOver.Connect([this] { SetGameOver(); });
    _connections += context().Get<LevelEvents>().OnStopSpawner.Connect([this] { SetGameOver(); });
}

void ValueSpawner::OnDisable() {
    _connections.Clear();
    // Drops a choice still waiting out respawnTime, so a disabled spawner adds no late puck.
    CancelInvoke();
}

void ValueSpawner::Start() { CreatePuck(StartIndex(Engine::Prefs::GetInt(Keys::Level))); }

void ValueSpawner::DelayCreatePuck() {
    if (_isGameOver) {
        CancelInvoke();
        return;
    }
    Invoke([this] { Choose(); }, respawnTime);
}

void ValueSpawner::SetGameOver() {
    CancelInvoke();
    _isGameOver = true;
}

int ValueSpawner::ValueIndex(int value) {
    // Doubles v along with the index: 8 is found at i = 2, while 6 matches nothing and gives -1.
    for (int i = 0, v = 2; i < VALUE_COUNT; ++i, v *= 2)
        if (v == value) return i;
    return -1;
}

void ValueSpawner::FindMinValue() {
    // With nothing on record the last recognised minimum stands, so a puck still comes.
    if (puckValuesOnField.empty()) {
        Randomize(indexOfvalue);
        return;
    }
    minIndex = 0;
    // The strict comparison keeps the first of equal values: 8, 4, 4 gives minIndex 1.
    for (size_t k = 1; k < puckValuesOnField.size(); ++k)
        if (puckValuesOnField[k] < puckValuesOnField[static_cast<size_t>(minIndex)]) minIndex = static_cast<int>(k);
    ConverPuckValue(puckValuesOnField[static_cast<size_t>(minIndex)]);
}

void ValueSpawner::ConverPuckValue(int puckValue) {
    const int index = ValueIndex(puckValue);
    // An unrecognised value leaves the previous index in place, and the roll still goes ahead
    // around it.
    if (index >= 0) indexOfvalue = index;
    Randomize(indexOfvalue);
}

void ValueSpawner::Randomize(int indexOfPuckOnArray) {
    const int r = Engine::Random::Range(0, ROLL_OUTCOMES);
    CreatePuck(IndexForRoll(indexOfPuckOnArray, r));
}

void ValueSpawner::CreatePuck(int index) {
    if (pucksPrefabList.empty()) return;
    index = std::max(index, 0);
    // With maxIndex 4 a requested 6 becomes 4, the template for 32; a torus level keeps the 6 if
    // the list is long enough.
    if (!isDonutsLevel) index = std::min(index, maxIndex);
    // Beyond the list (torus levels have no upper bound) the largest template stands in.
    index = std::min(index, static_cast<int>(pucksPrefabList.size()) - 1);
    if (const Engine::Template* t = pucksPrefabList[static_cast<size_t>(index)])
        t->Instantiate(transform()->position(), startAngle);
}
