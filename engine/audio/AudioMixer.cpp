/*
 * Keeps one decibel level per group and changes it directly or through a timed move to a snapshot.
 * Each real change of a level raises version_, which the audio engine compares to decide whether
 * to set gains again. TransitionTo records the start and target levels, and Update moves the
 * groups still marked in moving_.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

int ParameterGroup(std::string_view parameter) {
    if (parameter == "musicVolume") return int(AudioGroup::Music);
    if (parameter == "sfxVolume") return int(AudioGroup::Effects);
    return -1;
}

}  // namespace

const char* AudioGroupName(AudioGroup group) {
    return group == AudioGroup::Music ? "music" : "effects";
}

float AudioMixer::DecibelsToGain(float db) {
    // The negated test sends NaN to silence as well. Otherwise -20 dB gives 0.1 and 20 dB or more
    // gives 10.
    if (!(db > kSilentDb)) return 0.0f;
    return std::pow(10.0f, std::min(db, kMaxDb) / 20.0f);
}

void AudioMixer::SetGroupDecibels(AudioGroup group, float db) {
    const int g = int(group);
    // Cleared even when the level stays the same, so a running transition cannot overwrite the
    // value just set.
    moving_[g] = false;
    db = std::isnan(db) ? kSilentDb : std::clamp(db, kSilentDb, kMaxDb);
    if (levels_[g] == db) return;
    levels_[g] = db;
    ++version_;
}

bool AudioMixer::SetFloat(std::string_view parameter, float db) {
    const int g = ParameterGroup(parameter);
    if (g < 0) return false;
    SetGroupDecibels(AudioGroup(g), db);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float* db) const {
    const int g = ParameterGroup(parameter);
    if (g < 0) return false;
    *db = levels_[g];
    return true;
}

void AudioMixer::AddSnapshot(const std::string& name, const AudioLevels& levels) {
    for (Snapshot& s : snapshots_)
        if (s.name == name) {
            s.levels = levels;
            return;
        }
    snapshots_.push_back({name, levels});
}

bool AudioMixer::HasSnapshot(std::string_view name) const {
    return std::any_of(snapshots_.begin(), snapshots_.end(),
                       [&](const Snapshot& s) { return s.name == name; });
}

bool AudioMixer::TransitionTo(std::string_view snapshot, float seconds) {
    auto it = std::find_if(snapshots_.begin(), snapshots_.end(),
                           [&](const Snapshot& s) { return s.name == snapshot; });
    if (it == snapshots_.end()) {
        LogWarning("Audio mixer: no snapshot '{}'", snapshot);
        return false;
    }
    // Starting from the present levels lets a new transition take over a running one without a
    // jump.
    from_ = levels_;
    for (int g = 0; g < kAudioGroupCount; ++g) {
        to_[g] = std::clamp(it->levels[g], kSilentDb, kMaxDb);
        moving_[g] = true;
    }
    transitionTime_ = std::max(seconds, 0.0f);
    transitionLeft_ = transitionTime_;
    if (transitionTime_ == 0) {
        transitionLeft_ = 1;  // lands in the Update below
        transitionTime_ = 1;
        Update(1);
    }
    return true;
}

void AudioMixer::Update(float unscaledDelta) {
    if (transitionLeft_ <= 0) return;
    transitionLeft_ = std::max(0.0f, transitionLeft_ - std::max(unscaledDelta, 0.0f));
    // From 0 to -20 dB over 2 s, after 0.5 s there are 1.5 s left, so t is 0.25 and the level -5
    // dB.
    const float t = 1.0f - transitionLeft_ / transitionTime_;
    for (int g = 0; g < kAudioGroupCount; ++g) {
        if (!moving_[g]) continue;
        // The last step takes the target itself, free of rounding error.
        const float db = transitionLeft_ == 0 ? to_[g] : from_[g] + (to_[g] - from_[g]) * t;
        if (db != levels_[g]) {
            levels_[g] = db;
            ++version_;
        }
    }
    if (transitionLeft_ == 0) moving_ = {};
}

}  // namespace engine
