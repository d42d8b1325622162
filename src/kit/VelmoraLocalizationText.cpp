/*
 * Puts the localized text for a key on a text widget of the same object, finding the widget and
 * its field by name through the component registry. Start, OnEnable and Update all lead to Apply,
 * which looks up the text, picks the widget, has Transform change the case and writes through the
 * field's registered setter. Apply stores the revision it worked from, and the later calls compare
 * against it, so an unchanged table costs one comparison per update.
 */
#include "kit/VelmoraLocalizationText.h"

#include <locale>

#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/TextUtf8.h"
#include "kit/VelmoraLocalization.h"

REGISTER_COMPONENT(VelmoraLocalizationText) {
    type.Field("key", &VelmoraLocalizationText::key)
        .Field("field", &VelmoraLocalizationText::field)
        .Setter("textTransformation", [](VelmoraLocalizationText& c, const nlohmann::json& j, Engine::FieldContext&) {
            // The type test comes first because get<int>() on a string would throw the JSON
            // library's error instead of this message.
            if (!j.is_number_integer() || j.get<int>() < 0 || j.get<int>() > 2)
                throw Engine::FieldError("expected 0 (AsIs), 1 (ToLower) or 2 (ToUpper)");
            c.textTransformation = static_cast<TextTransformation>(j.get<int>());
        });
}

namespace {

// Field setters demand a context for looking up objects and templates; a plain string needs
// neither, so both lookups answer null.
class NoReferences : public Engine::FieldContext {
public:
    Engine::GameObject* ResolveObject(const std::string&) override { return nullptr; }
    const Engine::Template* ResolveTemplate(const std::string&) override { return nullptr; }
    bool Validating() const override { return false; }
};

bool HasField(const Engine::Component& c, const std::string& field) {
    const auto* type = Engine::ComponentRegistry::ProcessWide().Find(c.TypeName());
    // A component whose type is not registered counts as having no fields.
    return type && type->fields.count(field) != 0;
}

// The first live component with field `field` whose type is (or, with `exclude`, is not) `typeName`.
Engine::Component* FindWidget(Engine::GameObject* object, const std::string& field, const std::string& typeName,
                              bool exclude) {
    for (const auto& c : object->components())
        if (!c->IsRemoved() && HasField(*c, field) && ((typeName == c->TypeName()) != exclude)) return c.get();
    return nullptr;
}

// The field that carries the widget's text: `wanted` if set, else "text", else "label".
std::string TextField(const Engine::Component& widget, const std::string& wanted) {
    if (!wanted.empty()) return wanted;
    return HasField(widget, "text") ? "text" : "label";
}

bool SetText(Engine::Component& widget, const std::string& fieldName, const std::string& text) {
    const auto* type = Engine::ComponentRegistry::ProcessWide().Find(widget.TypeName());
    if (!type) return false;
    auto field = type->fields.find(fieldName);
    if (field == type->fields.end()) return false;
    // Writing through the registered setter runs whatever the widget does on a change of that
    // field, just as loading it from JSON would.
    NoReferences context;
    field->second(widget, nlohmann::json(text), context);
    return true;
}

const std::locale& Utf8Locale() {
    static const std::locale locale = [] {
        try {
            // Throws where the system lacks this locale; the classic one then stands in, under
            // which letters outside ASCII may keep their case.
            return std::locale("C.UTF-8");
        } catch (const std::exception&) {
            return std::locale::classic();
        }
    }();
    return locale;
}

}  // namespace

std::string VelmoraLocalizationText::Transform(const std::string& text, TextTransformation how) {
    if (how == TextTransformation::AsIs) return text;
    const bool turkish = VelmoraSpace::VelmoraLocalization::Current().currentLanguage == VelmoraLanguages::Turkish;
    std::u32string s;
    for (char32_t c : Engine::Utf8::Decode(text)) {
        if (how == TextTransformation::ToUpper) {
            // The sharp s has no single capital in common use: "Schließen" -> "SCHLIESSEN".
            if (c == U'\u00DF') { s += U"SS"; continue; }
            // Turkish pairs i with dotted İ and dotless ı with I, which the general mapping does
            // not do: "ilk" becomes "İLK", not "ILK". These cases must come before the locale's
            // own.
            if (turkish && c == U'i') c = U'\u0130';
            else if (turkish && c == U'\u0131') c = U'I';
            else c = static_cast<char32_t>(std::toupper(static_cast<wchar_t>(c), Utf8Locale()));
        } else {
            if (turkish && c == U'I') c = U'\u0131';
            else if (turkish && c == U'\u0130') c = U'i';
            else c = static_cast<char32_t>(std::tolower(static_cast<wchar_t>(c), Utf8Locale()));
        }
        s += c;
    }
    return Engine::Utf8::Encode(s);
}

Engine::Component* VelmoraLocalizationText::TextComponent() {
    if (!textComponent) textComponent = FindWidget(gameObject(), field.empty() ? "text" : field, MESH_TEXT_TYPE, true);
    // Every component is tried for "text" before "label" is considered, so a text widget wins over
    // a button listed ahead of it. A field named explicitly has no such fallback.
    if (!textComponent && field.empty()) textComponent = FindWidget(gameObject(), "label", MESH_TEXT_TYPE, true);
    return textComponent.get();
}

Engine::Component* VelmoraLocalizationText::TextMeshComponent() {
    if (!textMeshComponent) textMeshComponent = FindWidget(gameObject(), field.empty() ? "text" : field, MESH_TEXT_TYPE, false);
    return textMeshComponent.get();
}

void VelmoraLocalizationText::Apply() {
    // Stored before anything can return early; otherwise a missing widget or text would make
    // Update repeat the work, and the error, on each call.
    _appliedRevision = VelmoraSpace::VelmoraLocalization::Revision();
    const std::string localized = VelmoraSpace::VelmoraLocalization::GetLocalizedText(key);
    Engine::Component* widget = TextComponent();
    if (!widget) widget = TextMeshComponent();
    if (!widget) {
        Engine::Log::Error("No Text component attached!!");
        return;
    }
    // Without a text for the key the widget keeps the English text it was made with.
    if (localized.empty()) return;
    SetText(*widget, TextField(*widget, field), Transform(localized, textTransformation));
}

void VelmoraLocalizationText::Start() {
    _started = true;
    Apply();
}

void VelmoraLocalizationText::OnEnable() {
    // Being enabled before Start does nothing here, as Start makes the first Apply itself.
    if (_started && _appliedRevision != VelmoraSpace::VelmoraLocalization::Revision()) Apply();
}

void VelmoraLocalizationText::Update() {
    if (_appliedRevision != VelmoraSpace::VelmoraLocalization::Revision()) Apply();
}
