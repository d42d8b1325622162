/*
 * Shows and hides a screen by switching its whole object.
 */
#include "engine/render/ui/Screen.h"

#include "engine/core/GameObject.h"
#include "engine/render/ui/WidgetFields.h"

namespace Engine::UI {

void Screen::Show() { gameObject()->SetActive(true); }
void Screen::Hide() { gameObject()->SetActive(false); }
// Reads the hierarchy, so an inactive parent gives false even after Show().
bool Screen::IsShown() const { return gameObject()->activeInHierarchy(); }

REGISTER_COMPONENT_AS(Engine::UI::Screen, "Screen") { WidgetFields(type); }

}  // namespace Engine::UI
