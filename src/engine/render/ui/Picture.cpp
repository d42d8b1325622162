/*
 * Registers the picture widget under "Picture", adding its sprite and aspect fields to the shared
 * ones.
 */
#include "engine/render/ui/Picture.h"

#include "engine/render/ui/WidgetFields.h"

namespace Engine::UI {

REGISTER_COMPONENT_AS(Engine::UI::Picture, "Picture") {
    WidgetFields(type).Field("sprite", &Picture::sprite).Field("preserveAspect", &Picture::preserveAspect);
}

}  // namespace Engine::UI
