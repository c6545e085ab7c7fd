// AudioMixer: the output groups every source plays through ("music" and "effects"), each a level
// in decibels, with the exposed parameters `musicVolume` and `sfxVolume` (the groups' levels, for
// settings and tweens) and snapshots: named sets of group levels the mixer moves to over a time.
// The mixer is plain state; the audio engine applies its gains to the sources each frame.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AudioGroup { Music, Effects };
constexpr int kAudioGroupCount = 2;
/// "music", "effects".
const char* AudioGroupName(AudioGroup group);

/// A level in decibels per group (indexed by AudioGroup).
using AudioLevels = std::array<float, kAudioGroupCount>;

class AudioMixer {
public:
    /// The lowest level: at or below it a group is silent (gain 0).
    static constexpr float kSilentDb = -80.0f;
    static constexpr float kMaxDb = 20.0f;

    /// The linear gain of `db` decibels: 10^(db/20), 0 at kSilentDb and below.
    static float DecibelsToGain(float db);

    float GroupDecibels(AudioGroup group) const { return levels_[int(group)]; }
    /// Sets a group's level (clamped to kSilentDb..kMaxDb); it leaves a running transition.
    void SetGroupDecibels(AudioGroup group, float db);
    float GroupGain(AudioGroup group) const { return DecibelsToGain(GroupDecibels(group)); }

    /// The exposed parameters: "musicVolume" (the music group's level) and "sfxVolume" (the
    /// effects group's), in decibels. False for any other name (and nothing changes).
    bool SetFloat(std::string_view parameter, float db);
    bool GetFloat(std::string_view parameter, float* db) const;

    /// Adds (or replaces) the snapshot `name`.
    void AddSnapshot(const std::string& name, const AudioLevels& levels);
    bool HasSnapshot(std::string_view name) const;
    /// Moves every group to the snapshot's level, linearly in decibels over `seconds` of unscaled
    /// time (0: at once). An unknown name is a warning naming it, and false.
    bool TransitionTo(std::string_view snapshot, float seconds);
    bool InTransition() const { return transitionLeft_ > 0; }

    /// Advances a transition by `unscaledDelta` seconds.
    void Update(float unscaledDelta);
    /// Counts changes of any group's level, so the engine re-applies gains only when they move.
    unsigned Version() const { return version_; }

private:
    struct Snapshot {
        std::string name;
        AudioLevels levels;
    };

    AudioLevels levels_{0.0f, 0.0f};
    std::vector<Snapshot> snapshots_;
    AudioLevels from_{}, to_{};
    std::array<bool, kAudioGroupCount> moving_{};
    float transitionTime_ = 0, transitionLeft_ = 0;
    unsigned version_ = 0;
};

}  // namespace engine
