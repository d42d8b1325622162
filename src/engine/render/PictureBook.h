#pragma once
// Draws a named picture into a rectangle: a PNG from assets/ui when one exists, else one of
// the drawn pictures ("panel", "round", "puck:64", "disc:64", "ice", "holder", "pyramid", "sphere",
// "hand", "check", "gear", "sound", "vibration", "dim"). Unknown names draw a tinted panel.
#include <cstdint>
#include <map>
#include <string>

#include <SDL.h>

#include "engine/render/Canvas.h"
#include "engine/render/TextRenderer.h"

namespace Engine {

class PictureBook {
public:
    // Bounds of a picture in the assets: the interface's pictures are a few hundred pixels.
    static constexpr size_t MAX_FILE_BYTES = size_t{32} << 20;
    static constexpr uint32_t MAX_SIDE = 8192;
    static constexpr uint64_t MAX_PIXELS = uint64_t{16} << 20;

    explicit PictureBook(std::string folder);

    // The PNG at `path`, checked against the bounds by its header before it is decoded; null
    // when it is missing, and with one line naming it when it is refused or broken.
    static SDL_Surface* Decode(const std::string& path);

    void Draw(Canvas& canvas, TextRenderer& text, const std::string& name, float x, float y, float w, float h,
              Color tint, bool preserveAspect);

private:
    ImageId Load(ImageStore& images, const std::string& name);

    std::string _folder;
    std::map<std::string, bool> _files;  // whether assets hold a PNG of that name
};

}  // namespace Engine
