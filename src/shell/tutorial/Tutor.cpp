#include "shell/tutorial/Tutor.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

void Tutor::Update() {
    if (Engine::Input::GetPointerDown()) Engine::Destroy(gameObject());
}

REGISTER_COMPONENT(Tutor) {}
