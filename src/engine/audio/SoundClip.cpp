/*
 * Reads a clip from JSON: null clears it, a known name is stored, and anything else throws
 * FieldError and leaves the old value in place.
 */
#include "engine/audio/SoundClip.h"

#include <algorithm>

#include "engine/audio/ClipSynth.h"

namespace Engine {

void FieldCodec<SoundClip>::Read(const nlohmann::json& j, SoundClip& out, FieldContext&) {
    if (j.is_null()) { out = {}; return; }
    if (!j.is_string()) throw FieldError("expected a clip name");
    const auto name = j.get<std::string>();
    const auto& known = ClipSynth::KnownClips();
    if (std::find(known.begin(), known.end(), name) == known.end()) throw FieldError("unknown clip \"" + name + "\"");
    out.name = name;
}

}  // namespace Engine
