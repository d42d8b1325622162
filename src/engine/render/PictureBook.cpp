/*
 * Draws a picture by name into a box. A PNG of that name in the folder comes first, then a drawing
 * registered in code, then a few built-in shapes, and last a plain rounded rectangle, so each name
 * shows something in a box that has a size. Decoded files live in the canvas's image store, while
 * the book itself remembers which names gave no image. The table of registered drawings is shared
 * by all books.
 */
#include "engine/render/PictureBook.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/render/PixelRound.h"

namespace Engine {
namespace {

// Made at first use, so registrars in any translation unit may fill it.
std::map<std::string, PictureBook::Drawing>& Drawings() {
    static std::map<std::string, PictureBook::Drawing> drawings;
    return drawings;
}

// Tries the whole name, then its part up to and including the first colon, so one drawing can
// serve a family: "disc:12" falls back to an entry "disc:". The drawing gets the full name and can
// read the rest from it.
PictureBook::Drawing RegisteredDrawing(const std::string& name) {
    const auto& drawings = Drawings();
    if (auto it = drawings.find(name); it != drawings.end()) return it->second;
    if (const size_t colon = name.find(':'); colon != std::string::npos) {
        if (auto it = drawings.find(name.substr(0, colon + 1)); it != drawings.end()) return it->second;
    }
    return nullptr;
}

// With no dots, slashes or colons allowed, a name cannot lead out of the folder. The cast is
// needed because isalnum is undefined for negative char values.
bool SafeName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}

// A PNG's size, from its header: the signature, then the IHDR chunk's width and height.
bool PngSize(const std::string& bytes, uint32_t& width, uint32_t& height) {
    static constexpr unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The signature takes bytes 0 to 7, the chunk's length 8 to 11 and its type 12 to 15; width
    // and height follow at 16 and 20, hence at least 24 bytes.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), SIGNATURE, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0) return false;
    auto big = [&](size_t at) {
        uint32_t v = 0;
        // Most significant byte first: 00 00 01 00 gives 256. The cast stops bytes from 0x80 up
        // from being extended with sign bits.
        for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    width = big(16), height = big(20);
    return true;
}

}  // namespace

// The decoder would allocate whatever the header claims: a small file can claim gigabytes.
SDL_Surface* PictureBook::Decode(const std::string& path) {
    const FileRead file = ReadRegularFile(path, PictureBook::MAX_FILE_BYTES);
    // A missing file is no error, as many names are drawn by code, so it gives no warning.
    if (!file.exists()) return nullptr;
    uint32_t w = 0, h = 0;
    std::string problem;
    if (!file.ok()) problem = file.error;
    else if (!PngSize(file.text, w, h)) problem = "it is not a PNG";
    else if (w == 0 || h == 0 || w > PictureBook::MAX_SIDE || h > PictureBook::MAX_SIDE ||
             uint64_t{w} * h > PictureBook::MAX_PIXELS)
        problem = "it is " + std::to_string(w) + "x" + std::to_string(h) + " pixels, past the bound of " +
                  std::to_string(PictureBook::MAX_SIDE) + " a side and " + std::to_string(PictureBook::MAX_PIXELS) + " in all";
    if (problem.empty()) {
        // The stream reads straight from file.text without copying it, so `file` must outlive the
        // decoding. The 1 in the next call makes the loader close the stream, on failure too.
        SDL_RWops* rw = SDL_RWFromConstMem(file.text.data(), static_cast<int>(file.text.size()));
        if (SDL_Surface* s = rw ? IMG_LoadTyped_RW(rw, 1, "PNG") : nullptr) return s;
        problem = IMG_GetError();
    }
    Log::Warning("Picture " + path + " could not be read: " + problem);
    return nullptr;
}

PictureBook::PictureBook(std::string folder) : _folder(std::move(folder)) {}

void PictureBook::Register(const std::string& name, Drawing drawing) { Drawings()[name] = drawing; }

ImageId PictureBook::Load(ImageStore& images, const std::string& name) {
    auto known = _files.find(name);
    // A name that gave no image before is not looked for on disk again, which matters as Draw asks
    // each time. A name that did load may have been trimmed from the store since; then Find
    // returns 0 and the file is read again.
    if (known != _files.end() && !known->second) return 0;
    const std::string key = "picture|" + name;
    if (const ImageId id = images.Find(key)) return id;
    ImageId id = 0;
    // Names come from data: only plain names reach the file system.
    if (SafeName(name)) {
        if (SDL_Surface* s = Decode(_folder + "/" + name + ".png")) id = images.Add(key, s);
    }
    _files[name] = id != 0;
    return id;
}

void PictureBook::Draw(Canvas& canvas, TextRenderer& text, const std::string& name, float x, float y, float w, float h,
                       Color tint, bool preserveAspect) {
    if (w <= 0 || h <= 0) return;
    if (const ImageId image = Load(canvas.images(), name)) {
        const float tw = static_cast<float>(canvas.images().Width(image)), th = static_cast<float>(canvas.images().Height(image));
        float rx = x, ry = y, rw = w, rh = h;
        if (preserveAspect && tw > 0 && th > 0) {
            // The smaller ratio fits the whole picture in the box and the rest is split evenly:
            // 200x100 in a 100x100 box gives k = 0.5, a size of 100x50 and 25 above and below.
            const float k = std::min(w / tw, h / th);
            rx = x + (w - tw * k) / 2, ry = y + (h - th * k) / 2, rw = tw * k, rh = th * k;
        }
        // Rounds both edges and takes the size from their difference, so pictures sharing an edge
        // coordinate meet without a gap or an overlap.
        const int x0 = RoundPixel(rx), y0 = RoundPixel(ry);
        canvas.Image(image, {x0, y0, RoundPixel(rx + rw) - x0, RoundPixel(ry + rh) - y0}, tint);
        return;
    }
    // The built-in icons are scaled by the shorter side and placed around the centre, so they keep
    // their shape in an oblong box.
    const float s = std::min(w, h);
    const Vector2 c{x + w / 2, y + h / 2};
    if (const Drawing drawing = RegisteredDrawing(name)) {
        drawing(canvas, text, name, x, y, w, h, tint);
        return;
    }
    if (name == "round") {
        canvas.FillCircle(c, s / 2, tint);
    } else if (name == "hand") {
        // A pointing hand: palm, raised index finger, a touch ripple at the tip.
        const Color skin = Tinted({1.0f, 0.86f, 0.72f, 1}, tint), edge = Shade(skin, 0.7f);
        canvas.Ring({c.x - s * 0.12f, c.y - s * 0.36f}, s * 0.16f, s * 0.03f, WithAlpha(tint, 0.6f * tint.a));
        // Finger and palm are each drawn twice, a darker shape and then a slightly smaller one on
        // top, which leaves a thin outline. The palm comes last and covers the finger's lower end.
        canvas.FillRoundedRect(c.x - s * 0.2f, c.y - s * 0.45f, s * 0.16f, s * 0.5f, s * 0.08f, edge);
        canvas.FillRoundedRect(c.x - s * 0.185f, c.y - s * 0.435f, s * 0.13f, s * 0.48f, s * 0.065f, skin);
        canvas.FillRoundedRect(c.x - s * 0.25f, c.y - s * 0.02f, s * 0.55f, s * 0.45f, s * 0.14f, edge);
        canvas.FillRoundedRect(c.x - s * 0.235f, c.y - s * 0.005f, s * 0.52f, s * 0.42f, s * 0.13f, skin);
    } else if (name == "check") {
        const Color col = Tinted({0.3f, 0.85f, 0.45f, 1}, tint);
        canvas.Line({c.x - s * 0.32f, c.y}, {c.x - s * 0.08f, c.y + s * 0.25f}, s * 0.12f, col);
        // Starts a little left of where the first stroke ends, so the two overlap at the corner.
        canvas.Line({c.x - s * 0.12f, c.y + s * 0.25f}, {c.x + s * 0.35f, c.y - s * 0.28f}, s * 0.12f, col);
    } else if (name == "gear") {
        for (int i = 0; i < 8; ++i) {
            // Eight spokes, 45 degrees apart, reach 0.46 of the side; the disc drawn over them
            // covers 0.34, and what sticks out forms the teeth.
            const float a = static_cast<float>(i) * PI / 4;
            canvas.Line(c, {c.x + std::cos(a) * s * 0.46f, c.y + std::sin(a) * s * 0.46f}, s * 0.16f, tint);
        }
        canvas.FillCircle(c, s * 0.34f, tint);
        // Only the tint's alpha is passed on, so the hub keeps its own colour while fading with
        // the rest.
        canvas.FillCircle(c, s * 0.14f, Tinted(Color{0.16f, 0.18f, 0.24f, 1}, {1, 1, 1, tint.a}));
    } else if (name == "sound") {
        canvas.FillRect(c.x - s * 0.35f, c.y - s * 0.12f, s * 0.18f, s * 0.24f, tint);
        // Two triangles sharing a diagonal make up the four-sided cone.
        canvas.FillTriangle({c.x - s * 0.2f, c.y - s * 0.12f}, {c.x + s * 0.05f, c.y - s * 0.35f}, {c.x + s * 0.05f, c.y + s * 0.35f}, tint);
        canvas.FillTriangle({c.x - s * 0.2f, c.y - s * 0.12f}, {c.x + s * 0.05f, c.y + s * 0.35f}, {c.x - s * 0.2f, c.y + s * 0.12f}, tint);
        canvas.Ring({c.x + s * 0.05f, c.y}, s * 0.3f, s * 0.05f, WithAlpha(tint, tint.a * 0.8f));
    } else if (name == "vibration") {
        canvas.FillRoundedRect(c.x - s * 0.17f, c.y - s * 0.32f, s * 0.34f, s * 0.64f, s * 0.06f, tint);
        for (float side : {-1.0f, 1.0f}) {
            canvas.Line({c.x + side * s * 0.27f, c.y - s * 0.18f}, {c.x + side * s * 0.27f, c.y + s * 0.18f}, s * 0.05f, tint);
            canvas.Line({c.x + side * s * 0.37f, c.y - s * 0.1f}, {c.x + side * s * 0.37f, c.y + s * 0.1f}, s * 0.05f, tint);
        }
    } else if (name == "dim") {
        canvas.FillRect(x, y, w, h, tint);
    } else {
        // Any other name fills the whole box, with corners of 12% of the shorter side: 6 for a box
        // of 200x50. Only "panel" brings its own colour.
        canvas.FillRoundedRect(x, y, w, h, std::min(w, h) * 0.12f, name == "panel" ? Tinted(Color{0.165f, 0.184f, 0.239f, 0.96f}, tint) : tint);
    }
}

}  // namespace Engine
