// SoundManager: plays the game's sounds by category from its catalogue of clips, through a pool of
// audio sources that grows when every source is busy and never shrinks (each source is a child
// object "AudioSource N"; the manager's object is renamed "SoundManager (N)" for its N children).
// Music (categories above 100) goes to the mixer's music group, everything else to the effects
// group, and the user's music and effects switches set the two groups' exposed levels. One tune
// plays at a time: changing it crossfades the sources' own volumes, under the music level that the
// user's switch fades.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/app/Element.h"
#include "game/ui/SoundCategory.h"
#include "game/ui/SoundClipData.h"

namespace engine {
class AudioSource;
}

namespace game {

class SoundSource;

class SoundManager : public Element {
public:
    static constexpr float kMusicFadeSeconds = 0.8f;
    /// How long a tune takes to fade out, and the next to fade in, when the music changes.
    static constexpr float kMusicChangeSeconds = 0.5f;
    /// A tune's own volume once faded in: 0.4 (-8 dB), so the effects stand out over it and the
    /// two together stay clear of clipping.
    static constexpr float kMusicLevel = 0.4f;

    /// The engine's mixer (set at Awake when unset): "musicVolume" and "sfxVolume" in decibels.
    engine::AudioMixer* Mixer = nullptr;
    engine::AudioGroup MusicGroup = engine::AudioGroup::Music;
    engine::AudioGroup SFXGroup = engine::AudioGroup::Effects;
    /// Snapshot names added to the mixer at Awake, all at the groups' full level (the mixer has
    /// no filters); nothing moves to them yet.
    std::string SnapShotNomal = "Nomal";
    std::string SnapShotBulletTime = "BulletTime";
    std::string SnapShotLowPass = "LowPass";
    /// Mixer levels in decibels: x when switched off, y when on.
    engine::Vector2 musicVolumeRange{-80.0f, 0.0f};
    engine::Vector2 sfxVolumeRange{-80.0f, 0.0f};
    /// The pool.
    std::vector<engine::Ref<SoundSource>> AudioSources;
    /// The catalogue, grouped as loaded, and joined into All (in this order) at Awake.
    std::vector<SoundClipData> Idle, Bgms, UI, Effect;
    std::vector<SoundClipData> All;

    void Awake() override;

    /// Sets the effects level and the music level at once from the user's two switches (a player
    /// who turned the music off does not hear it at the next start).
    void Initialize();
    /// The first catalogue entry of `category`; null when the catalogue has none.
    const SoundClipData* GetSoundClipData(SoundCategory category) const;
    /// The first pooled source that is not playing; when all play, a new one joins the pool.
    engine::AudioSource* GetAudioSource();
    /// The pooled source holding the category's clip, else a free one.
    engine::AudioSource* GetAudioSource(SoundCategory category);
    /// Plays the category from its start with the catalogue's loop flag and pitch, at full volume,
    /// on the music or the effects group, and returns its source. A category the catalogue lacks
    /// plays nothing (null); the first such request logs an error naming it (with an empty
    /// catalogue nothing: its missing folder was said). `loop`, `duration`
    /// and `delay` are accepted for the callers' sake; no caller asks for a loop or a delay.
    engine::AudioSource* Play(SoundCategory category, bool loop = false, float duration = 0,
                              float delay = 0);

    /// The music playing or starting now; None when it has stopped.
    SoundCategory CurrentMusic() const { return _music; }
    /// Moves the music to `music`: the tune that plays fades out over 0.5 s and stops while the
    /// new one starts from its beginning and fades in over 0.5 s. The tune already playing goes on
    /// as it is; None only fades the old one out. A sting (which plays once) ends the music until
    /// the next change.
    void ChangeTo(SoundCategory music);
    /// The tune of a play: the one chosen in the developer console (Bgm1..Bgm5), a random one of
    /// Bgm2..Bgm5 with its random switch on, and Bgm2 (the lively loop) when nothing was chosen.
    void ChangeToBgm();
    /// Fades the music out and stops it.
    void Stop();
    /// The source's volume from 0 to the music level over `seconds` (game-independent time: bullet
    /// time and pauses do not hold it).
    void FadeIn(engine::AudioSource& source, float seconds);
    /// The source's volume from where it is to 0 over `seconds`, then the source stops.
    void FadeOut(engine::AudioSource& source, float seconds);

    /// Flips the user's music switch, fades the music to its level for the new value over 0.8 s
    /// and saves the user record.
    void ToggleMusic();
    /// isSave: flips the user's effects switch, sets the effects level at once and saves.
    /// Otherwise, only while the switch is on: mutes the effects when they sound and unmutes them
    /// when muted, without saving.
    void ToggleSFX(bool isSave);

private:
    engine::AudioMixer& TheMixer();
    void ApplySFXLevel(bool on);
    void ApplyMusicLevel(bool on);

    SoundSource* PooledSource(const engine::AudioSource& source) const;
    /// Tweens the source's own volume to `volume` (linear, unscaled time), replacing any fade on
    /// it.
    engine::Tween FadeVolume(engine::AudioSource& source, float volume, float seconds);

    std::vector<SoundCategory> _reportedMissing;  // said once each
    SoundCategory _music = SoundCategory::None;
    engine::AudioSource* _musicSource = nullptr;  // a pooled source: the pool never shrinks
};

}  // namespace game
