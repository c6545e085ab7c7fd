/*
 * Builds the one-shot clips from a table that pairs a name and a length with a function that
 * paints the sound. MakeEffects walks the table in order, hands each function a silent buffer and
 * finishes the result before storing it. The painters only mix tones, noise and bells in, so
 * layers may overlap freely. Since the finishing gain brings the peak to a fixed level, the
 * amplitudes in a recipe set the balance between its layers, not how loud the clip ends up.
 */
#include "apps/soundgen/Effects.h"

#include <functional>

namespace soundgen {
namespace {

// A soft pop: a sine falling in pitch over a breath of filtered noise.
void Pop(Buffer& b, double at, double hz, double amp, uint32_t seed) {
    // The pitch starts at 1.8 times the target and arrives after 50 ms: hz 420 falls from 756 to
    // 420 Hz. With a 30 ms decay the level is down to about a fifth by then.
    Tone t;
    t.from = hz * 1.8;
    t.to = hz;
    t.glide = 0.05;
    t.length = 0.12;
    t.attack = 0.003;
    t.decay = 0.03;
    t.release = 0.03;
    t.amp = amp;
    AddTone(b, at, t);
    Noise n;
    n.length = 0.04;
    n.decay = 0.008;
    // The band sits at three times the final pitch, so the breath moves with the pop: hz 420 puts
    // it at 1260 Hz.
    n.cutoffFrom = n.cutoffTo = hz * 3;
    n.bandpass = true;
    n.amp = amp * 0.5;
    n.seed = seed;
    AddNoise(b, at, n);
}

// Mixes resonant noise, closing from 1800 to 250 Hz, with a wobbling tone. hz moves only the tone;
// the noise sweep stays where it is.
void Squish(Buffer& b, double hz, uint32_t seed) {
    Noise n;
    n.length = 0.3;
    n.attack = 0.015;
    n.decay = 0.08;
    n.release = 0.05;
    n.cutoffFrom = 1800;
    n.cutoffTo = 250;
    n.resonance = 2.5;
    n.amp = 0.8;
    n.seed = seed;
    AddNoise(b, 0, n);
    Tone t;
    // glide stays 0, which spreads the fall over the whole 0.28 s: hz 200 slides from 260 to 140
    // Hz.
    t.from = hz * 1.3;
    t.to = hz * 0.7;
    t.length = 0.28;
    t.attack = 0.02;
    t.decay = 0.09;
    t.release = 0.06;
    t.vibratoHz = 18;
    t.vibratoCents = 60;
    t.wave = Wave::Soft;
    t.amp = 0.6;
    AddTone(b, 0, t);
}

void Thump(Buffer& b, double at, double from, double to, double length, double amp) {
    Tone t;
    t.from = from;
    t.to = to;
    t.glide = length * 0.5;
    t.length = length;
    t.attack = 0.002;
    t.decay = length * 0.3;
    t.release = length * 0.3;
    t.amp = amp;
    AddTone(b, at, t);
}

// Decay and end fade are each 30% of the length, so 0.06 s gives 18 ms for both. Without band the
// filter is low-pass, and a falling cutoff darkens the noise as it dies.
void Burst(Buffer& b, double at, double length, double from, double to, double amp, uint32_t seed,
           bool band = false) {
    Noise n;
    n.length = length;
    n.decay = length * 0.3;
    n.release = length * 0.3;
    n.cutoffFrom = from;
    n.cutoffTo = to;
    n.bandpass = band;
    n.amp = amp;
    n.seed = seed;
    AddNoise(b, at, n);
}

// Bells on the MIDI notes given, `step` s apart.
void Arpeggio(Buffer& b, double at, std::initializer_list<int> notes, double step, double amp,
              double decay, double tail) {
    double t = at;
    for (int note : notes) {
        AddBell(b, t, NoteHz(note), amp, decay, tail);
        // Bells overlap when tail is longer than step. The clip has to hold at + step * (notes -
        // 1) + tail: five notes from 0.04 s, 0.045 s apart with a 0.35 s tail, end at 0.57 s.
        t += step;
    }
}

// vibrato is a depth in cents; at 0 the pitch holds still although a rate is set. The envelope
// follows the length: 0.5 s gives a 0.4 s decay constant and a 0.175 s end fade.
void SoftNote(Buffer& b, double at, int note, double length, double amp, Wave wave,
              double vibrato = 0) {
    Tone t;
    t.from = t.to = NoteHz(note);
    t.length = length;
    t.attack = 0.02;
    t.decay = length * 0.8;
    t.sustain = 0.3;
    t.release = length * 0.35;
    t.amp = amp;
    t.wave = wave;
    t.vibratoHz = 5.5;
    t.vibratoCents = vibrato;
    AddTone(b, at, t);
}

// The high bell enters 20 ms before the low one ends, so the two join. A coin takes 0.47 s from
// at, which just fits the 0.48 s clips.
void Coin(Buffer& b, double at, int low, int high, double amp) {
    AddBell(b, at, NoteHz(low), amp * 0.8, 0.05, 0.09);
    AddBell(b, at + 0.07, NoteHz(high), amp, 0.18, 0.4);
}

// seconds sizes the buffer before make runs, so it has to cover the start plus the length of the
// latest layer.
struct Recipe {
    const char* name;
    double seconds;
    std::function<void(Buffer&)> make;
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. The order of the rows is the order of the clips.
const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> kRecipes = {
        // Screens.
        {"ButtonDown", 0.08, [](Buffer& b) { Pop(b, 0, 700, 1, 11); }},
        {"ButtonUp", 0.08, [](Buffer& b) { Pop(b, 0, 950, 1, 12); }},
        {"UIScroll", 0.06, [](Buffer& b) { AddBell(b, 0, 2400, 1, 0.01, 0.06); }},
        {"UIBlink", 0.3,
         [](Buffer& b) {
             Arpeggio(b, 0, {84, 91}, 0.06, 1, 0.08, 0.24);
         }},
        {"UIPopup", 0.3,
         [](Buffer& b) {
             Pop(b, 0, 500, 1, 13);
             AddBell(b, 0.05, NoteHz(88), 0.5, 0.08, 0.25);
         }},
        {"UIWarning", 0.45,
         [](Buffer& b) {
             SoftNote(b, 0, 76, 0.18, 1, Wave::Triangle);
             SoftNote(b, 0.2, 72, 0.24, 1, Wave::Triangle);
         }},
        // Cannon and hits.
        {"EffectBulletExplosion", 0.8,
         [](Buffer& b) {
             Burst(b, 0, 0.8, 4000, 150, 1, 21);
             Thump(b, 0, 110, 38, 0.6, 0.9);
         }},
        {"EffectMachinegun", 0.5,
         [](Buffer& b) {
             // Six shots 75 ms apart: the last starts at 0.375 s and ends at 0.435 s. Seed 30 + i
             // gives each shot its own noise, so they don't sound like one sample repeated.
             for (int i = 0; i < 6; ++i) {
                 Burst(b, i * 0.075, 0.06, 3000, 600, 0.8, 30 + i);
                 Thump(b, i * 0.075, 200, 90, 0.06, 0.6);
             }
         }},
        {"EffectBazoca", 0.7,
         [](Buffer& b) {
             // The rising whoosh lasts 0.25 s and the blast enters at 0.2 s, so they overlap by 50
             // ms and leave no gap.
             Burst(b, 0, 0.25, 600, 3000, 0.5, 41, true);
             Burst(b, 0.2, 0.5, 2500, 200, 1, 42);
             Thump(b, 0.2, 130, 45, 0.45, 1);
         }},
        {"EffectShot", 0.22,
         [](Buffer& b) {
             Thump(b, 0, 180, 60, 0.2, 1);
             Burst(b, 0, 0.12, 2500, 400, 0.6, 51);
         }},
        {"EffectHitBlock", 0.22,
         [](Buffer& b) {
             Thump(b, 0, 150, 75, 0.2, 1);
             Burst(b, 0, 0.08, 1200, 400, 0.5, 52, true);
         }},
        {"EffectHitBoard", 0.2,
         [](Buffer& b) {
             AddBell(b, 0, 330, 0.8, 0.03, 0.18);
             AddBell(b, 0, 510, 0.4, 0.02, 0.12);
             Burst(b, 0, 0.04, 1800, 900, 0.5, 53, true);
         }},
        // The body and props.
        {"EffectPop", 0.15, [](Buffer& b) { Pop(b, 0, 420, 1, 61); }},
        {"EffectSquish", 0.32, [](Buffer& b) { Squish(b, 200, 62); }},
        {"EffectHop", 0.25,
         [](Buffer& b) {
             Tone t;
             // The pitch climbs during the first half, then stays at 720 Hz while the level falls.
             t.from = 260;
             t.to = 720;
             t.glide = 0.12;
             t.length = 0.24;
             t.attack = 0.01;
             t.decay = 0.08;
             t.release = 0.08;
             t.wave = Wave::Soft;
             AddTone(b, 0, t);
             Burst(b, 0, 0.06, 800, 2000, 0.3, 63, true);
         }},
        {"EffectGateBurst", 0.6,
         [](Buffer& b) {
             Burst(b, 0, 0.35, 3500, 500, 0.8, 64, true);
             Thump(b, 0, 140, 55, 0.3, 0.8);
             Arpeggio(b, 0.08, {84, 88, 91}, 0.05, 0.4, 0.1, 0.4);
         }},
        {"EffectDoorStep", 0.14,
         [](Buffer& b) {
             AddBell(b, 0, 620, 0.8, 0.02, 0.13);
             Burst(b, 0, 0.02, 3000, 2000, 0.4, 65, true);
         }},
        {"EffectFoodRain", 1.1,
         [](Buffer& b) {
             Random r(66);
             // Starts are drawn below 0.95 s and a pop lasts 0.12 s, so the latest ends by 1.07 s,
             // inside the clip.
             for (int i = 0; i < 12; ++i)
                 Pop(b, r.Range(0, 0.95), r.Range(380, 900), r.Range(0.5, 1), 70 + i);
         }},
        // Rewards.
        {"EffectScoreTick", 0.08, [](Buffer& b) { AddBell(b, 0, NoteHz(93), 1, 0.02, 0.08); }},
        {"EffectScore", 0.12, [](Buffer& b) { AddBell(b, 0, NoteHz(91), 1, 0.03, 0.12); }},
        {"EffectCoinPickup", 0.48, [](Buffer& b) { Coin(b, 0, 88, 95, 1); }},
        {"EffectGetCoin", 0.48, [](Buffer& b) { Coin(b, 0, 84, 91, 1); }},
        {"EffectShortCoin", 0.22, [](Buffer& b) { AddBell(b, 0, NoteHz(88), 1, 0.06, 0.22); }},
        {"EffectCoinDropSingle", 0.4,
         [](Buffer& b) {
             // A bounce: the same pitch at half the level each time, with gaps shrinking from 0.14
             // to 0.1 s.
             AddBell(b, 0, NoteHz(86), 1, 0.06, 0.15);
             AddBell(b, 0.14, NoteHz(86), 0.5, 0.05, 0.12);
             AddBell(b, 0.24, NoteHz(86), 0.25, 0.04, 0.1);
         }},
        {"EffectCoinDropMultiple", 0.9,
         [](Buffer& b) {
             Random r(81);
             // int() cuts the draw down to 0, 1, 2 or 3, so the notes are 84, 86, 88 or 90.
             for (int i = 0; i < 9; ++i)
                 AddBell(b, r.Range(0, 0.7), NoteHz(84 + int(r.Range(0, 4)) * 2), r.Range(0.5, 1),
                         0.05, 0.18);
         }},
        {"EffectRewardCoin", 0.9,
         [](Buffer& b) {
             // Each coin is two semitones above the one before, from 79 and 84 up to 87 and 92.
             // The last ends at 0.87 s.
             for (int i = 0; i < 5; ++i)
                 Coin(b, i * 0.1, 79 + i * 2, 84 + i * 2, 0.7);
         }},
        {"EffectGetItem", 0.6,
         [](Buffer& b) {
             Pop(b, 0, 500, 0.6, 91);
             Arpeggio(b, 0.04, {79, 84, 88, 91, 96}, 0.045, 0.7, 0.12, 0.35);
         }},
        {"EffectPurchase", 0.6,
         [](Buffer& b) {
             Burst(b, 0, 0.05, 4000, 2500, 0.5, 92, true);
             AddBell(b, 0.06, NoteHz(88), 0.8, 0.1, 0.3);
             AddBell(b, 0.14, NoteHz(95), 1, 0.2, 0.45);
         }},
        {"EffectFreeGift", 0.9,
         [](Buffer& b) {
             Pop(b, 0, 450, 0.8, 93);
             Arpeggio(b, 0.08, {84, 88, 91, 96, 100}, 0.07, 0.7, 0.2, 0.5);
         }},
        {"EffectDailyReward", 1.3,
         [](Buffer& b) {
             Arpeggio(b, 0, {72, 76, 79, 84, 88, 91}, 0.08, 0.7, 0.3, 0.8);
             // The held chord enters 50 ms after the last bell starts and ends at 1.3 s, exactly
             // the clip's length.
             for (int note : {72, 76, 79})
                 SoftNote(b, 0.45, note, 0.85, 0.25, Wave::Sine);
         }},
        {"EffectBestScore", 1.5,
         [](Buffer& b) {
             Arpeggio(b, 0, {72, 76, 79, 84}, 0.1, 0.7, 0.2, 0.5);
             for (int note : {84, 88, 91})
                 AddBell(b, 0.42, NoteHz(note), 0.6, 0.45, 1.05);
             SoftNote(b, 0.42, 60, 1.0, 0.5, Wave::Soft);
         }},
        {"EffectSuccess", 1.1,
         [](Buffer& b) {
             Arpeggio(b, 0, {74, 78, 81, 86}, 0.09, 1, 0.3, 0.8);
         }},
        {"EffectResult", 1.3,
         [](Buffer& b) {
             Arpeggio(b, 0, {67, 72, 76}, 0.08, 0.6, 0.15, 0.4);
             for (int note : {72, 76, 79, 84})
                 AddBell(b, 0.26, NoteHz(note), 0.5, 0.4, 1.0);
         }},
        {"EffectFail", 1.0,
         [](Buffer& b) {
             // Semitone steps down, each note starting as the one before ends. The last is twice
             // as long and wavers twice as deep.
             SoftNote(b, 0, 64, 0.25, 1, Wave::Triangle, 15);
             SoftNote(b, 0.25, 63, 0.25, 1, Wave::Triangle, 15);
             SoftNote(b, 0.5, 62, 0.5, 1, Wave::Triangle, 30);
         }},
        {"EffectBulletTime", 0.9,
         [](Buffer& b) {
             Noise n;
             n.length = 0.9;
             n.attack = 0.1;
             n.decay = 0.5;
             n.release = 0.3;
             n.cutoffFrom = 3000;
             n.cutoffTo = 200;
             n.resonance = 3;
             n.bandpass = true;
             n.amp = 1;
             n.seed = 94;
             AddNoise(b, 0, n);
             Tone t;
             t.from = 420;
             t.to = 90;
             t.length = 0.9;
             t.attack = 0.05;
             t.decay = 0.5;
             t.release = 0.3;
             t.wave = Wave::Soft;
             t.amp = 0.5;
             AddTone(b, 0, t);
         }},
        // Stings: a phrase with its bass.
        {"StingSuccess", 1.6,
         [](Buffer& b) {
             Arpeggio(b, 0, {72, 76, 79, 84, 79, 84, 88}, 0.12, 0.7, 0.25, 0.6);
             SoftNote(b, 0, 48, 0.7, 0.6, Wave::Soft);
             SoftNote(b, 0.72, 53, 0.3, 0.5, Wave::Soft);
             SoftNote(b, 0.72, 55, 0.85, 0.6, Wave::Soft);
             // The closing chord ends at 1.59 s, so a later start needs a longer clip. Its four
             // bells get half the level of the phrase because they sound at once.
             for (int note : {72, 76, 79, 84})
                 AddBell(b, 0.84, NoteHz(note), 0.35, 0.4, 0.75);
         }},
        {"StingFail", 1.6,
         [](Buffer& b) {
             SoftNote(b, 0, 69, 0.3, 0.8, Wave::Triangle, 10);
             SoftNote(b, 0.3, 67, 0.3, 0.8, Wave::Triangle, 10);
             SoftNote(b, 0.6, 64, 0.3, 0.8, Wave::Triangle, 10);
             SoftNote(b, 0.9, 62, 0.7, 0.8, Wave::Triangle, 25);
             // The bass runs two octaves under the first and last notes of the phrase.
             SoftNote(b, 0, 45, 0.85, 0.6, Wave::Soft);
             SoftNote(b, 0.9, 38, 0.7, 0.6, Wave::Soft);
         }},
    };
    return kRecipes;
}

}  // namespace

std::vector<Clip> MakeEffects() {
    std::vector<Clip> clips;
    for (const Recipe& r : Recipes()) {
        // rate is left at its default, kRate. The buffer has to start silent because the recipe
        // only adds to it.
        Clip c{r.name, Silence(r.seconds)};
        r.make(c.samples);
        // This comes after the whole recipe, since the peak is known only once all layers are
        // mixed.
        FinishOneShot(c.samples);
        clips.push_back(std::move(c));
    }
    return clips;
}

}  // namespace soundgen
