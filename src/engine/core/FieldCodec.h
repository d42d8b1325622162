#pragma once
// How one designer-set field is read from JSON. Each type the registry accepts has a codec;
// a codec throws FieldError with a short reason, which the loader turns into a message
// naming the file, the object and the field.
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {

class GameObject;
class Template;

class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a field may refer to while its tree is being built: objects of the same tree by path
// ("Arrow/Tip", "" for the root), scene objects by "/Name", and templates by name.
class FieldContext {
public:
    virtual ~FieldContext() = default;
    // Returns nullptr for an unknown path (the loader has already validated paths).
    virtual GameObject* ResolveObject(const std::string& path) = 0;
    virtual const Template* ResolveTemplate(const std::string& name) = 0;
    // Validation pass: true while fields are only being checked on a probe.
    virtual bool Validating() const = 0;
};

// Designer numbers are sizes, speeds, masses and places in metres and seconds. Beyond this
// magnitude, or not finite as a float, a number is a mistake that the physics would abort on.
constexpr float MAX_DESIGN_NUMBER = 1e6f;
// Where objects may end up in the world, in metres, their places and scales multiplied out.
constexpr float MAX_WORLD_COORDINATE = 1e7f;
// The number as a float within ±MAX_DESIGN_NUMBER; throws FieldError otherwise.
float ReadNumber(const nlohmann::json& j);
// An integer that fits an int; throws FieldError otherwise.
int ReadInteger(const nlohmann::json& j);

template <class F, class = void>
struct FieldCodec;  // no codec: the registry refuses the field at compile time

template <>
struct FieldCodec<int> {
    static void Read(const nlohmann::json& j, int& out, FieldContext&) { out = ReadInteger(j); }
};
template <>
struct FieldCodec<float> {
    static void Read(const nlohmann::json& j, float& out, FieldContext&) { out = ReadNumber(j); }
};
template <>
struct FieldCodec<bool> {
    static void Read(const nlohmann::json& j, bool& out, FieldContext&) {
        if (!j.is_boolean()) throw FieldError("expected true or false");
        out = j.get<bool>();
    }
};
template <>
struct FieldCodec<std::string> {
    static void Read(const nlohmann::json& j, std::string& out, FieldContext&) {
        if (!j.is_string()) throw FieldError("expected a string");
        out = j.get<std::string>();
    }
};

float ReadComponent(const nlohmann::json& j, size_t i);

template <>
struct FieldCodec<Vector2> {
    static void Read(const nlohmann::json& j, Vector2& out, FieldContext&) {
        if (!j.is_array() || j.size() != 2) throw FieldError("expected [x, y]");
        out = {ReadComponent(j, 0), ReadComponent(j, 1)};
    }
};
template <>
struct FieldCodec<Vector3> {
    static void Read(const nlohmann::json& j, Vector3& out, FieldContext&) {
        if (!j.is_array() || j.size() != 3) throw FieldError("expected [x, y, z]");
        out = {ReadComponent(j, 0), ReadComponent(j, 1), ReadComponent(j, 2)};
    }
};
// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quaternion> {
    static void Read(const nlohmann::json& j, Quaternion& out, FieldContext& ctx) {
        Vector3 e;
        FieldCodec<Vector3>::Read(j, e, ctx);
        out = Quaternion::Euler(e);
    }
};
template <>
struct FieldCodec<Color> {
    static void Read(const nlohmann::json& j, Color& out, FieldContext&);
};
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const nlohmann::json& j, E& out, FieldContext&) {
        if (!j.is_number_integer()) throw FieldError("expected an integer (enum value)");
        out = static_cast<E>(ReadInteger(j));
    }
};
template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const nlohmann::json& j, std::vector<T>& out, FieldContext& ctx) {
        if (!j.is_array()) throw FieldError("expected an array");
        std::vector<T> values(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                FieldCodec<T>::Read(j[i], values[i], ctx);
            } catch (const FieldError& e) {
                throw FieldError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
        out = std::move(values);
    }
};

// Object references: a path in the same tree, "/Name" for a scene object, or null.
GameObject* ReadObjectReference(const nlohmann::json& j, FieldContext& ctx);

template <>
struct FieldCodec<GameObject*> {
    static void Read(const nlohmann::json& j, GameObject*& out, FieldContext& ctx) {
        out = ReadObjectReference(j, ctx);
    }
};
template <>
struct FieldCodec<Ref<GameObject>> {
    static void Read(const nlohmann::json& j, Ref<GameObject>& out, FieldContext& ctx) {
        out = ReadObjectReference(j, ctx);
    }
};
// A reference to a component: the first component of that type on the referenced object, or
// with "path#N" the N-th one counted from 0 (an object with a trigger and a solid circle).
template <class C>
struct FieldCodec<C*, std::enable_if_t<!std::is_same_v<C, GameObject> && !std::is_same_v<C, const Template>>> {
    static void Read(const nlohmann::json& j, C*& out, FieldContext& ctx);
};
template <>
struct FieldCodec<const Template*> {
    static void Read(const nlohmann::json& j, const Template*& out, FieldContext& ctx);
};

}  // namespace Engine

#include "engine/core/GameObject.h"

namespace Engine {
template <class C>
void FieldCodec<C*, std::enable_if_t<!std::is_same_v<C, GameObject> && !std::is_same_v<C, const Template>>>::Read(
    const nlohmann::json& j, C*& out, FieldContext& ctx) {
    size_t which = 0;
    nlohmann::json path = j;
    if (j.is_string()) {
        const std::string text = j.get<std::string>();
        if (const size_t hash = text.rfind('#'); hash != std::string::npos) {
            const std::string digits = text.substr(hash + 1);
            if (digits.empty() || digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos)
                throw FieldError("expected \"path#N\" with N a component number, not \"" + text + "\"");
            which = std::stoul(digits);
            path = text.substr(0, hash);
        }
    }
    GameObject* o = ReadObjectReference(path, ctx);
    out = nullptr;
    if (!o) return;
    std::vector<C*> all;
    o->GetComponents<C>(all);
    if (which < all.size()) out = all[which];
    if (!out && !ctx.Validating()) throw FieldError("the referenced object lacks the component");
}
}  // namespace Engine
