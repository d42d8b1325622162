/*
 * Builds scenes from JSON in a live runtime and lets a test read the colours that come out. Build
 * turns nodes into objects, Draw advances the runtime by one frame, saves that frame as a PNG in
 * the temporary folder and loads it back, and Pixel and LitInRow read the loaded copy. The pixel
 * readers therefore need a Draw first, since the surface they use is empty until then.
 */
#pragma once
// A runtime with an offscreen renderer, and reading pixels back from the drawn frame.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "engine/core/Prefs.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"

namespace RenderTest {

struct Rgb {
    int r, g, b;
};

class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        context = std::make_unique<Engine::Context>();
        runtime = &context->runtime();
        folder = std::make_unique<TempFolder>();
        Engine::Prefs::DeleteAll();
    }
    // The renderer goes before the context that owns the runtime. The raw runtime pointer refers
    // into that context, so it is cleared once the context is gone.
    void TearDown() override {
        renderer.reset();
        folder.reset();
        context.reset();
        runtime = nullptr;
    }
    std::vector<Engine::GameObject*> Build(const std::string& nodesJson) {
        std::vector<std::string> errors;
        auto list = Engine::ObjectList::FromJson(nlohmann::json::parse(nodesJson), "test", errors);
        // Each load error becomes a non-fatal failure, so all of them are reported; a refused list
        // gives an empty vector.
        for (auto& e : errors) ADD_FAILURE() << e;
        return list ? list->Instantiate() : std::vector<Engine::GameObject*>{};
    }
    // A camera 20 units in front of the field plane, looking at (0, 0).
    void Camera(float z = -20) {
        Build(R"([{"name": "Main Camera", "position": [0, 0, )" + std::to_string(z) +
              R"(], "components": [{"type": "Camera", "backgroundColor": "#000000", "blendTime": 0}]}])");
    }
    // Draws one frame (offscreen, 540 x 960) and keeps it as an image to read.
    void Draw() {
        // Created on the first Draw and reused by later ones in the same test.
        if (!renderer) renderer = std::make_unique<Engine::Renderer>(540, 960);
        runtime->Frame(1 / 60.0f);
        const std::string path = folder->File("frame.png");
        ASSERT_TRUE(renderer->SaveLastFrame(path));
        image.reset(IMG_Load(path.c_str()));
        ASSERT_NE(image, nullptr) << IMG_GetError();
        // RGBA32 fixes the byte order as red, green, blue, alpha on any machine, which is what
        // lets Pixel index the bytes directly.
        converted.reset(SDL_ConvertSurfaceFormat(image.get(), SDL_PIXELFORMAT_RGBA32, 0));
    }
    Rgb Pixel(int x, int y) const {
        // Rows are stepped by pitch, in bytes, because SDL may pad a row beyond w * 4.
        const auto* p = static_cast<const Uint8*>(converted->pixels) + y * converted->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
    // Pixels in a row that differ from the background (black).
    int LitInRow(int y) const {
        int n = 0;
        for (int x = 0; x < converted->w; ++x) {
            const Rgb c = Pixel(x, y);
            n += (c.r + c.g + c.b) > 30;
        }
        return n;
    }

    struct SurfaceFree {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    std::unique_ptr<TempFolder> folder;
    std::unique_ptr<Engine::Context> context;
    Engine::Runtime* runtime = nullptr;
    std::unique_ptr<Engine::Renderer> renderer;
    std::unique_ptr<SDL_Surface, SurfaceFree> image, converted;
};

}  // namespace RenderTest
