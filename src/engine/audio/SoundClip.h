#pragma once
// A sound clip by name. The game's clips are synthesized in code (ClipSynth): "launch", "win",
// "merge", "merge2x", "merge3x", "collision". Data writes a clip as its name.
#include <string>

#include "engine/core/FieldCodec.h"

namespace Engine {

struct SoundClip {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const SoundClip&) const = default;
};

template <>
struct FieldCodec<SoundClip> {
    static void Read(const nlohmann::json& j, SoundClip& out, FieldContext& ctx);
};

}  // namespace Engine
