// The renderer draws only what changed and caches what stays: a frame drawn that way must be
// the frame drawn from scratch, through moving and vanishing items, the cached layer filling
// up, and a shaking camera; a frame that changes nothing draws nothing. Under a virtual
// display the accelerated renderer draws the same frame as the software one.
#include <SDL.h>

#include <cmath>
#include <cstdlib>

#include "RenderFixture.h"
#include "RunProgram.h"
#include "engine/core/AtomicFile.h"
#include "engine/render/Display.h"
#include "engine/render/FrameChanges.h"

namespace RenderTest {
namespace {

struct SurfaceDiff {
    long long differing = 0;  // pixels with any channel off by more than `tolerance`
    int worst = 0;            // largest channel difference
    double mean = 0;          // mean channel difference
};

SurfaceDiff Compare(SDL_Surface* a, SDL_Surface* b, int tolerance) {
    SurfaceDiff d;
    if (!a || !b || a->w != b->w || a->h != b->h) return {1LL << 40, 255, 255};
    long long sum = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* pa = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
        const auto* pb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < a->w; ++x) {
            int worst = 0;
            for (int shift = 0; shift < 24; shift += 8)
                worst = std::max(worst, std::abs(static_cast<int>((pa[x] >> shift) & 0xff) - static_cast<int>((pb[x] >> shift) & 0xff)));
            sum += worst;
            d.worst = std::max(d.worst, worst);
            d.differing += worst > tolerance;
        }
    }
    d.mean = static_cast<double>(sum) / (static_cast<double>(a->w) * a->h);
    return d;
}

// A field with something of every kind: floor, wall, translucent ice, a pyramid, pucks with
// their numbers, an aim ring, sparks, interface text and a drawn picture.
const char* SCENE = R"([
  {"name": "Floor", "position": [0, 0, 0.1], "components": [{"type": "ShapeRenderer", "shape": "box", "material": "floor", "size": [14, 30], "outline": false}]},
  {"name": "Wall", "position": [-6, 0, 0], "components": [{"type": "ShapeRenderer", "shape": "box", "material": "wall", "size": [1, 30]}]},
  {"name": "Ice", "position": [2, 3, 0], "components": [{"type": "ShapeRenderer", "shape": "box", "material": "ice", "size": [1, 1]}]},
  {"name": "Pyramid", "position": [-2, -3, 0], "components": [{"type": "ShapeRenderer", "shape": "pyramid", "material": "pyramid", "size": [1.2, 1.2]}]},
  {"name": "Still", "position": [0, 5, 0], "components": [{"type": "ShapeRenderer", "material": "puck8", "size": [1.4, 1.4]}],
   "children": [{"name": "Value", "components": [{"type": "TextMesh", "text": "8", "fontSize": 6}]}]},
  {"name": "Mover", "position": [-3, 0, 0], "components": [{"type": "ShapeRenderer", "material": "puck64", "size": [1.6, 1.6]}],
   "children": [{"name": "Value", "components": [{"type": "TextMesh", "text": "64", "fontSize": 6}]},
                {"name": "Ring", "components": [{"type": "ShapeRenderer", "shape": "ring", "material": "aim", "size": [2.2, 2.2], "outline": false}]}]},
  {"name": "Gone", "position": [3, -5, 0], "components": [{"type": "ShapeRenderer", "material": "puck2", "size": [1.2, 1.2]}]},
  {"name": "Sparks", "position": [0, -7, -0.2], "components": [{"type": "ParticleEmitter", "style": "sparks", "loop": true, "count": 30}]},
  {"name": "Title", "components": [{"type": "Text", "text": "level 7", "fontSize": 80, "anchor": [0.5, 0], "pivot": [0.5, 0], "offset": [0, 40], "size": [600, 120]}]},
  {"name": "Badge", "components": [{"type": "Picture", "sprite": "puck:16", "anchor": [0, 0], "pivot": [0, 0], "offset": [40, 40], "size": [140, 140]}]}
])";

class DrawTargetTest : public RenderFixture {
protected:
    void Scene() {
        Camera();
        Build(SCENE);
        renderer = std::make_unique<Engine::Renderer>(540, 960);
    }
    // Moves what the script moves at frame `f`.
    void Script(int f) {
        // The mover glides for a second, rests, and moves again.
        if (f < 60 || (f >= 170 && f < 190))
            runtime->Find("Mover")->transform()->SetPosition({-3 + 0.05f * static_cast<float>(f % 120), 0.02f * static_cast<float>(f % 120), 0});
        if (f == 60) runtime->Find("Gone")->SetActive(false);
        // A short camera shake.
        if (f >= 80 && f < 92)
            runtime->Find("Main Camera")->transform()->SetPosition({0.15f * std::sin(static_cast<float>(f)), 0, -20});
        if (f == 92) runtime->Find("Main Camera")->transform()->SetPosition({0, 0, -20});
    }
    // The frame the renderer holds against one drawn from scratch now.
    SurfaceDiff AgainstFresh() {
        Engine::Renderer fresh(540, 960);
        runtime->RemoveSystem(&fresh);
        fresh.DrawFrame();
        SDL_Surface* a = renderer->target()->ReadPixels();
        SDL_Surface* b = fresh.target()->ReadPixels();
        const SurfaceDiff d = Compare(a, b, 0);
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
        return d;
    }
};

TEST_F(DrawTargetTest, AFrameDrawnFromItsChangesIsTheFrameDrawnFromScratch) {
    Scene();
    for (int f = 0; f < 200; ++f) {
        Script(f);
        runtime->Frame(1 / 60.0f);
        // Moving, vanishing, joining the layer, shaking, settling, leaving the layer again.
        if (f == 3 || f == 30 || f == 61 || f == 85 || f == 110 || f == 135 || f == 175 || f == 199) {
            const SurfaceDiff d = AgainstFresh();
            EXPECT_EQ(d.differing, 0) << "frame " << f << ": worst channel difference " << d.worst;
        }
    }
}

TEST_F(DrawTargetTest, StableItemsLiveInTheLayerAndAnUnchangedFrameDrawsNothing) {
    Scene();
    runtime->Find("Sparks")->SetActive(false);  // the only thing that never rests
    for (int f = 0; f < 60; ++f) {
        Script(f);
        runtime->Frame(1 / 60.0f);
    }
    // The mover still glides: it and what it passes over are drawn over the layer.
    EXPECT_GT(renderer->target()->lastRedrawnItems(), 0u);
    EXPECT_FALSE(renderer->target()->changed().empty());
    for (int f = 60; f < 60 + Engine::FrameChanges::STABLE_FRAMES + 5; ++f) runtime->Frame(1 / 60.0f);
    EXPECT_TRUE(renderer->target()->changed().empty()) << "nothing moved, nothing drawn";
    EXPECT_EQ(renderer->target()->lastRedrawnItems(), 0u);

    // One puck moves: only around it is anything drawn again.
    runtime->Find("Still")->transform()->SetPosition({0.5f, 5, 0});
    runtime->Frame(1 / 60.0f);
    long long area = 0;
    for (const SDL_Rect& r : renderer->target()->changed()) area += static_cast<long long>(r.w) * r.h;
    EXPECT_GT(area, 0);
    EXPECT_LT(area, 540LL * 960 / 10);
}

TEST(RendererChoice, NamesParse) {
    struct Case {
        const char* text;
        bool ok;
        Engine::RendererChoice choice;
    };
    for (const Case c : {Case{"auto", true, Engine::RendererChoice::Auto}, Case{"software", true, Engine::RendererChoice::Software},
                         Case{"accelerated", true, Engine::RendererChoice::Accelerated}, Case{"gpu", false, {}},
                         Case{"", false, {}}, Case{"Software", false, {}}}) {
        Engine::RendererChoice out = Engine::RendererChoice::Auto;
        EXPECT_EQ(Engine::ParseRendererChoice(c.text, out), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(out, c.choice) << c.text;
        }
    }
}

TEST(RendererChoice, AnUnknownRendererIsRefusedBeforeAnyWindowOpens) {
    ProgramResult r = RunPuckmerge("--renderer gpu");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("unknown renderer 'gpu' (auto, software or accelerated)"), std::string::npos) << r.output;
    r = RunProgram("PUCKMERGE_RENDERER=fast " + std::string(PUCKMERGE_BINARY));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("unknown renderer 'fast'"), std::string::npos) << r.output;
}

constexpr const char* CHILD_DIR = "PUCKMERGE_ACCELERATED_TEST_DIR";

// Runs only as the child the test below starts under the virtual display.
TEST_F(DrawTargetTest, AcceleratedChild) {
    const char* dir = std::getenv(CHILD_DIR);
    if (!dir) GTEST_SKIP() << "run by AcceleratedAndSoftwareDrawTheSameFrame";
    ASSERT_TRUE(Engine::Display::CanOpen());
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 540, 960, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        Camera();
        Build(SCENE);
        auto software = std::make_unique<Engine::Renderer>(540, 960);
        runtime->RemoveSystem(software.get());
        Engine::Renderer accelerated(window, Engine::RendererChoice::Accelerated);
        ASSERT_TRUE(accelerated.accelerated()) << "no accelerated renderer under the virtual display";
        runtime->RemoveSystem(&accelerated);
        ASSERT_EQ(accelerated.view().w, 540);
        for (int f = 0; f < 40; ++f) {
            Script(f);
            runtime->Frame(1 / 60.0f);
            software->DrawFrame();
            accelerated.DrawFrame();
            accelerated.Present();
        }
        SDL_Surface* a = software->target()->ReadPixels();
        SDL_Surface* b = accelerated.target()->ReadPixels();
        ASSERT_NE(b, nullptr) << SDL_GetError();
        const SurfaceDiff d = Compare(a, b, 40);
        // The two rasterizers may round a triangle's edge differently; nothing else differs.
        EXPECT_LT(d.differing, 540 * 960 / 200) << "worst " << d.worst << ", mean " << d.mean;
        EXPECT_LT(d.mean, 1.0);
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
        Engine::WriteFileAtomically(std::string(dir) + "/ran", "1");
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(DrawTargetAccelerated, AcceleratedAndSoftwareDrawTheSameFrame) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    TempFolder dir;
    const std::string self = "/proc/" + std::to_string(getpid()) + "/exe";
    // Mesa's driver keeps allocations past exit and is unloaded before the leak check can name
    // them; the same scene drawn in software is leak-checked by the tests above.
    const ProgramResult r = RunProgram(std::string(CHILD_DIR) + "=" + dir.path() + " LSAN_OPTIONS=detect_leaks=0 LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 1280x1024x24' " +
                                       self + " --gtest_filter=DrawTargetTest.AcceleratedChild");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("[  PASSED  ] 1 test"), std::string::npos) << r.output;
    EXPECT_TRUE(Engine::FileExists(dir.File("ran"))) << r.output;
}

}  // namespace
}  // namespace RenderTest
