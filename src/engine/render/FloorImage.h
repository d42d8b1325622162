#pragma once
// The floor under the field, rendered once per view size and colour into the image store:
// the camera's background colour, lit from the top of the view and falling off into the
// corners, with a faint grain against banding.
#include "engine/core/Color.h"
#include "engine/render/ImageStore.h"

namespace Engine::FloorImage {

ImageId Get(ImageStore& images, Color base, int width, int height);

}  // namespace Engine::FloorImage
