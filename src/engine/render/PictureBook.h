#pragma once
// Draws a named picture into a rectangle: a PNG from assets/ui when one exists, else a picture
// the game registered (game/content/GamePictures.cpp), else one of the engine's drawn pictures
// ("panel", "round", "hand", "check", "gear", "sound", "vibration", "dim"). Unknown names draw
// a tinted panel.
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

    // Draws the picture `name` (the whole name asked for) into the rectangle, tinted.
    using Drawing = void (*)(Canvas& canvas, TextRenderer& text, const std::string& name, float x, float y, float w,
                             float h, Color tint);
    // Adds a drawn picture for `name`, or, when `name` ends in ':', for every name that starts
    // with it ("icon:" draws "icon:64"); meant for static initialization, read only afterwards.
    static void Register(const std::string& name, Drawing drawing);

private:
    ImageId Load(ImageStore& images, const std::string& name);

    std::string _folder;
    std::map<std::string, bool> _files;  // whether assets hold a PNG of that name
};

}  // namespace Engine
