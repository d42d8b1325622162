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
    PictureBook(SDL_Renderer* renderer, std::string folder);
    ~PictureBook();
    PictureBook(const PictureBook&) = delete;
    PictureBook& operator=(const PictureBook&) = delete;

    void Draw(Canvas& canvas, TextRenderer& text, const std::string& name, float x, float y, float w, float h,
              Color tint, bool preserveAspect);

private:
    SDL_Texture* Load(const std::string& name);

    SDL_Renderer* _r;
    std::string _folder;
    std::map<std::string, SDL_Texture*> _textures;  // nullptr: no such file
};

}  // namespace Engine
