// SoundCatalogue: the clips of the game's sounds, read from a folder that holds one WAV file per
// category named after it (ButtonDown.wav, Bgm1.wav, ...). The tunes and the idle sound loop (they
// stream from their files); the rest play once, every one at its recorded pitch. A category without
// a file has no entry, so the game plays on without that sound.
#pragma once

#include <filesystem>
#include <vector>

#include "game/ui/SoundClipData.h"

namespace game {

class SoundCatalogue {
public:
    std::vector<SoundClipData> Idle, Bgms, UI, Effect;

    /// The clips in `folder`. A missing folder is said once in the log and gives an empty
    /// catalogue; a file that cannot be read is warned about (by the clip loader) and left out.
    static SoundCatalogue Load(const std::filesystem::path& folder);
};

}  // namespace game
