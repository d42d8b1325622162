#pragma once
// Starts the crash reporter when the scene starts: the dependency check runs in the
// background; with everything available the default instance brings the reporter up,
// otherwise one error line says why and the game goes on without it.
#include "engine/core/Component.h"

namespace Init {

class CrashlyticsInit : public Engine::Component {
public:
    void Start() override;

private:
    Engine::Routine AwaitDependencies();
};

}  // namespace Init
