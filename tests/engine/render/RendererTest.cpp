/*
 * Builds small scenes from JSON, runs them through the engine and checks the pixels of the frame
 * or the state of the main camera. A frame test sets up the camera, builds its objects, calls
 * Draw() and then samples single pixels or counts bright ones; the sample points rely on a 540 x
 * 960 frame with the world's origin at (270, 480). The camera tests step the runtime frame by
 * frame instead, because a changed priority shows only after a further frame. The palette test
 * needs no scene and compares colours by their luminance.
 */
#include <cmath>

#include "RenderFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Palette.h"
#include "engine/render/VirtualCamera.h"
#include "game/content/GamePalette.h"

namespace RenderTest {
namespace {

class RenderFrameTest : public RenderFixture {};

TEST_F(RenderFrameTest, ADiscIsDrawnInItsMaterialColourAtItsProjectedPlace) {
    Camera();
    Build(R"([{"name": "Puck", "position": [0, 0, 0],
               "components": [{"type": "ShapeRenderer", "shape": "disc", "material": "puck8", "size": [2, 2], "outline": false}]}])");
    Draw();
    const Engine::Color c = GamePalette::PuckColor(8);
    const Rgb centre = Pixel(270 + 20, 480 + 20);  // off the highlight
    // The margin of 40 out of 255 leaves room for shading on the disc while still telling its
    // colour.
    EXPECT_NEAR(centre.r, c.r * 255, 40);
    EXPECT_NEAR(centre.g, c.g * 255, 40);
    EXPECT_NEAR(centre.b, c.b * 255, 40);
    const Rgb corner = Pixel(10, 10);
    EXPECT_EQ(corner.r + corner.g + corner.b, 0);
}

TEST_F(RenderFrameTest, APuckNearerTheCameraIsDrawnLarger) {
    Camera();
    Build(R"([{"name": "Far", "position": [-2.5, 0, 0], "components": [{"type": "ShapeRenderer", "size": [2, 2]}]},
              {"name": "Near", "position": [2.5, 0, -4.5], "components": [{"type": "ShapeRenderer", "size": [2, 2]}]}])");
    Draw();
    int far = 0, near = 0;
    // Counts the lit pixels along the middle row, which gives each puck's width: Far lies in the
    // left half of the frame, Near in the right.
    for (int x = 0; x < 270; ++x) far += (Pixel(x, 480).r + Pixel(x, 480).g + Pixel(x, 480).b) > 30;
    for (int x = 270; x < 540; ++x) near += (Pixel(x, 480).r + Pixel(x, 480).g + Pixel(x, 480).b) > 30;
    // Also keeps the division below away from zero.
    ASSERT_GT(far, 10);
    // Perspective: 20 / 15.5 times as wide.
    EXPECT_NEAR(static_cast<float>(near) / static_cast<float>(far), 20.0f / 15.5f, 0.08f);
}

TEST_F(RenderFrameTest, NearerShapesCoverFartherOnes) {
    Camera();
    // The front shape comes first in the list, so drawing in list order would leave the blue one
    // on top; only sorting by depth passes.
    Build(R"([{"name": "Front", "position": [0, 0, -1], "components": [{"type": "ShapeRenderer", "material": "#FF0000", "size": [2, 2], "outline": false}]},
              {"name": "Back", "position": [0, 0, 0], "components": [{"type": "ShapeRenderer", "material": "#0000FF", "size": [4, 4], "outline": false}]}])");
    Draw();
    const Rgb centre = Pixel(290, 500);
    EXPECT_GT(centre.r, 150);
    EXPECT_LT(centre.b, 60);
}

TEST_F(RenderFrameTest, WorldTextIsDrawnOverItsDisc) {
    Camera();
    // Neither object is given a position, so text and disc share one depth and the text has to win
    // without being nearer.
    Build(R"([{"name": "Puck", "components": [{"type": "ShapeRenderer", "material": "puck2048", "size": [4, 4]}],
               "children": [{"name": "Value", "components": [{"type": "TextMesh", "text": "2048", "fontSize": 10, "color": "#FFFFFF"}]}]}])");
    Draw();
    int bright = 0;
    for (int y = 460; y < 500; ++y)
        for (int x = 200; x < 340; ++x) bright += Pixel(x, y).r > 200 && Pixel(x, y).g > 200;
    EXPECT_GT(bright, 100) << "white digits on the dark 2048 disc";
}

TEST_F(RenderFrameTest, InterfaceIsDrawnOverTheFieldAndHiddenScreensAreNot) {
    Camera();
    // Interface sizes are in reference pixels, two to a frame pixel, so the 540 x 960 picture
    // covers 270 x 480 here: (50, 50) is red and (500, 900) still shows the blue field. The
    // inactive green screen would show up in the green channel.
    Build(R"([{"name": "Field", "components": [{"type": "ShapeRenderer", "shape": "box", "material": "#0000FF", "size": [30, 60], "outline": false}]},
              {"name": "Hud", "components": [{"type": "Picture", "sprite": "dim", "anchor": [0, 0], "pivot": [0, 0], "size": [540, 960], "color": "#FF0000"}]},
              {"name": "Hidden", "active": false, "components": [{"type": "Screen", "color": "#00FF00"}]}])");
    Draw();
    const Rgb topLeft = Pixel(50, 50), bottomRight = Pixel(500, 900);
    EXPECT_GT(topLeft.r, 200);
    EXPECT_LT(topLeft.g, 40);
    EXPECT_GT(bottomRight.b, 200) << "the picture covers only its quarter of the reference screen";
}

TEST_F(RenderFrameTest, HeadlessScreenshotNeedsNoWindow) {
    Camera();
    Build(R"([{"name": "Puck", "components": [{"type": "ShapeRenderer", "material": "puck64"}]}])");
    // Draw() is not called: the scene only advances by a frame, and SaveScreenshot has to produce
    // the picture itself.
    runtime->Frame(1 / 60.0f);
    const std::string path = folder->File("shot.png");
    ASSERT_TRUE(Engine::Renderer::SaveScreenshot(path));
    SDL_Surface* s = IMG_Load(path.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, Engine::Renderer::DEFAULT_WIDTH);
    EXPECT_EQ(s->h, Engine::Renderer::DEFAULT_HEIGHT);
    SDL_FreeSurface(s);

    const std::string thumb = folder->File("thumb.png");
    ASSERT_TRUE(Engine::Renderer::SaveScreenshot(thumb, 108));
    SDL_Surface* t = IMG_Load(thumb.c_str());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->w, 108);
    // The height follows from the width asked for, in the proportions of the default size, with
    // the fraction dropped.
    EXPECT_EQ(t->h, 108 * Engine::Renderer::DEFAULT_HEIGHT / Engine::Renderer::DEFAULT_WIDTH);
    SDL_FreeSurface(t);
}

TEST_F(RenderFrameTest, AScreenshotIntoAMissingFolderFailsWithALogLine) {
    Camera();
    std::string message;
    {
        // Each message replaces the one before, so the last one logged is what gets checked.
        auto logged = Engine::Log::MessageReceived().Connect([&](const std::string& m, const std::string&, Engine::LogLevel) { message = m; });
        EXPECT_FALSE(Engine::Renderer::SaveScreenshot(folder->File("no/such/dir/shot.png")));
    }
    EXPECT_NE(message.find("not written"), std::string::npos) << message;
}

class RenderCameraTest : public RenderFixture {};

TEST_F(RenderCameraTest, ScreenAndWorldPointsRoundTrip) {
    Camera(-25);
    auto* cam = Engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    // Nothing is drawn in this test, so the view size that the screen points depend on is set by
    // hand.
    Engine::Camera::SetViewSize(540, 960);
    runtime->Frame(1 / 60.0f);
    const Engine::Vector3 worlds[] = {{0, 0, 0}, {3, -7, 0}, {-4.5f, 11, 2}, {1, 2, -4.5f}};
    for (auto w : worlds) {
        // The screen point's z has to carry the depth, or the way back could not restore the
        // differing z values of these points.
        const Engine::Vector3 s = cam->WorldToScreenPoint(w);
        const Engine::Vector3 back = cam->ScreenToWorldPoint(s);
        EXPECT_NEAR(back.x, w.x, 1e-3f);
        EXPECT_NEAR(back.y, w.y, 1e-3f);
        EXPECT_NEAR(back.z, w.z, 1e-3f);
    }
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 0}).x, 270, 1e-3f);
    EXPECT_LT(cam->WorldToScreenPoint({0, 5, 0}).y, 480) << "world y up is screen y down";
}

TEST_F(RenderCameraTest, TheLiveVirtualCameraIsTheOneWithTheHighestPriority) {
    // Play and Shake stand at the same place, so any sideways movement after the switch comes from
    // the shake alone.
    Camera();
    Build(R"([{"name": "Play", "position": [0, 13, -25], "components": [{"type": "VirtualCamera", "Priority": 1}]},
              {"name": "Shake", "position": [0, 13, -25], "components": [{"type": "VirtualCamera", "Priority": 0, "shakeAmplitude": 0.3}]},
              {"name": "Win", "position": [0, 16.6, -14], "components": [{"type": "VirtualCamera", "Priority": 0}]}])");
    auto vcam = [&](const char* n) { return runtime->Find(n)->GetComponent<Engine::VirtualCamera>(); };
    auto* cam = Engine::Camera::main();
    runtime->Frame(1 / 60.0f);
    EXPECT_EQ(Engine::VirtualCamera::Live(), vcam("Play"));
    EXPECT_NEAR(cam->viewPosition().y, 13, 1e-4f);

    vcam("Shake")->Priority = 2;  // the merge shake
    float spread = 0;
    // Twelve frames are 0.2 s. The largest offset is kept, since a single frame may catch the
    // shake near zero.
    for (int i = 0; i < 12; ++i) {
        runtime->Frame(1 / 60.0f);
        spread = std::max(spread, std::fabs(cam->viewPosition().x));
    }
    EXPECT_EQ(Engine::VirtualCamera::Live(), vcam("Shake"));
    EXPECT_GT(spread, 0.02f);
    // The amplitude of 0.3 with a small margin.
    EXPECT_LE(spread, 0.31f);

    // Win's 3 already beats Play's 1; lowering Shake as well leaves no doubt about the order. A
    // single frame then suffices to arrive, with no blend in between.
    vcam("Shake")->Priority = 0;
    vcam("Win")->Priority = 3;
    runtime->Frame(1 / 60.0f);
    EXPECT_NEAR(cam->viewPosition().y, 16.6f, 1e-4f);
    EXPECT_NEAR(cam->viewPosition().z, -14, 1e-4f);
}

TEST_F(RenderCameraTest, SwitchingViewsBlendsOverTheBlendTime) {
    Build(R"([{"name": "Main Camera", "components": [{"type": "Camera", "blendTime": 0.5}]},
              {"name": "A", "position": [0, 0, -20], "components": [{"type": "VirtualCamera", "Priority": 1}]},
              {"name": "B", "position": [0, 10, -20], "components": [{"type": "VirtualCamera", "Priority": 0}]}])");
    auto* cam = Engine::Camera::main();
    // Makes A the live view first, so that raising B's priority is a switch and not the starting
    // state.
    runtime->Frame(1 / 60.0f);
    runtime->Find("B")->GetComponent<Engine::VirtualCamera>()->Priority = 5;
    for (int i = 0; i < 15; ++i) runtime->Frame(1 / 60.0f);  // 0.25 s
    // Halfway through the blend y lies between 0 and 10; the wide limits do not tie the test to
    // one easing curve.
    EXPECT_GT(cam->viewPosition().y, 1);
    EXPECT_LT(cam->viewPosition().y, 9);
    // Another 0.5 s brings the total to 0.75 s, past the blend time of 0.5 s, so the camera must
    // have arrived.
    for (int i = 0; i < 30; ++i) runtime->Frame(1 / 60.0f);
    EXPECT_NEAR(cam->viewPosition().y, 10, 1e-3f);
}

TEST(RenderPalette, NeighbouringPuckValuesDifferInLightnessNotOnlyInHue) {
    // Red-green colour blindness keeps lightness: neighbours must differ in it.
    for (int v = 2; v < 2048; v *= 2) {
        // Stops before 2048 because each value is paired with its double; the last pair is 1024
        // and 2048.
        const float a = Engine::Palette::Luminance(GamePalette::PuckColor(v));
        const float b = Engine::Palette::Luminance(GamePalette::PuckColor(v * 2));
        // The contrast ratio of the web accessibility guidelines: the lighter luminance over the
        // darker, each raised by 0.05. Luminances of 0.5 and 0.2 give 0.55 / 0.25 = 2.2.
        const float contrast = (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
        EXPECT_GT(contrast, 1.6f) << v << " vs " << v * 2;
    }
    // Here 2048 is included, since every puck carries a text of its own.
    for (int v = 2; v <= 2048; v *= 2) {
        const float bg = Engine::Palette::Luminance(GamePalette::PuckColor(v));
        const float fg = Engine::Palette::Luminance(GamePalette::PuckTextColor(v));
        const float contrast = (std::max(bg, fg) + 0.05f) / (std::min(bg, fg) + 0.05f);
        EXPECT_GT(contrast, 3.0f) << "value text on " << v;
    }
}

}  // namespace
}  // namespace RenderTest
