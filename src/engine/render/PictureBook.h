#pragma once
// Draws a named picture into a rectangle: a PNG from assets/ui when one exists, else one of
// the drawn pictures ("panel", "round", "puck:64", "disc:64", "ice", "holder", "pyramid", "sphere",
// "hand", "check", "gear", "sound", "vibration", "dim"). Unknown names draw a tinted panel.
#include <map>
#include <string>

#include <SDL.h>

#include "engine/render/Canvas.h"
#include "engine/render/TextRenderer.h"

namespace Engine {

class PictureBook {
public:
    explicit PictureBook(std::string folder);

    void Draw(Canvas& canvas, TextRenderer& text, const std::string& name, float x, float y, float w, float h,
              Color tint, bool preserveAspect);

private:
    ImageId Load(ImageStore& images, const std::string& name);

    std::string _folder;
    std::map<std::string, bool> _files;  // whether assets hold a PNG of that name
};

}  // namespace Engine
