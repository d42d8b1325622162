#pragma once
// Shows the localized text of `key` on the text widget of its object, once, when it starts.
// Widgets are found through the component registry, so the kit needs no widget headers: the
// mesh text is the component registered as "TextMeshPro", the plain text any other component of
// the object whose registered type has a "text" field.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "kit/TextTransformation.h"

class VelmoraLocalizationText : public Engine::Component {
public:
    static constexpr const char* MESH_TEXT_TYPE = "TextMeshPro";

    std::string key;
    TextTransformation textTransformation = TextTransformation::AsIs;
    Engine::Ref<Engine::Component> textComponent;
    Engine::Ref<Engine::Component> textMeshComponent;

    // The widgets, looked up on this object on first use and remembered.
    Engine::Component* TextComponent();
    Engine::Component* TextMeshComponent();

    void Start() override;

    // Upper or lower case by the rules of the current language (UTF-8 aware).
    static std::string Transform(const std::string& text, TextTransformation how);
};
