/*
 * Turns JSON descriptions of object trees into checked node trees, and those into live objects.
 * NodeParser reads a tree and tries each component's fields on a throwaway component; one error is
 * enough to refuse the tree. Build then creates the objects and only collects the field values,
 * and ApplyFields sets them once the objects stand, so a field may refer to an object created
 * after its own. Trees name templates through TemplateLibrary, which must hold them before a scene
 * list is parsed; names used between templates are checked after the whole folder is read.
 */
#include "engine/core/Template.h"

#include "engine/core/Context.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "engine/core/FileRead.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonDocument.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Engine {

using nlohmann::json;

namespace {

// Field checking on a probe: records what the fields refer to for the checks that need the
// whole tree or the whole library.
class ValidationContext : public FieldContext {
public:
    // Filled while the field setters run and read by ParseComponent afterwards. Both lookups
    // answer null, because a probe belongs to no tree in which a path could be found.
    std::vector<std::string> objectPaths, templateNames;
    GameObject* ResolveObject(const std::string& path) override {
        objectPaths.push_back(path);
        return nullptr;
    }
    const Template* ResolveTemplate(const std::string& name) override {
        templateNames.push_back(name);
        return nullptr;
    }
    bool Validating() const override { return true; }
};

// Expects a path that starts with a slash: the first character is dropped unseen. Null when
// nothing matches.
GameObject* FindSceneObject(const std::string& path) {
    // "/Root/Child": roots by name, inactive ones too (screens wait hidden).
    std::string rest = path.substr(1);
    // For "/Menu/Start/Icon" the head is "Menu", and the root's transform is asked for
    // "Start/Icon".
    auto slash = rest.find('/');
    std::string head = rest.substr(0, slash);
    for (auto& o : Runtime::Current().objects()) {
        // Only live roots count. When two roots share the name, one without the rest of the path
        // does not end the search; the loop goes on to the next.
        if (o->IsRemoved() || o->transform()->parent() || o->name != head) continue;
        if (slash == std::string::npos) return o.get();
        if (Transform* t = o->transform()->Find(rest.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

// Relative paths resolve from `root`, else from `outer` when set: an override written on an
// instanced template may name the instance's own children or objects of the tree around it.
class InstanceContext : public FieldContext {
public:
    InstanceContext(GameObject* root, GameObject* outer) : _root(root), _outer(outer) {}
    GameObject* ResolveObject(const std::string& path) override {
        // An empty path means the root itself: the instance for a template's own fields and for
        // overrides written on it.
        if (path.empty()) return _root;
        if (path[0] == '/') return FindSceneObject(path);
        // The order matters: when both trees have an object at the path, the one below `_root`
        // wins. `_outer` is null for fields that are not overrides.
        for (GameObject* from : {_root, _outer}) {
            if (!from) continue;
            if (Transform* t = from->transform()->Find(path)) return t->gameObject();
        }
        return nullptr;
    }
    const Template* ResolveTemplate(const std::string& name) override {
        return TemplateLibrary::Current().Find(name);
    }
    bool Validating() const override { return false; }

private:
    GameObject* _root;
    GameObject* _outer;
};

// A transform's [x, y, z], or one number for all three where `scalar` allows; the reason when
// it is neither or a number is out of range.
std::string ReadVector3(const json& j, Vector3& out, bool scalar) {
    // The number readers throw FieldError; it is turned into text here so that the caller can add
    // the place and go on parsing. An empty string means success, and `out` is assigned only after
    // all the numbers were read.
    try {
        if (scalar && j.is_number()) {
            const float s = ReadNumber(j);
            out = {s, s, s};
            return "";
        }
        if (!j.is_array() || j.size() != 3) return scalar ? "must be a number or [x, y, z]" : "must be [x, y, z]";
        out = {ReadComponent(j, 0), ReadComponent(j, 1), ReadComponent(j, 2)};
        return "";
    } catch (const FieldError& e) {
        return e.what();
    }
}

class NodeParser {
public:
    // `checkTemplates` is false while templates are being loaded, since one may name another that
    // comes later; names used in fields then go to templateFieldRefs. It is true for object lists,
    // where an unknown name is an error at once.
    NodeParser(const std::string& file, std::vector<std::string>& errors, bool checkTemplates)
        : _file(file), _errors(errors), _checkTemplates(checkTemplates) {}

    // Template names that fields refer to, when the library is not complete yet.
    std::vector<std::pair<std::string, std::string>> templateFieldRefs;

    // Success is judged by whether the error list grew, as the caller may pass in one that already
    // holds errors of other files. The paths are checked only after a parse without errors, since
    // a tree with refused parts could make good paths look wrong.
    bool Parse(const json& j, TemplateNode& node, const std::string& parentPath) {
        size_t before = _errors.size();
        ParseNode(j, node, parentPath, 0);
        if (_errors.size() == before) CheckPaths(node, node, parentPath.empty() ? node.name : parentPath + "/" + node.name);
        return _errors.size() == before;
    }

private:
    void Error(const std::string& place, const std::string& what) {
        _errors.push_back(_file + ": " + place + ": " + what);
    }

    // Most errors do not stop the walk, so one run reports as many problems of a file as it can.
    // The node may be left half filled, which does no harm because a tree with errors is not used.
    void ParseNode(const json& j, TemplateNode& node, const std::string& parentPath, int depth) {
        if (!j.is_object()) { Error("object under '" + parentPath + "'", "expected a JSON object"); return; }
        // Trees built in code skip the document's depth check; the walk below recurses.
        if (depth > MAX_JSON_DEPTH) { Error("object under '" + parentPath + "'", "children nested too deep"); return; }
        // Name and template are read first, because the place given in later messages is built
        // from them.
        if (auto it = j.find("name"); it != j.end()) {
            if (!it->is_string()) Error("object under '" + parentPath + "'", "\"name\" must be a string");
            else { node.name = it->get<std::string>(); node.hasName = true; }
        }
        if (auto it = j.find("template"); it != j.end()) {
            if (!it->is_string()) Error("object under '" + parentPath + "'", "\"template\" must be a string");
            else node.templateRef = it->get<std::string>();
            // An instance without a name goes by its template's name in messages and path checks.
            // hasName stays false, so Build leaves the instance the name that the template's root
            // gave it.
            if (!node.hasName) node.name = node.templateRef;
        }
        const std::string path = parentPath.empty() ? node.name : parentPath + "/" + node.name;
        const std::string place = "object '" + path + "'";
        // "comment" is accepted and then ignored; it gives authors room for notes, which JSON
        // itself lacks.
        static const std::set<std::string> known = {"name", "template", "active", "layer", "tag", "position",
                                                    "rotation", "scale", "components", "children", "comment"};
        for (auto& [key, value] : j.items()) {
            (void)value;
            if (!known.count(key)) Error(place, "unknown key \"" + key + "\"");
        }
        // A template tree skips this check; LoadFolder makes it once all files are in.
        if (!node.templateRef.empty() && _checkTemplates && !TemplateLibrary::Current().Find(node.templateRef))
            Error(place, "unknown template \"" + node.templateRef + "\"");
        // The has... flags record that a key was written at all. On an instance, Build needs them
        // to tell a value that overrides the template from a default that must not.
        if (auto it = j.find("active"); it != j.end()) {
            if (!it->is_boolean()) Error(place, "\"active\" must be true or false");
            else { node.active = it->get<bool>(); node.hasActive = true; }
        }
        if (auto it = j.find("layer"); it != j.end()) {
            // A value that is not an integer leaves -1 here, so it gets the same message as a
            // number out of range.
            int layer = -1;
            try {
                layer = ReadInteger(*it);
            } catch (const FieldError&) {
            }
            if (layer < 0 || layer > 31) Error(place, "\"layer\" must be an integer 0..31");
            else { node.layer = layer; node.hasLayer = true; }
        }
        if (auto it = j.find("tag"); it != j.end()) {
            if (!it->is_string()) Error(place, "\"tag\" must be a string");
            else { node.tag = it->get<std::string>(); node.hasTag = true; }
        }
        if (auto it = j.find("position"); it != j.end()) {
            if (auto why = ReadVector3(*it, node.position, false); !why.empty()) Error(place, "\"position\" " + why);
            // Set even if the value was refused: the error recorded above already rejects the
            // tree.
            node.hasPosition = true;
        }
        if (auto it = j.find("rotation"); it != j.end()) {
            Vector3 e;
            if (auto why = ReadVector3(*it, e, false); !why.empty())
                Error(place, "\"rotation\" (Euler angles [x, y, z]) " + why);
            node.rotation = Quaternion::Euler(e);
            node.hasRotation = true;
        }
        if (auto it = j.find("scale"); it != j.end()) {
            // Unlike position and rotation, scale may be one number: 2 is read as [2, 2, 2].
            if (auto why = ReadVector3(*it, node.scale, true); !why.empty()) Error(place, "\"scale\" " + why);
            node.hasScale = true;
        }
        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) Error(place, "\"components\" must be an array");
            else for (auto& c : *it) ParseComponent(c, node, place);
        }
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) { Error(place, "\"children\" must be an array"); return; }
            // Path checks keep pointers to these nodes: no reallocation while parsing.
            node.children.reserve(it->size());
            for (auto& c : *it) {
                node.children.emplace_back();
                ParseNode(c, node.children.back(), path, depth + 1);
            }
        }
    }

    // Tries the fields by really setting them on a throwaway component, so the rules checked here
    // are the ones that apply at instancing. What passes is kept as JSON and set again on each
    // real component by ApplyFields.
    void ParseComponent(const json& c, TemplateNode& node, const std::string& place) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            Error(place, "each component needs a \"type\" string");
            return;
        }
        const std::string typeName = c["type"].get<std::string>();
        const ComponentType* type = ComponentRegistry::ProcessWide().Find(typeName);
        if (!type) { Error(place, "unknown component type \"" + typeName + "\""); return; }
        TemplateNode::ComponentData componentData;
        componentData.type = type;
        componentData.fields = json::object();
        auto probe = type->create();
        ValidationContext ctx;
        for (auto& [key, value] : c.items()) {
            if (key == "type" || key == "comment") continue;
            std::string where = place + ", component '" + typeName + "', field '" + key + "'";
            // Handled before the field lookup, as it is not a registered field. ApplyFields reads
            // it as a bool outside its try block and relies on this check.
            if (key == "enabled") {  // every component: starts switched off when false
                if (value.is_boolean()) componentData.fields[key] = value;
                else _errors.push_back(_file + ": " + where + ": expected true or false");
                continue;
            }
            std::string field;
            // FindField also fills `field` with the name under which the value is to be stored,
            // which may differ from the key in the file.
            const auto* set = ComponentRegistry::ProcessWide().FindField(*type, key, field);
            // An unknown field is reported and the next one is tried, so one wrong name does not
            // hide other errors in the component.
            if (!set) { _errors.push_back(_file + ": " + where + ": unknown field"); continue; }
            try {
                (*set)(*probe, value, ctx);
                // Kept under the field's own name: an old spelling and the new one are one field.
                componentData.fields[field] = value;
            } catch (const FieldError& e) {
                _errors.push_back(_file + ": " + where + ": " + e.what());
            } catch (const std::exception& e) {
                _errors.push_back(_file + ": " + where + ": " + e.what());
            }
        }
        // The probe's setters were told null for these names, so whether the templates exist is
        // settled here or, while templates are loading, later in LoadFolder.
        for (auto& name : ctx.templateNames) {
            std::string where = place + ", component '" + typeName + "'";
            if (!_checkTemplates) templateFieldRefs.push_back({where, name});
            else if (!TemplateLibrary::Current().Find(name))
                _errors.push_back(_file + ": " + where + ": unknown template \"" + name + "\"");
        }
        // Paths cannot be judged yet, since siblings and children of this node may still be
        // unparsed. The check keeps the node's address, which has to stay valid until CheckPaths
        // has run.
        _pathChecks.push_back({&node, ctx.objectPaths, place + ", component '" + typeName + "'"});
        node.components.push_back(std::move(componentData));
    }

    // Relative object paths must name a node of this tree (paths into an instanced template's
    // own children are left to instantiation, which reports them).
    void CheckPaths(const TemplateNode& root, const TemplateNode&, const std::string&) {
        for (auto& check : _pathChecks)
            for (auto& p : check.paths) {
                if (p.empty() || p[0] == '/') continue;
                // A path is tried from the component's own node and then from the root of the
                // tree. This accepts a little more than instancing will find, which looks from the
                // root, and for overrides from the instance and then the tree around it.
                if (!PathExists(*check.node, p) && !PathExists(root, p))
                    _errors.push_back(_file + ": " + check.place + ": no object at path \"" + p + "\"");
            }
    }

    // Follows the path one name at a time: "Door/Handle" needs a child "Door" that has a child
    // "Handle". Siblings may share a name, so a failed branch does not end the search.
    static bool PathExists(const TemplateNode& from, const std::string& path) {
        auto slash = path.find('/');
        std::string head = path.substr(0, slash);
        for (auto& child : from.children) {
            if (child.name != head) continue;
            if (slash == std::string::npos) return true;
            if (!child.templateRef.empty()) return true;  // inside an instanced template
            if (PathExists(child, path.substr(slash + 1))) return true;
        }
        // No child written here matches, but an instance also gets its template's children, which
        // this tree does not show. The path gets the benefit of the doubt.
        return !from.templateRef.empty();
    }

    // The paths one component named, with the node they were written on and the place to put in a
    // message.
    struct PathCheck {
        const TemplateNode* node;
        std::vector<std::string> paths;
        std::string place;
    };
    std::string _file;
    // The caller's list, to which several parsers may add; it must outlive this one.
    std::vector<std::string>& _errors;
    bool _checkTemplates;
    std::vector<PathCheck> _pathChecks;
};

// Field values waiting for their component, with the roots from which their paths are resolved.
// `data` points into the node tree, so that tree must stay unchanged until ApplyFields is done.
struct PendingFields {
    Component* component;
    const TemplateNode::ComponentData* data;
    GameObject* contextRoot;  // null: the root of the tree being instanced
    bool overridesInstance;   // written on an instanced template, in the tree around it
    GameObject* outerRoot;    // that tree's root, once known (null: the tree being instanced)
};

// Creates the object of a node and those below it, and adds their field values to `pending`
// without setting any. `depth` counts templates within templates, not children, so a template that
// instances itself ends at the limit.
GameObject* Build(const TemplateNode& node, Transform* parent, std::vector<PendingFields>& pending, int depth) {
    Runtime& rt = Runtime::Current();
    GameObject* obj = nullptr;
    GameObject* contextRoot = nullptr;
    if (!node.templateRef.empty()) {
        const Template* t = TemplateLibrary::Current().Find(node.templateRef);
        if (!t || depth > 32) {
            Log::Error("Cannot instance template \"" + node.templateRef + "\"" + (t ? " (nested too deep)" : " (unknown)"));
            // A plain object stands in for the template, so the node's children and components
            // still have something to hang on.
            obj = rt.CreateObject(node.name, parent);
        } else {
            // Entries from this index on were added by the template's own tree; earlier ones
            // belong to the tree around it and must keep their roots.
            const size_t first = pending.size();
            obj = Build(t->root(), parent, pending, depth + 1);
            // The template's own references are relative to the instance, not the outer tree.
            for (size_t i = first; i < pending.size(); ++i) {
                // Only empty roots are filled, so the innermost instance wins. Say template A
                // holds an instance of B: the fields written inside B get the B object as root,
                // and when A's Build returns they are left alone, while A's own fields get the A
                // object.
                if (!pending[i].contextRoot) pending[i].contextRoot = obj;
                // An override written inside a template looks second in that template's instance.
                // One written in the outermost tree keeps null here, and ApplyFields puts in the
                // root of that tree.
                if (pending[i].overridesInstance && !pending[i].outerRoot) pending[i].outerRoot = obj;
            }
        }
        contextRoot = obj;
    } else {
        obj = rt.CreateObject(node.name, parent);
    }
    // On an instance only what was written replaces the template's value. A plain node takes its
    // name, layer and active state even when they are defaults.
    if (node.hasName || node.templateRef.empty()) obj->name = node.name;
    if (node.hasLayer || node.templateRef.empty()) obj->layer = node.layer;
    if (node.hasTag) obj->tag = node.tag;
    Transform* t = obj->transform();
    if (node.hasPosition) t->localPosition = node.position;
    if (node.hasRotation) t->localRotation = node.rotation;
    if (node.hasScale) t->localScale = node.scale;
    if (node.hasActive || node.templateRef.empty()) obj->SetActive(node.active);
    std::map<std::string, int> overlaysOfType;  // the second overlay of a type sets the second component
    for (auto& componentData : node.components) {
        Component* target = nullptr;
        if (!node.templateRef.empty()) {
            // With two overlays of one type, the first gets skip 0 and takes the first such
            // component. The second gets 1, passes over that one and takes the next. If there are
            // fewer components than overlays, a new one is attached below.
            int skip = overlaysOfType[componentData.type->name]++;
            for (auto& c : obj->components())
                if (c->TypeName() == componentData.type->name && skip-- == 0) { target = c.get(); break; }
        }
        if (!target) {
            auto c = componentData.type->create();
            target = c.get();
            obj->Attach(std::move(c));
        }
        // Overrides come after the entries of the template they change, and ApplyFields works in
        // this order, so the override is set last and wins.
        pending.push_back({target, &componentData, contextRoot, contextRoot != nullptr, nullptr});
    }
    // The children of an instance are added beside those the template brought; they do not replace
    // them, even under the same name.
    for (auto& child : node.children) Build(child, t, pending, depth);
    return obj;
}

// Needs the objects to exist already, since setters look up other objects through the context.
// `treeRoot` stands in wherever Build left a root empty.
void ApplyFields(std::vector<PendingFields>& pending, GameObject* treeRoot) {
    for (auto& p : pending) {
        const ComponentType* type = p.data->type;
        if (!type) continue;
        InstanceContext ctx(p.contextRoot ? p.contextRoot : treeRoot,
                            p.overridesInstance ? (p.outerRoot ? p.outerRoot : treeRoot) : nullptr);
        // A JSON object is walked in the order of its keys, not as written in the file, so a
        // setter must not count on the file's order.
        for (auto& [key, value] : p.data->fields.items()) {
            if (key == "enabled") {
                p.component->SetEnabled(value.get<bool>());
                continue;
            }
            auto f = type->fields.find(key);
            if (f == type->fields.end()) continue;
            try {
                // This time paths are looked up among real objects. A setter that throws costs
                // only its own field: the error is logged with the object's path and the rest are
                // still applied.
                f->second(*p.component, value, ctx);
            } catch (const std::exception& e) {
                Log::Error("Object '" + p.component->gameObject()->Path() + "', component '" + type->name +
                           "', field '" + key + "': " + e.what());
            }
        }
    }
}

}  // namespace

// --- Template --------------------------------------------------------------------------------

std::unique_ptr<Template> Template::FromJson(const json& root, const std::string& file, std::vector<std::string>& errors) {
    auto t = std::make_unique<Template>();
    t->_file = file;
    NodeParser parser(file, errors, false);
    if (!parser.Parse(root, t->_root, "")) return nullptr;
    t->_fieldTemplateRefs = std::move(parser.templateFieldRefs);
    // A root left without a name takes the file's: "ui/Door.json" becomes "Door". This has to come
    // before the template is added to the library, which finds it by name.
    if (t->_root.name.empty()) t->_root.name = std::filesystem::path(file).stem().string();
    return t;
}

// Either a document or one more entry in `errors`. A missing file gets its own wording here, while
// other read failures bring theirs along.
static std::optional<json> ReadJsonFile(const std::string& path, std::vector<std::string>& errors) {
    const FileRead text = ReadRegularFile(path, MAX_DESIGN_FILE_BYTES);
    if (!text.ok()) {
        errors.push_back(text.exists() ? text.error : path + ": cannot read the file (it does not exist)");
        return std::nullopt;
    }
    std::string error;
    auto document = ParseJsonDocument(text.text, path, error);
    if (!document) errors.push_back(error);
    return document;
}

std::unique_ptr<Template> Template::FromFile(const std::string& path, std::vector<std::string>& errors) {
    auto j = ReadJsonFile(path, errors);
    if (!j) return nullptr;
    return FromJson(*j, path, errors);
}

// The given place replaces the one written on the template's root; its scale is kept. It is set
// before the fields, so setters already see the object where it will stand.
GameObject* Template::Instantiate(Vector3 position, Quaternion rotation, Transform* parent) const {
    Runtime& rt = Runtime::Current();
    rt.BeginConstruction();
    std::vector<PendingFields> pending;
    GameObject* obj = Build(_root, parent, pending, 0);
    obj->transform()->SetPosition(position);
    obj->transform()->SetRotation(rotation);
    ApplyFields(pending, obj);
    rt.EndConstruction();
    return obj;
}

// Leaves the root at the local position and rotation written in the template.
GameObject* Template::Instantiate(Transform* parent) const {
    Runtime& rt = Runtime::Current();
    rt.BeginConstruction();
    std::vector<PendingFields> pending;
    GameObject* obj = Build(_root, parent, pending, 0);
    ApplyFields(pending, obj);
    rt.EndConstruction();
    return obj;
}

// --- ObjectList ------------------------------------------------------------------------------

namespace {

// An upper bound of where a list's objects end up in the world: each number may be in range
// while their products are not (nested scales), and the physics takes neither. Rotations keep
// lengths, so a place is at most its parent's place plus its own length times the parent's scale.
class ReachCheck {
public:
    ReachCheck(const std::string& file, std::vector<std::string>& errors) : _file(file), _errors(errors) {}

    // `place` and `scale` are the bounds passed down from the parent; a list's roots start with 0
    // and 1. The walk enters templates too, because their children inherit the scale of the
    // instance.
    void Check(const TemplateNode& node, double place, double scale, const std::string& parentPath, int depth) {
        const Template* t = node.templateRef.empty() || depth > MAX_TEMPLATE_DEPTH
                                ? nullptr
                                : TemplateLibrary::Current().Find(node.templateRef);
        const TemplateNode* own = t ? &t->root() : nullptr;
        // Follows the same rule as Build: what the instance wrote wins, else the value on the
        // template's root counts.
        const Vector3 position = node.hasPosition || !own ? node.position : own->position;
        const Vector3 size = node.hasScale || !own ? node.scale : own->scale;
        const std::string path = parentPath.empty() ? node.name : parentPath + "/" + node.name;
        // For example, a root at (3, 4) with scale 2 gives 5 and hands down 2. A child at (3, 4)
        // then gives 5 + 2 * 5 = 15. Only x and y count toward the place.
        const double here = place + scale * std::hypot(double(position.x), double(position.y));
        // The largest side stands for all three, whatever its sign, so that turning or mirroring
        // cannot take a child beyond the bound.
        const double within = scale * std::max({std::fabs(double(size.x)), std::fabs(double(size.y)),
                                                std::fabs(double(size.z))});
        // Written as a negated "less or equal" so that a NaN, for which every comparison is false,
        // is refused as well.
        if (!(here <= MAX_WORLD_COORDINATE) || !(within <= MAX_DESIGN_NUMBER)) {
            _errors.push_back(_file + ": object '" + path + "': its nested places and scales reach " +
                              Format(std::max(here / MAX_WORLD_COORDINATE, within / MAX_DESIGN_NUMBER)) +
                              " times what the physics takes");
            return;  // one line per branch
        }
        if (own)
            for (auto& child : own->children) Check(child, here, within, path, depth + 1);
        // Children written on the instance lie in the same list or template, so their depth does
        // not grow.
        for (auto& child : node.children) Check(child, here, within, path, depth);
    }

private:
    // Also ends the walk for a template that contains itself.
    static constexpr int MAX_TEMPLATE_DEPTH = 32;  // as deep as instancing goes
    static std::string Format(double ratio) {
        char text[32];
        std::snprintf(text, sizeof text, "%.3g", ratio);
        return text;
    }
    // Both members refer to the caller's objects, which must outlive the check.
    const std::string& _file;
    std::vector<std::string>& _errors;
};

}  // namespace

// All or nothing: one bad node refuses the whole list, but only after every node was parsed, so
// all their errors are reported together.
std::unique_ptr<ObjectList> ObjectList::FromJson(const json& nodes, const std::string& file, std::vector<std::string>& errors) {
    if (!nodes.is_array()) {
        errors.push_back(file + ": expected an array of objects");
        return nullptr;
    }
    auto list = std::make_unique<ObjectList>();
    list->_file = file;
    size_t before = errors.size();
    for (auto& n : nodes) {
        list->_nodes.emplace_back();
        // Each node gets its own parser, whose pointers into the node are done with before the
        // next emplace_back, which may move the nodes.
        NodeParser parser(file, errors, true);
        parser.Parse(n, list->_nodes.back(), "");
    }
    if (errors.size() != before) return nullptr;
    // Runs only on a list that parsed without errors, since it relies on numbers and template
    // names that were accepted.
    ReachCheck reach(file, errors);
    for (auto& node : list->_nodes) reach.Check(node, 0, 1, "", 0);
    if (errors.size() != before) return nullptr;
    return list;
}

std::unique_ptr<ObjectList> ObjectList::FromSceneFile(const std::string& path, std::vector<std::string>& errors) {
    auto j = ReadJsonFile(path, errors);
    if (!j) return nullptr;
    if (!j->is_object() || !j->contains("objects")) {
        errors.push_back(path + ": a scene is an object with an \"objects\" array");
        return nullptr;
    }
    return FromJson((*j)["objects"], path, errors);
}

// Returns the roots in the order of the list. Each root has its own pending fields, because
// relative paths start from that root and not from the list.
std::vector<GameObject*> ObjectList::Instantiate(Transform* parent) const {
    Runtime& rt = Runtime::Current();
    rt.BeginConstruction();
    std::vector<GameObject*> roots;
    std::vector<std::vector<PendingFields>> pending(_nodes.size());
    for (size_t i = 0; i < _nodes.size(); ++i) roots.push_back(Build(_nodes[i], parent, pending[i], 0));
    // Fields last: objects of the list may refer to each other ("/Name").
    for (size_t i = 0; i < _nodes.size(); ++i) ApplyFields(pending[i], roots[i]);
    rt.EndConstruction();
    return roots;
}

// Any error means false and no objects created: the list comes back only when it is wholly
// accepted, and instancing starts after that.
bool LoadSceneFile(const std::string& path) {
    std::vector<std::string> errors;
    auto list = ObjectList::FromSceneFile(path, errors);
    for (auto& e : errors) Log::Error(e);
    if (!list) return false;
    list->Instantiate();
    return true;
}

// --- TemplateLibrary -------------------------------------------------------------------------

TemplateLibrary& TemplateLibrary::Current() { return Shared<TemplateLibrary>(); }

// The library owns its templates. Adding one under a name already taken frees the old one, so
// pointers that Find gave out for it must no longer be used.
void TemplateLibrary::Add(std::unique_ptr<Template> t) {
    std::erase_if(_templates, [&](const std::unique_ptr<Template>& o) { return o->name() == t->name(); });
    _templates.push_back(std::move(t));
}

const Template* TemplateLibrary::Find(const std::string& name) const {
    for (auto& t : _templates)
        if (t->name() == name) return t.get();
    return nullptr;
}

// Lists each node that instances a template, with its path for the error message. It stays within
// this tree and does not enter the templates named, so templates that name each other cannot make
// it loop.
static void CollectRefs(const TemplateNode& n, std::vector<std::pair<std::string, std::string>>& out, const std::string& path) {
    const std::string here = path.empty() ? n.name : path + "/" + n.name;
    if (!n.templateRef.empty()) out.push_back({here, n.templateRef});
    for (auto& c : n.children) CollectRefs(c, out, here);
}

// Errors are both logged and returned, and do not undo the load: files that parsed stay in the
// library, even when a template they name is unknown.
std::vector<std::string> TemplateLibrary::LoadFolder(const std::string& folder) {
    std::vector<std::string> errors;
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    if (ec) errors.push_back(folder + ": cannot list templates: " + ec.message());
    // Directory order is not defined; sorting makes the same file win on each run when two
    // templates share a name.
    std::sort(files.begin(), files.end());
    std::vector<Template*> loaded;
    for (auto& f : files) {
        auto t = Template::FromFile(f.string(), errors);
        if (!t) continue;
        // A later file of the same name replaces the earlier one, which Add frees.
        std::erase_if(loaded, [&](const Template* o) { return o->name() == t->name(); });
        loaded.push_back(t.get());
        Add(std::move(t));
    }
    // References between templates can only be checked once all are in.
    for (Template* t : loaded) {
        std::vector<std::pair<std::string, std::string>> refs;
        CollectRefs(t->root(), refs, "");
        for (auto& [place, ref] : refs)
            if (!Find(ref)) errors.push_back(t->file() + ": object '" + place + "': unknown template \"" + ref + "\"");
        // These were found by the field setters during parsing; CollectRefs sees only the
        // "template" keys of nodes.
        for (auto& [place, ref] : t->_fieldTemplateRefs)
            if (!Find(ref)) errors.push_back(t->file() + ": " + place + ": unknown template \"" + ref + "\"");
    }
    for (auto& e : errors) Log::Error(e);
    return errors;
}

}  // namespace Engine
