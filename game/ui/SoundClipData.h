// SoundClipData: one entry of the sound catalogue: the clip a category plays, whether it loops and
// at what pitch.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "game/ui/SoundCategory.h"

namespace game {

struct SoundClipData {
    SoundCategory category = SoundCategory::None;
    std::shared_ptr<const engine::AudioClip> clip;
    bool loop = false;
    float pitch = 1.0f;
};

}  // namespace game
