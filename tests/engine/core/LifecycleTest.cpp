/*
 * Drives a runtime frame by frame and checks which component callbacks run, in what order, and
 * when removals and scene loads take effect. Recorder components append their callbacks to a
 * shared list that the fixture empties before each test. Removal has two steps: Destroy hides an
 * object or component from lookups at once, and the end of the next frame calls OnDisable and
 * OnDestroy and frees it. Other tests cover throwing handlers, the compile-time handler mask, and
 * components that are disabled or asleep.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Log.h"

using namespace Engine;

namespace {

std::vector<std::string> g_calls;

class Recorder : public Component {
public:
    std::string tag = "r";
    void Awake() override { g_calls.push_back(tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
    void Start() override { g_calls.push_back(tag + ".Start"); }
    void Update() override { g_calls.push_back(tag + ".Update"); }
    void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
};

class Thrower : public Component {
public:
    // Counted before the throw, so it shows that Update was entered even though it did not return.
    int updates = 0;
    void Update() override {
        ++updates;
        throw std::runtime_error("boom");
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    // Declared before rt, which refers to the runtime inside it.
    Context context;
    Runtime& rt = context.runtime();
};

}  // namespace

TEST_F(LifecycleTest, OrderOverALife) {
    GameObject* o = rt.CreateObject("o");
    o->AddComponent<Recorder>();
    rt.Frame(1 / 60.f);
    rt.Frame(1 / 60.f);
    rt.Destroy(o);
    EXPECT_EQ(g_calls.back(), "r.Update") << "removal waits for the end of the frame";
    rt.Frame(1 / 60.f);
    // A removed object gets no more frame callbacks, only its OnDisable and OnDestroy.
    std::vector<std::string> expected = {"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.Update",
                                         "r.OnDisable", "r.OnDestroy"};
    EXPECT_EQ(g_calls, expected);
}

// Awake waits for the object to become active, while OnEnable and Start also wait for the
// component's own switch.
TEST_F(LifecycleTest, InactiveObjectDefersAwakeAndDisabledComponentDefersStart) {
    GameObject* o = rt.CreateObject("o");
    o->SetActive(false);
    auto* r = o->AddComponent<Recorder>();
    rt.Frame(1 / 60.f);
    EXPECT_TRUE(g_calls.empty());
    r->SetEnabled(false);
    o->SetActive(true);
    rt.Frame(1 / 60.f);
    EXPECT_EQ(g_calls, std::vector<std::string>{"r.Awake"});
    r->SetEnabled(true);
    rt.Frame(1 / 60.f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update"}));
}

TEST_F(LifecycleTest, ParentDeactivationDisablesChildren) {
    GameObject* parent = rt.CreateObject("p");
    GameObject* child = rt.CreateObject("c", parent->transform());
    child->AddComponent<Recorder>()->tag = "c";
    rt.Frame(1 / 60.f);
    g_calls.clear();
    // OnDisable arrives inside SetActive, without a frame. The child's own active flag was not
    // touched; it is inactive through its parent.
    parent->SetActive(false);
    EXPECT_EQ(g_calls, std::vector<std::string>{"c.OnDisable"});
    EXPECT_FALSE(child->activeInHierarchy());
    rt.Frame(1 / 60.f);
    EXPECT_EQ(g_calls.size(), 1u) << "no Update while the parent is inactive";
}

TEST_F(LifecycleTest, RemovedObjectIsGoneForLookupsAtOnceAndFreedAtFrameEnd) {
    GameObject* o = rt.CreateObject("target");
    auto* r = o->AddComponent<Recorder>();
    // A Ref turns false as soon as its target is marked for removal, while the plain pointer o
    // stays readable until the next frame ends.
    Ref<GameObject> ref(o);
    Ref<Recorder> cref(r);
    rt.Frame(1 / 60.f);
    // ObjectCount still includes a marked object, so the count drops by one after the frame and
    // not at Destroy.
    const size_t before = rt.ObjectCount();
    rt.Destroy(o);
    EXPECT_EQ(rt.Find("target"), nullptr);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
    EXPECT_EQ(o->name, "target") << "memory stays valid until the frame ends";
    EXPECT_EQ(rt.ObjectCount(), before);
    rt.Frame(1 / 60.f);
    EXPECT_EQ(rt.ObjectCount(), before - 1);
}

TEST_F(LifecycleTest, ComponentRemovalIsDeferredToo) {
    GameObject* o = rt.CreateObject("o");
    auto* r = o->AddComponent<Recorder>();
    rt.Frame(1 / 60.f);
    rt.Destroy(r);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    rt.Frame(1 / 60.f);
    EXPECT_EQ(g_calls.back(), "r.OnDestroy");
    EXPECT_TRUE(o->components().empty());
}

TEST_F(LifecycleTest, ExceptionInAHandlerIsLoggedAndTheFrameGoesOn) {
    std::vector<std::pair<std::string, LogLevel>> logged;
    Engine::Connection listening = Log::MessageReceived().Connect([&](const std::string& m, const std::string& stack, LogLevel l) {
        logged.push_back({m, l});
        EXPECT_NE(stack.find("Update"), std::string::npos);
    });
    GameObject* o = rt.CreateObject("o");
    // Added before the Recorder, so the Recorder's updates show that the exception did not cut the
    // frame short.
    auto* t = o->AddComponent<Thrower>();
    o->AddComponent<Recorder>();
    rt.Frame(1 / 60.f);
    rt.Frame(1 / 60.f);
    listening.Disconnect();
    EXPECT_EQ(t->updates, 2);
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0].first, "boom");
    EXPECT_EQ(logged[0].second, LogLevel::Exception);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.Update"), 2) << "later components still update";
}

TEST_F(LifecycleTest, SceneLoadReplacesAllButPersistentObjects) {
    int builds = 0;
    rt.RegisterScene("Loader", [&] { rt.CreateObject("loader-thing"); ++builds; });
    rt.RegisterScene("Game", [&] { rt.CreateObject("game-thing"); ++builds; });
    GameObject* keep = rt.CreateObject("[Kit]");
    rt.DontDestroyOnLoad(keep);
    // Scenes are numbered in the order registered, so 0 is Loader. True means the load was
    // accepted; the scene is built in the next frame.
    ASSERT_TRUE(rt.LoadScene(0));
    rt.Frame(1 / 60.f);
    EXPECT_NE(rt.Find("loader-thing"), nullptr);
    ASSERT_TRUE(rt.LoadScene("Game"));
    EXPECT_NE(rt.Find("loader-thing"), nullptr) << "the load happens at the end of the frame";
    rt.Frame(1 / 60.f);
    EXPECT_EQ(rt.Find("loader-thing"), nullptr);
    EXPECT_NE(rt.Find("game-thing"), nullptr);
    EXPECT_NE(rt.Find("[Kit]"), nullptr);
    EXPECT_EQ(rt.activeScene(), "Game");
    // An unknown name or an index past the registered scenes is refused with false.
    EXPECT_FALSE(rt.LoadScene("Nowhere"));
    EXPECT_FALSE(rt.LoadScene(7));
}

namespace {
// The frame loop only calls handlers a type overrides; one overridden in a base counts.
class UpdatingBase : public Component {
public:
    int updates = 0, fixedUpdates = 0;
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
};
class InheritsUpdate : public UpdatingBase {};
class NoHandlers : public Component {};
static_assert(HandlersOf<InheritsUpdate>() == (HANDLES_UPDATE | HANDLES_FIXED_UPDATE));
static_assert(HandlersOf<NoHandlers>() == 0);
// Awake, OnEnable, Start and the rest are overridden too but have no part in the mask; it covers
// the per-frame handlers.
static_assert(HandlersOf<Recorder>() == HANDLES_UPDATE);
}  // namespace

TEST_F(LifecycleTest, HandlersInheritedFromABaseRunAndAReEnabledComponentRunsOncePerFrame) {
    GameObject* o = rt.CreateObject("o");
    auto* c = o->AddComponent<InheritsUpdate>();
    o->AddComponent<NoHandlers>();
    rt.Frame(0.02f);
    EXPECT_EQ(c->updates, 1);
    EXPECT_EQ(c->fixedUpdates, 1);
    // Off, on and off between two frames must leave no stale or doubled entry: the next frame adds
    // no update, and the one after, with the component on again, adds one, so 1 + 0 + 1 = 2.
    c->SetEnabled(false);
    c->SetEnabled(true);
    c->SetEnabled(false);
    rt.Frame(0.02f);
    c->SetEnabled(true);
    rt.Frame(0.02f);
    EXPECT_EQ(c->updates, 2) << "no update while switched off, one per frame after";
    EXPECT_EQ(c->fixedUpdates, 2);
}

namespace {

// Sleeps after each update; a wake brings it back for one update.
class Napper : public Component {
public:
    int updates = 0;
    void Update() override {
        ++updates;
        // Called from inside Update: the running update finishes, and later frames skip the
        // component until WakeUpdates.
        SleepUpdates();
    }
};

}  // namespace

TEST_F(LifecycleTest, AComponentAsleepMissesUpdatesUntilWokenOnceOrTwice) {
    GameObject* o = rt.CreateObject("o");
    auto* n = o->AddComponent<Napper>();
    rt.Frame(0.02f);
    rt.Frame(0.02f);
    EXPECT_EQ(n->updates, 1);
    // A second wake before the frame must not queue a second update.
    n->WakeUpdates();
    n->WakeUpdates();
    rt.Frame(0.02f);
    rt.Frame(0.02f);
    EXPECT_EQ(n->updates, 2) << "one update per wake, however often it was woken";
    // Woken while switched off: it comes back with its switch.
    n->SetEnabled(false);
    // The wake alone does not run a disabled component: the count stays 2 until SetEnabled(true),
    // then goes to 3.
    n->WakeUpdates();
    rt.Frame(0.02f);
    EXPECT_EQ(n->updates, 2);
    n->SetEnabled(true);
    rt.Frame(0.02f);
    EXPECT_EQ(n->updates, 3);
}
