#pragma once
// Shows the localized text of `key` on the text widget of its object when it starts, and again
// when it is shown after the texts or the language changed (or at once, while it is on screen).
// A key the table lacks leaves the widget's own (English) text. Widgets are found through the
// component registry, so the kit needs no widget headers: the mesh text is the component
// registered as "TextMeshPro", the plain text any other component of the object whose registered
// type has a "text" field, else a "label" field (buttons, toggles). `field` names another field
// to fill instead (a toggle's "onLabel"); one object may carry several of these components.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "kit/TextTransformation.h"

class VelmoraLocalizationText : public Engine::Component {
public:
    static constexpr const char* MESH_TEXT_TYPE = "TextMeshPro";

    std::string key;
    std::string field;
    TextTransformation textTransformation = TextTransformation::AsIs;
    Engine::Ref<Engine::Component> textComponent;
    Engine::Ref<Engine::Component> textMeshComponent;

    // The widgets, looked up on this object on first use and remembered.
    Engine::Component* TextComponent();
    Engine::Component* TextMeshComponent();

    void Start() override;
    void OnEnable() override;
    void Update() override;

    // Upper or lower case by the rules of the current language (UTF-8 aware).
    static std::string Transform(const std::string& text, TextTransformation how);

private:
    void Apply();
    bool _started = false;
    unsigned _appliedRevision = 0;
};
