// `puckmerge levels check [FILE...]`: reads the 33 layouts (or the files given) the way the
// level manager does, then checks what a playable layout needs; prints every error with its
// file and place and exits 1 if there was any.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Command.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/core/GameObject.h"
#include "game/level/LayoutRules.h"
#include "game/level/LevelGoals.h"
#include "game/level/LevelManager.h"
#include "platform/BuildSettings.h"

namespace {

using nlohmann::json;

// The components a node ends up with: its template's, overlaid by its own.
std::map<std::string, json> ComponentsOf(const json& node) {
    // Fields are merged one by one, so a node may override a single value of its template. A
    // template Movable with speed 2 and a target, under a node's own Movable with speed 5, gives
    // speed 5 and the template's target. An unknown template adds nothing. Only the template's
    // root is read here, and two components of one type on a node end up as one entry.
    std::map<std::string, json> out;
    if (auto t = node.find("template"); t != node.end() && t->is_string())
        if (const Engine::Template* tpl = Engine::TemplateLibrary::Current().Find(t->get<std::string>()))
            for (auto& componentData : tpl->root().components) out[componentData.type->name] = componentData.fields;
    if (auto cs = node.find("components"); cs != node.end() && cs->is_array())
        for (auto& c : *cs)
            if (c.is_object() && c.contains("type") && c["type"].is_string())
                for (auto& [k, v] : c.items()) out[c["type"].get<std::string>()][k] = v;
    return out;
}

// Visits a node before its children and hands each its path from the root, such as "Field/Walls".
// A node without a name goes by its template's name, then by "?"; anything that is not an object
// is skipped together with what is below it.
void Walk(const json& node, const std::string& path, const std::function<void(const json&, const std::string&)>& visit) {
    if (!node.is_object()) return;
    const std::string name = node.value("name", node.value("template", std::string("?")));
    const std::string here = path.empty() ? name : path + "/" + name;
    visit(node, here);
    if (auto ch = node.find("children"); ch != node.end() && ch->is_array())
        for (auto& c : *ch) Walk(c, here, visit);
}

// The parent path already starts with a slash, so the results have the same form as the references
// they are compared with.
void AddNodePaths(const Engine::TemplateNode& node, const std::string& parent, std::set<std::string>& paths) {
    const std::string here = parent + "/" + node.name;
    paths.insert(here);
    for (auto& child : node.children) AddNodePaths(child, here, paths);
}

// Root names and their child paths of the Game scene, for "/Name/Child" references.
std::set<std::string> ScenePaths(const std::string& sceneFile) {
    // A root "Field" with a child "Wall" gives "/Field" and "/Field/Wall". If the file cannot be
    // read the set is empty, and then each reference that starts with a slash is reported by
    // CheckRules.
    std::set<std::string> paths;
    auto text = Engine::ReadWholeFile(sceneFile);
    if (!text) return paths;
    // An exception ends the collecting but not the command: the paths found up to then are
    // returned.
    try {
        json scene = json::parse(*text);
        for (auto& root : scene.value("objects", json::array()))
            Walk(root, "", [&](const json& node, const std::string& p) {
                paths.insert("/" + p);
                // An instanced template brings its own children.
                if (auto t = node.find("template"); t != node.end() && t->is_string())
                    if (const Engine::Template* tpl = Engine::TemplateLibrary::Current().Find(t->get<std::string>()))
                        for (auto& child : tpl->root().children) AddNodePaths(child, "/" + p, paths);
            });
    } catch (const std::exception&) {
    }
    return paths;
}

// The goal panel's obstacle pictures, by picture index, from the game's interface.
std::vector<std::string> ObstaclePictures(const std::string& uiFile) {
    std::vector<std::string> pictures;
    auto text = Engine::ReadWholeFile(uiFile);
    if (!text) return pictures;
    const json ui = json::parse(*text, nullptr, false);
    if (ui.is_discarded()) return pictures;
    // A named std::function rather than a plain lambda, because it has to call itself for the
    // children.
    std::function<void(const json&)> find = [&](const json& node) {
        if (!node.is_object()) return;
        // An entry that is not a string is kept as an empty one, so that the positions still match
        // the picture index a goal gives.
        for (auto& c : node.value("components", json::array()))
            if (c.value("type", std::string()) == "GoalsController")
                for (auto& p : c.value("obstacleBack", json::array())) pictures.push_back(p.is_string() ? p.get<std::string>() : "");
        for (auto& child : node.value("children", json::array())) find(child);
    };
    // A file without an "objects" list is taken as one single root node.
    for (auto& root : ui.value("objects", json::array({ui}))) find(root);
    return pictures;
}

// Only flagged ice blocks count towards the second goal, so its picture is the ice block's.
constexpr const char* COUNTED_OBSTACLE_PICTURE = "ice";

// "layout_07.json" gives 7: the leading zero does no harm, as std::stoi reads decimal. A file with
// another name or without a number gives 0, so a layout saved under a free name is looked up as
// number 0 when its goals are checked.
int LayoutIndexOf(const std::string& file) {
    const std::string stem = std::filesystem::path(file).stem().string();  // layout_07
    if (stem.rfind("layout_", 0) != 0) return 0;
    try {
        return std::stoi(stem.substr(7));
    } catch (const std::exception&) {
        return 0;
    }
}

// Works on the JSON as written, with the templates' fields merged in, and adds each problem to the
// list instead of stopping, so one run shows them all. The root must have an "objects" key,
// because reading a missing one from a const json is undefined; RunLevels calls this after the
// scene loader has accepted the file.
void CheckRules(const std::string& file, const json& root, const std::set<std::string>& scenePaths,
                const std::vector<std::string>& obstaclePictures, std::vector<std::string>& errors) {
    auto error = [&](const std::string& place, const std::string& what) { errors.push_back(file + ": " + place + ": " + what); };
    // These add up over the whole tree, which is why the rules about how many there must be come
    // after the walk.
    int failControllers = 0, clearFields = 0, spawnerControls = 0, countingIce = 0, sensors = 0;
    for (auto& top : root["objects"]) {
        Walk(top, "", [&](const json& node, const std::string& place) {
            auto components = ComponentsOf(node);
            if (auto it = components.find("FailController"); it != components.end()) {
                ++failControllers;
                // For json, empty() is true for null as well as for an empty list, so both count
                // as having no sensors.
                if (!it->second.contains("isClose") || it->second["isClose"].empty())
                    error("object '" + place + "', component 'FailController', field 'isClose'", "lists no fail sensors");
            }
            if (auto it = components.find("ClearField"); it != components.end()) {
                ++clearFields;
                for (const char* f : {"raycastObject", "failController"})
                    if (!it->second.contains(f) || it->second[f].is_null())
                        error("object '" + place + "', component 'ClearField', field '" + f + "'", "is not set");
            }
            if (auto it = components.find("Movable"); it != components.end()) {
                // A missing speed reads as 0 and so fails the last test. The type is tested before
                // get<float>, which would throw on a string.
                if (!it->second.contains("target") || !it->second.value("speed", json(0)).is_number() ||
                    it->second.value("speed", json(0)).get<float>() <= 0)
                    error("object '" + place + "', component 'Movable'", "needs a target and a speed above zero");
            }
            spawnerControls += components.count("SpawnersControl");
            sensors += components.count("FailChecker");
            if (auto it = components.find("IceObstacle"); it != components.end())
                countingIce += it->second.value("isSendCounterEvent", false) ? 1 : 0;
            // No list of reference fields is kept: a string that starts with a slash, alone or
            // inside an array, is taken for a scene path whatever the field is called. Objects
            // nested deeper in a value are not searched.
            for (auto& [type, fields] : components)
                for (auto& [key, value] : fields.items()) {
                    std::vector<json> refs = value.is_array() ? std::vector<json>(value.begin(), value.end())
                                                              : std::vector<json>{value};
                    for (auto& r : refs)
                        if (r.is_string() && !r.get<std::string>().empty() && r.get<std::string>()[0] == '/' &&
                            !scenePaths.count(r.get<std::string>()))
                            error("object '" + place + "', component '" + type + "', field '" + key + "'",
                                  "no object at path \"" + r.get<std::string>() + "\" in the scene Game");
                }
        });
    }
    if (failControllers != 1) error("layout", "needs exactly one FailController, found " + std::to_string(failControllers));
    if (clearFields != 1) error("layout", "needs exactly one ClearField, found " + std::to_string(clearFields));
    if (spawnerControls != 1) error("layout", "needs exactly one SpawnersControl, found " + std::to_string(spawnerControls));
    if (sensors == 0) error("layout", "has no FailChecker sensors");
    // A goal that asks for 5 with 3 counting blocks in the layout could not be reached. A goal of
    // 0 passes with no ice at all.
    if (auto goal = LevelGoals::For(LayoutIndexOf(file)); goal && countingIce < goal->secondWinValue)
        error("layout", "the second goal needs " + std::to_string(goal->secondWinValue) + " counting ice blocks, found " +
                            std::to_string(countingIce));
    if (auto goal = LevelGoals::For(LayoutIndexOf(file)); goal && goal->HasSecondGoal()) {
        // A negative index becomes a huge one through the cast, so the single comparison below
        // catches both ends and the message shows "(none)".
        const size_t at = static_cast<size_t>(goal->indexOfObstacle);
        const std::string shown = at < obstaclePictures.size() ? obstaclePictures[at] : "(none)";
        if (shown != COUNTED_OBSTACLE_PICTURE)
            error("layout, second goal", "counts ice blocks but shows the picture obstacleBack[" + std::to_string(at) +
                                             "] = \"" + shown + "\" of the goal panel");
    }
}

// The rules that need the layout built: where its parts are and what they reach.
void CheckBuilt(const std::string& file, const json& root, const Engine::ObjectList& list, Engine::Runtime& runtime,
                std::vector<std::string>& errors) {
    // The built objects do not tell here which template they came from, so the walls are looked up
    // in the JSON and then found among the built objects by path.
    const std::vector<Engine::GameObject*> roots = list.Instantiate();
    std::vector<Engine::GameObject*> walls;
    for (auto& top : root["objects"])
        Walk(top, "", [&](const json& node, const std::string& place) {
            if (node.value("template", std::string()) != "FieldWalls") return;
            // For "Field/Walls" the root named "Field" is asked for its child "Walls"; a path
            // without a slash is the root itself.
            const size_t slash = place.find('/');
            for (auto* r : roots)
                if (place.substr(0, slash) == r->name) {
                    if (slash == std::string::npos) walls.push_back(r);
                    else if (Engine::Transform* t = r->transform()->Find(place.substr(slash + 1))) walls.push_back(t->gameObject());
                }
        });
    for (auto& f : LayoutRules::Check(roots, walls)) errors.push_back(file + ": " + f.place + ": " + f.what);
    // All files share one runtime, so the objects of this layout are destroyed before the next is
    // built. The frame of zero length lets the runtime run once without moving game time on.
    for (auto* r : roots) runtime.Destroy(r);
    runtime.Frame(0);
}

// Returns 2 for wrong usage, 1 if there was an error in a template or a layout, and 0 otherwise.
int RunLevels(const std::vector<std::string>& args) {
    if (args.empty() || args[0] != "check") {
        std::fprintf(stderr, "usage: puckmerge levels check [FILE...]\n");
        return 2;
    }
    std::vector<std::string> files(args.begin() + 1, args.end());
    if (files.empty())
        for (int i = 1; i <= LevelGoals::LAYOUT_COUNT; ++i) files.push_back(LevelManager::LayoutFile(i));

    Engine::Log::SetEchoToStderr(false);
    Engine::Context context;
    Engine::Runtime& runtime = context.runtime();
    const std::string assets = Platform::BuildSettings::AssetsDir();
    // Loading errors join the same list as the layouts' own, so a broken template fails the
    // command even when each layout passes.
    std::vector<std::string> errors = Engine::TemplateLibrary::Current().LoadFolder(assets + "/templates");
    for (auto& e : Engine::TemplateLibrary::Current().LoadFolder(assets + "/ui")) errors.push_back(e);
    // Needs the template library filled, since a scene node made from a template takes its child
    // paths from there.
    const std::set<std::string> scenePaths = ScenePaths(assets + "/scenes/Game.json");
    const std::vector<std::string> obstaclePictures = ObstaclePictures(assets + "/ui/GameUI.json");

    for (auto& file : files) {
        // The list also holds errors of templates and earlier files, so its length before and
        // after shows whether this file added one. If it did, its rules are skipped, as they
        // expect a file that loads.
        const size_t before = errors.size();
        auto list = Engine::ObjectList::FromSceneFile(file, errors);
        if (!list || errors.size() != before) continue;
        // Read a second time as plain JSON: CheckRules looks at names and fields as written, while
        // the list is what CheckBuilt turns into objects.
        auto text = Engine::ReadWholeFile(file);
        const json root = json::parse(*text);
        CheckRules(file, root, scenePaths, obstaclePictures, errors);
        CheckBuilt(file, root, *list, runtime, errors);
    }
    for (auto& e : errors) std::printf("%s\n", e.c_str());
    if (!errors.empty()) {
        std::printf("%zu error(s)\n", errors.size());
        return 1;
    }
    std::printf("%zu layout(s) OK\n", files.size());
    return 0;
}

}  // namespace

REGISTER_COMMAND("levels", "check the level layouts: levels check [FILE...]", RunLevels,
                 "usage: puckmerge levels check [FILE...]\n\n"
                 "Reads the 33 layouts (or the files given) as the game does and checks what a playable layout\n"
                 "needs; prints every error with its file and place and exits 1 if there was any.\n");
