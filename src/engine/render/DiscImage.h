#pragma once
// Round pictures that the field draws many of, rendered once per colour and pixel size into
// the image store: a disc seen from above (a darker rim, a face lit from the top left, a soft
// highlight, anti-aliased edges) and the soft shadow it casts on the floor.
#include "engine/core/Color.h"
#include "engine/render/ImageStore.h"

namespace Engine::DiscImage {

// Larger discs are drawn as shapes instead (a disc flying into the camera).
constexpr int MAX_DIAMETER = 640;

// A lit disc `diameter` pixels across with a rim `rim` pixels wide (0: none); 0 when too large.
// With a `shadow` offset (pixels, from the disc's centre) its shadow on the floor is part of
// the picture, which then has `Padding` pixels around the disc on every side.
ImageId Lit(ImageStore& images, Color face, int diameter, float rim, float shadowX = 0, float shadowY = 0);
int Padding(int diameter, float shadowX, float shadowY);
// A soft round shadow `diameter` pixels across (its blur included), black with falling alpha.
ImageId Shadow(ImageStore& images, int diameter);

}  // namespace Engine::DiscImage
