#include "game/ui/SoundCatalogue.h"

#include <system_error>

#include "engine/core/Log.h"

namespace game {

namespace {

// The editor's grouping: the idle sound, the music (tunes and stings), the interface sounds
// (values below 10), the effects.
std::vector<SoundClipData>& ListFor(SoundCatalogue& catalogue, SoundCategory category) {
    if (category == SoundCategory::Idle) return catalogue.Idle;
    if (IsMusic(category)) return catalogue.Bgms;
    if (static_cast<int>(category) < 10) return catalogue.UI;
    return catalogue.Effect;
}

}  // namespace

SoundCatalogue SoundCatalogue::Load(const std::filesystem::path& folder) {
    SoundCatalogue catalogue;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        engine::Log("Sounds: no folder {}; the game plays without sound", folder.string());
        return catalogue;
    }
    for (SoundCategory category : kSoundCategories) {
        const std::filesystem::path file = folder / (SoundCategoryName(category) + ".wav");
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        // The looping tunes stream from their files; the rest are short and decoded whole.
        const bool loop = IsLoopingMusic(category);
        auto clip = loop ? engine::AudioClip::Stream(file.string())
                         : engine::AudioClip::Load(file.string());
        if (!clip) continue;
        ListFor(catalogue, category).push_back({category, std::move(clip), loop, 1.0f});
    }
    return catalogue;
}

}  // namespace game
