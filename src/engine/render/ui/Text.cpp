/*
 * Registers the text widget for data, adding its own fields to the shared ones.
 */
#include "engine/render/ui/Text.h"

#include "engine/core/EnumNames.h"
#include "engine/render/ui/WidgetFields.h"

namespace Engine::UI {

REGISTER_COMPONENT_AS(Engine::UI::Text, "Text") {
    // Kept in the order of TextAlign's values, 0 to 2, which ties each name to its enumerator.
    static const char* const aligns[] = {"left", "center", "right"};
    WidgetFields(type)
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("shadow", &Text::shadow)
        .Setter("alignment", [](Text& t, const nlohmann::json& j, FieldContext&) {
            t.alignment = ReadEnumName<TextAlign>(j, aligns);
        });
}

}  // namespace Engine::UI
