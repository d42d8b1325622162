#pragma once
// Templates (prefabs), scenes and layouts are JSON object trees:
//
//   { "name": "Puck2", "layer": 8, "position": [0, 0, 0], "rotation": [-90, 0, 0], "scale": 1,
//     "components": [ { "type": "Puck", "value": 2 }, { "type": "CircleCollider2D", "radius": 0.5 } ],
//     "children": [ { "name": "Ring", "active": false } ] }
//
// A node may instead instance another template: { "template": "Wall", "position": [...],
// "components": [ { "type": "Wall", "hits": 3 } ] } — its "components" then set fields of the
// template's components of that type (or add the component when it has none), and its
// "children" are added to the template's.
//
// Everything is checked when the file is read; a file with any error is refused whole, with
// one message per error naming the file, the object and the field, so nothing is created
// half-way.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"

namespace Engine {

class GameObject;
class Transform;

struct TemplateNode {
    std::string name;
    std::string templateRef;  // non-empty: an instance of that template
    bool hasName = false, hasActive = false, hasLayer = false, hasTag = false;
    bool hasPosition = false, hasRotation = false, hasScale = false;
    bool active = true;
    int layer = 0;
    std::string tag;
    Vector3 position{};
    Quaternion rotation{};
    Vector3 scale{1, 1, 1};
    struct ComponentData {
        const ComponentType* type = nullptr;
        nlohmann::json fields;  // object of field name -> value
    };
    std::vector<ComponentData> components;
    std::vector<TemplateNode> children;
};

class Template {
public:
    // Reads one node tree; on failure returns nullptr and appends messages to `errors`.
    static std::unique_ptr<Template> FromJson(const nlohmann::json& root, const std::string& file,
                                              std::vector<std::string>& errors);
    static std::unique_ptr<Template> FromFile(const std::string& path, std::vector<std::string>& errors);

    const std::string& name() const { return _root.name; }
    const std::string& file() const { return _file; }
    const TemplateNode& root() const { return _root; }

    // Creates the tree; Awake/OnEnable run after every field of the tree is set.
    GameObject* Instantiate(Vector3 position, Quaternion rotation, Transform* parent = nullptr) const;
    GameObject* Instantiate(Transform* parent = nullptr) const;

private:
    friend class ObjectList;
    friend class TemplateLibrary;
    std::string _file;
    TemplateNode _root;
    std::vector<std::pair<std::string, std::string>> _fieldTemplateRefs;  // place, name
};

// A list of root nodes: a scene file ({"objects": [...]}) or any other list of objects.
class ObjectList {
public:
    static std::unique_ptr<ObjectList> FromJson(const nlohmann::json& nodes, const std::string& file,
                                                std::vector<std::string>& errors);
    static std::unique_ptr<ObjectList> FromSceneFile(const std::string& path, std::vector<std::string>& errors);
    std::vector<GameObject*> Instantiate(Transform* parent = nullptr) const;
    const std::vector<TemplateNode>& nodes() const { return _nodes; }

private:
    std::string _file;
    std::vector<TemplateNode> _nodes;
};

// The templates one game has loaded (a slot of its context).
class TemplateLibrary {
public:
    // The current game context's library.
    static TemplateLibrary& Current();
    // Loads every *.json below `folder`; returns the messages of the files it refused (also
    // logged), after checking that every template reference names a loaded template.
    std::vector<std::string> LoadFolder(const std::string& folder);
    void Add(std::unique_ptr<Template> t);
    const Template* Find(const std::string& name) const;
    void Clear() { _templates.clear(); }
    size_t size() const { return _templates.size(); }

private:
    std::vector<std::unique_ptr<Template>> _templates;
};

inline GameObject* Instantiate(const Template* t, Vector3 position, Quaternion rotation, Transform* parent = nullptr) {
    return t ? t->Instantiate(position, rotation, parent) : nullptr;
}

// Instantiates a scene file's objects into the running scene; logs and creates nothing on error.
bool LoadSceneFile(const std::string& path);

}  // namespace Engine
