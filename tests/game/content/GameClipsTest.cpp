// The sound manager and the templates ask for these clips by name; each must be registered
// and audible, or the game would play silence without a word.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/audio/ClipSynth.h"

namespace {

TEST(GameClips, EveryClipTheGameAsksForIsRegisteredAndAudible) {
    const auto& known = Engine::ClipSynth::KnownClips();
    for (const char* name : {"launch", "win", "merge", "merge2x", "merge3x", "collision", "sparkle", "celebration"}) {
        EXPECT_NE(std::find(known.begin(), known.end(), name), known.end()) << name;
        const auto pcm = Engine::ClipSynth::Synthesize(name);
        ASSERT_GT(pcm.size(), static_cast<size_t>(Engine::ClipSynth::SAMPLE_RATE / 50)) << name;
        EXPECT_GT(*std::max_element(pcm.begin(), pcm.end()), 3000) << name;
    }
}

}  // namespace
