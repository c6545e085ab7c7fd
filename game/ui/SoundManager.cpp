/*
 * Looks up a category's clip in the joined catalogue, picks a pooled source for it and starts it
 * on the music or effects group. Awake has to run after the four lists are filled, since lookups
 * read only the joined one. Loudness has two layers: each source's own volume, which crossfades
 * tunes, and the mixer's group levels in decibels, which follow the user's switches. Fades are
 * tweens keyed by a target, so a new fade replaces the old one on the same layer and leaves the
 * other alone.
 */
#include "game/ui/SoundManager.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/tween/TweenEngine.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/Model.h"
#include "game/data/User.h"
#include "game/data/UserManager.h"
#include "game/flow/Game.h"
#include "game/ui/SoundSource.h"

namespace game {

namespace {
constexpr const char* kMusicVolume = "musicVolume";
constexpr const char* kSfxVolume = "sfxVolume";
}  // namespace

void SoundManager::Awake() {
    engine::AudioMixer& mixer = TheMixer();
    for (const std::string* name : {&SnapShotNomal, &SnapShotBulletTime, &SnapShotLowPass})
        mixer.AddSnapshot(*name, {0.0f, 0.0f});
    // Cleared first so that a second Awake does not enter each clip twice.
    All.clear();
    for (const auto* list : {&Idle, &Bgms, &UI, &Effect})
        All.insert(All.end(), list->begin(), list->end());
}

engine::AudioMixer& SoundManager::TheMixer() {
    if (!Mixer) Mixer = &GetEngine().Module<engine::AudioEngine>().Mixer();
    return *Mixer;
}

void SoundManager::Initialize() {
    const User& user = App().Model().User();
    ApplySFXLevel(user.isToggleSoundSFX());
    // Set directly rather than through ApplyMusicLevel, whose fade would let music that is
    // switched off be heard at the start.
    TheMixer().SetFloat(kMusicVolume,
                        user.isToggleSoundMusic() ? musicVolumeRange.y : musicVolumeRange.x);
}

const SoundClipData* SoundManager::GetSoundClipData(SoundCategory category) const {
    auto it = std::find_if(All.begin(), All.end(),
                           [category](const SoundClipData& d) { return d.category == category; });
    // The pointer leads into All, so it holds only until All is next changed.
    return it == All.end() ? nullptr : &*it;
}

engine::AudioSource* SoundManager::GetAudioSource() {
    for (const auto& pooled : AudioSources)
        if (pooled && !pooled->Source().IsPlaying()) return &pooled->Source();
    engine::SceneObject& object = Owner();
    // Numbered from the pool's size before the addition: with three sources pooled, the new child
    // is "AudioSource 4".
    engine::SceneObject* child =
        object.CreateChild("AudioSource " + std::to_string(AudioSources.size() + 1));
    SoundSource* added = child->AddComponent<SoundSource>();
    object.SetName("SoundManager (" + std::to_string(object.ChildCount()) + ")");
    AudioSources.emplace_back(added);
    return &added->Source();
}

engine::AudioSource* SoundManager::GetAudioSource(SoundCategory category) {
    const SoundClipData* data = GetSoundClipData(category);
    // Reusing the source that holds the clip, even while it plays, makes a repeated sound restart
    // instead of overlapping itself.
    if (data && data->clip)
        for (const auto& pooled : AudioSources)
            if (pooled && pooled->Source().Clip() == data->clip) return &pooled->Source();
    return GetAudioSource();
}

engine::AudioSource* SoundManager::Play(SoundCategory category, bool /*loop*/, float /*duration*/,
                                        float /*delay*/) {
    const SoundClipData* data = GetSoundClipData(category);
    // Every request is traced, heard or not: a run shows what a player would have heard.
    GetEngine().GetTrace().Emit(
        "sound", {{"category", SoundCategoryText(category)}, {"played", data != nullptr}});
    if (!data) {
        // Without a clip there is nothing to play; the request is said once per category (not
        // at all without any catalogue: the missing folder was said when it was read).
        if (!All.empty() && std::find(_reportedMissing.begin(), _reportedMissing.end(), category) ==
                                _reportedMissing.end()) {
            _reportedMissing.push_back(category);
            engine::LogError("Not Exist an AudioClip : {}", SoundCategoryName(category));
        }
        return nullptr;
    }
    engine::AudioSource* source = GetAudioSource(category);
    source->SetLoop(data->loop);
    source->SetPitch(data->pitch);
    source->SetClip(data->clip);
    // A reused source may still stand at 0 from an earlier FadeOut.
    source->SetVolume(1.0f);
    source->SetGroup(IsMusic(category) ? MusicGroup : SFXGroup);
    if (source->IsPlaying()) source->Stop();
    source->Play();
    return source;
}

void SoundManager::ChangeTo(SoundCategory music) {
    // A sting that has ended is no longer playing, so asking for it again gets past this check and
    // starts it anew.
    if (music == _music && _musicSource && _musicSource->IsPlaying()) return;
    // Fading out comes before Play: going back to a tune that is still fading out gets its old
    // source again, and the FadeIn below then replaces the fade that would have stopped it.
    if (_musicSource) FadeOut(*_musicSource, kMusicChangeSeconds);
    _music = music;
    _musicSource = nullptr;
    if (music == SoundCategory::None) return;
    _musicSource = Play(music);
    if (_musicSource) FadeIn(*_musicSource, kMusicChangeSeconds);
}

void SoundManager::ChangeToBgm() {
    const Game& game = App().Model().Game();
    SoundCategory music = SoundCategory::Bgm2;
    if (game.IsRandomBgm()) {
        const int index = GetEngine().GetRandom().Range(0, 4);  // Bgm2..Bgm5
        // Relies on Bgm2 to Bgm5 having consecutive values: index 3 gives 102 + 3 = 105, Bgm5.
        music = static_cast<SoundCategory>(static_cast<int>(SoundCategory::Bgm2) + index);
    } else if (IsMusic(game.CurrentBgm())) {
        music = game.CurrentBgm();
    }
    ChangeTo(music);
}

void SoundManager::Stop() {
    ChangeTo(SoundCategory::None);
}

void SoundManager::FadeIn(engine::AudioSource& source, float seconds) {
    // Play left the volume at 1, and the tween starts from the current value, so without this the
    // tune would sink from 1 to 0.4 instead of rising.
    source.SetVolume(0);
    FadeVolume(source, kMusicLevel, seconds);
}

void SoundManager::FadeOut(engine::AudioSource& source, float seconds) {
    engine::AudioSource* s = &source;
    // Stopping returns the source to use: at volume 0 it would still count as playing, and
    // GetAudioSource would pass it over.
    FadeVolume(source, 0.0f, seconds).OnComplete([s] { s->Stop(); });
}

engine::Tween SoundManager::FadeVolume(engine::AudioSource& source, float volume, float seconds) {
    // The pooled component is the tween's target; a source outside the pool gives null, and then
    // no earlier fade is killed.
    SoundSource* owner = PooledSource(source);
    engine::TweenEngine& tweens = GetEngine().Tweens();
    if (owner) tweens.Kill(owner);  // a fade still running on the source gives way
    engine::AudioSource* s = &source;
    return tweens
        .To([s] { return s->Volume(); }, [s](float v) { s->SetVolume(v); }, volume, seconds)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(true)
        .SetTarget(owner);
}

SoundSource* SoundManager::PooledSource(const engine::AudioSource& source) const {
    for (const auto& pooled : AudioSources)
        if (pooled && &pooled->Source() == &source) return pooled.Get();
    return nullptr;
}

void SoundManager::ApplySFXLevel(bool on) {
    TheMixer().SetFloat(kSfxVolume, on ? sfxVolumeRange.y : sfxVolumeRange.x);
}

void SoundManager::ApplyMusicLevel(bool on) {
    engine::TweenEngine& tweens = GetEngine().Tweens();
    // The target is the manager, not a SoundSource, so this fade and the tunes' crossfades do not
    // cancel each other.
    tweens.Kill(this);  // a fade still running gives way; the new one starts where it stands
    engine::AudioMixer* mixer = &TheMixer();
    // With the default range both directions pass -10 dB halfway, at 0.4 s: OutCubic has covered
    // 0.875 of the way up from -80, InCubic 0.125 of the way down from 0.
    tweens
        .To(
            [mixer] {
                // The starting point if GetFloat leaves db unwritten.
                float db = engine::AudioMixer::kSilentDb;
                mixer->GetFloat(kMusicVolume, &db);
                return db;
            },
            [mixer](float db) { mixer->SetFloat(kMusicVolume, db); },
            on ? musicVolumeRange.y : musicVolumeRange.x, kMusicFadeSeconds)
        .SetEase(on ? engine::Ease::OutCubic : engine::Ease::InCubic)
        .SetUpdate(true)
        .SetTarget(this);
}

void SoundManager::ToggleMusic() {
    User& user = App().Model().User();
    user.SetIsToggleSoundMusic(!user.isToggleSoundMusic());
    ApplyMusicLevel(user.isToggleSoundMusic());
    App().Manager().User().SaveDataToLocalStorage();
}

void SoundManager::ToggleSFX(bool isSave) {
    User& user = App().Model().User();
    if (isSave) {
        user.SetIsToggleSoundSFX(!user.isToggleSoundSFX());
        ApplySFXLevel(user.isToggleSoundSFX());
        App().Manager().User().SaveDataToLocalStorage();
        return;
    }
    // With the user's switch off, a temporary unmute must not bring the effects back.
    if (!user.isToggleSoundSFX()) return;
    float db = 0;
    TheMixer().GetFloat(kSfxVolume, &db);
    // The mixer's level itself tells whether the effects are muted: -80 is below 0 and unmutes, 0
    // is not and mutes. This needs sfxVolumeRange.y to be at least 0 and x below 0.
    ApplySFXLevel(db < 0);
}

}  // namespace game
