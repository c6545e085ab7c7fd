/*
 * Renders songs written as text patterns into loops. MakeMusic fills in the song data and passes
 * each song to RenderSong, which works out the loop length, has a Renderer mix the parts, then
 * resamples and normalizes. Renderer steps through bars and sixteenths for pad, bass, arpeggio and
 * drums, then runs the melody over the whole loop. The parts add into one shared buffer, so its
 * tail may be folded back only after the last of them has played.
 */
#include "apps/soundgen/Music.h"

#include <algorithm>
#include <cmath>

namespace soundgen {
namespace {

// The bar patterns are indexed from 0 to 15 unchecked, so each needs sixteen characters.
constexpr int kSteps = 16;  // a bar of sixteenths
// Semitones above the tonic for the seven degrees of the major scale.
constexpr int kMajor[] = {0, 2, 4, 5, 7, 9, 11};

// MIDI note of scale degree `degree` (1-based, may pass 7) above `tonic`.
int Degree(int tonic, int degree) {
    // The degree is made 0-based to split it into octave and scale step: degree 9 on tonic 60
    // gives d = 8, so 60 + 12 + 2 = 74. A degree below 1 would index before the table.
    const int d = degree - 1;
    return tonic + 12 * (d / 7) + kMajor[d % 7];
}

// The chord tone `index` (0 root, 1 third, 2 fifth, 3 root an octave up) of a triad on `degree`.
int ChordTone(int tonic, int degree, int index) {
    // Thirds are stacked inside the scale, so major or minor follows from the degree: on tonic 60,
    // degree 6 gives 69, 72, 76, a minor triad.
    return index == 3 ? Degree(tonic, degree) + 12 : Degree(tonic, degree + 2 * index);
}

// Length in steps of the note at `step` in a repeating pattern: until its next onset or hold end.
int NoteSteps(const std::string& pattern, int step, bool wraps) {
    // Counts the '-' characters after the onset; a rest or a new note stops it. In
    // "0-------2-------" step 0 gives 8, and step 8 also gives 8, stopped by the pattern's end
    // unless wraps is set.
    const int n = int(pattern.size());
    int len = 1;
    // The bound keeps a wrapped pattern of nothing but holds from running forever.
    while (len < n) {
        const int next = step + len;
        if (!wraps && next >= n) break;
        if (pattern[next % n] != '-') break;
        ++len;
    }
    return len;
}

// Meant for one Render call: it adds into out_ and then cuts it to the loop, so a second call
// would mix over the first result.
class Renderer {
public:
    // A step is a quarter of a beat: at 120 bpm 0.125 s, so a bar lasts 2 s.
    Renderer(const Song& song, double loopSeconds)
        : song_(song), step_(60.0 / song.bpm / 4), loop_(loopSeconds) {
        out_ = Silence(loopSeconds + 2);  // the tail rings past the end, wrapped later
    }

    Buffer Render() {
        const int bars = int(song_.chords.size());
        for (int bar = 0; bar < bars; ++bar) {
            const int degree = song_.chords[size_t(bar)];
            // Times are computed from the bar and step numbers, not summed up, so rounding errors
            // don't build up along the loop.
            const double barAt = bar * kSteps * step_;
            Pad(barAt, degree);
            for (int s = 0; s < kSteps; ++s) {
                const double at = barAt + s * step_;
                Bass(at, s, degree);
                Arp(at, s, degree);
                // The running step number makes the noise seed differ at each step of the loop:
                // bar 2, step 4 passes 36.
                Drums(at, s, uint32_t(bar * kSteps + s));
            }
        }
        for (int s = 0; s < int(song_.melody.size()); ++s)
            Melody(s);
        // The tail wraps onto the start so the loop plays on without a seam.
        const std::size_t n = std::size_t(std::round(loop_ * kRate));
        // Adding keeps what already sounds at the start. The loop must be no shorter than the 2 s
        // tail, or folded samples would land past n and be cut off below.
        for (std::size_t i = n; i < out_.size(); ++i)
            out_[i - n] += out_[i];
        out_.resize(n);
        return out_;
    }

private:
    // Ends inside the loop: no note rings across its end.
    double Fit(double at, double length) const { return std::min(length, loop_ - at - 0.002); }

    // Fit shortens the last chord: in an 8 s loop the bar at 6 s asks for 2.25 s and gets 1.998 s.
    void Pad(double at, int degree) {
        // Each chord rings a little into the next bar, so they cross-fade.
        const double length = Fit(at, kSteps * step_ + 0.25);
        for (int i = 0; i < 3; ++i) {
            for (double detune : {-6.0, 6.0}) {
                Tone t;
                // NoteHz takes fractions of a semitone, so 6 / 100 is 6 cents. The pair, 12 cents
                // apart, beats slowly against itself.
                t.from = t.to = NoteHz(ChordTone(song_.key, degree, i) + detune / 100);
                t.length = length;
                // Capped at a third of the length, as is the release, so the two can't overlap in
                // a short note.
                t.attack = std::min(0.25, length / 3);
                t.decay = 1.5;
                t.sustain = 0.6;
                t.release = std::min(0.3, length / 3);
                t.wave = Wave::Triangle;
                // Six tones sound per chord, three notes in two tunings, so together they stay
                // within padLevel.
                t.amp = song_.padLevel / 6;
                AddTone(out_, at, t);
            }
        }
    }

    // Holds and rests start nothing here; NoteSteps reads the holds from the onset. It doesn't
    // wrap, so a bass note ends with its bar.
    void Bass(double at, int s, int degree) {
        const char c = song_.bass[size_t(s)];
        if (c < '0' || c > '3') return;
        Tone t;
        t.from = t.to = NoteHz(ChordTone(song_.key - 24, degree, c - '0'));
        // The 5% cut leaves a small gap before the next note: eight steps of 0.125 s sound for
        // 0.95 s.
        t.length = Fit(at, NoteSteps(song_.bass, s, false) * step_ * 0.95);
        t.attack = 0.006;
        t.decay = 0.25;
        t.sustain = 0.5;
        t.release = 0.04;
        t.wave = Wave::Soft;
        t.amp = song_.bassLevel;
        AddTone(out_, at, t);
    }

    void Arp(double at, int s, int degree) {
        const char c = song_.arp[size_t(s)];
        if (c < '0' || c > '3') return;
        const double hz = NoteHz(ChordTone(song_.key + 12, degree, c - '0'));
        // A soft mallet: a sine and its octave, falling fast.
        Tone t;
        t.from = t.to = hz;
        t.length = Fit(at, 0.35);
        t.attack = 0.004;
        t.decay = 0.12;
        t.release = 0.06;
        t.amp = song_.arpLevel;
        AddTone(out_, at, t);
        // The same Tone is reused, so length, attack and release carry over to the octave.
        t.from = t.to = hz * 2;
        t.decay = 0.05;
        t.amp = song_.arpLevel * 0.3;
        AddTone(out_, at, t);
    }

    void Melody(int s) {
        const char c = song_.melody[size_t(s)];
        if (c < '1' || c > '9') return;
        const double at = s * step_;
        Tone t;
        t.from = t.to = NoteHz(Degree(song_.key + 12, c - '0'));
        // The pattern spans the whole loop, so holds may cross bar lines.
        t.length = Fit(at, NoteSteps(song_.melody, s, false) * step_);
        t.attack = 0.015;
        t.decay = 0.4;
        t.sustain = 0.55;
        t.release = std::min(0.08, t.length / 3);
        t.vibratoHz = 5;
        t.vibratoCents = 12;
        t.wave = Wave::Soft;
        t.amp = song_.melodyLevel;
        AddTone(out_, at, t);
        // A short, quiet bell an octave up marks the onset of the note.
        AddBell(out_, at, t.from * 2, song_.melodyLevel * 0.15, 0.1, Fit(at, 0.3));
    }

    void Drums(double at, int s, uint32_t seed) {
        const double level = song_.drumLevel;
        const auto hit = [&](const std::string& p) {
            const char c = p[size_t(s)];
            return c == 'x' ? 1.0 : c == 'o' ? 0.5 : 0.0;
        };
        if (const double k = hit(song_.kick); k > 0) {
            Tone t;
            t.from = 130;
            t.to = 45;
            t.glide = 0.08;
            t.length = Fit(at, 0.25);
            t.attack = 0.002;
            t.decay = 0.09;
            t.release = 0.05;
            t.amp = level * k;
            AddTone(out_, at, t);
        }
        if (const double sn = hit(song_.snare); sn > 0) {
            Noise n;
            n.length = Fit(at, 0.18);
            n.decay = 0.05;
            n.release = 0.04;
            n.cutoffFrom = 2500;
            n.cutoffTo = 1500;
            n.bandpass = true;
            n.resonance = 0.8;
            n.amp = level * sn * 0.9;
            // The offsets 1000 and 5000 keep snare and hat from getting the same noise when both
            // hit on one step.
            n.seed = 1000 + seed;
            AddNoise(out_, at, n);
            Tone t;
            t.from = 220;
            t.to = 180;
            t.length = Fit(at, 0.1);
            t.decay = 0.03;
            t.release = 0.03;
            t.amp = level * sn * 0.25;
            AddTone(out_, at, t);
        }
        if (const double h = hit(song_.hat); h > 0) {
            Noise n;
            n.length = Fit(at, 0.05);
            n.decay = 0.012;
            n.release = 0.01;
            n.cutoffFrom = n.cutoffTo = 7000;
            n.bandpass = true;
            n.amp = level * h * 0.35;
            n.seed = 5000 + seed;
            AddNoise(out_, at, n);
        }
    }

    // Only a reference, so the song must outlive the Renderer.
    const Song& song_;
    double step_, loop_;
    Buffer out_;
};

}  // namespace

// Four bars at 132 bpm last 7.2727 s: 349091 frames at kRate, 232727 at kMusicRate. Each is
// rounded on its own, so ResampleLoop gets a frame count and fits the whole loop to it.
Clip RenderSong(const Song& song) {
    const double seconds = double(song.chords.size()) * kSteps * 60.0 / song.bpm / 4;
    const Buffer full = Renderer(song, seconds).Render();
    Clip clip{song.name, ResampleLoop(full, std::size_t(std::round(seconds * kMusicRate))),
              kMusicRate};
    // Done after resampling, because the filter can shift the peak.
    Normalize(clip.samples);
    return clip;
}

std::vector<Clip> MakeMusic() {
    std::vector<Song> songs;
    {
        Song s;  // the home screen: calm, half-time, no snare
        s.name = "Bgm1";
        s.bpm = 120;
        s.key = 65;
        s.chords = {1, 6, 4, 5};
        s.bass = "0-------2-------";
        s.arp = "0.1.2.3.2.1.2.1.";
        s.kick = "x.......o.......";
        // A silent drum still needs its sixteen rests, since Drums reads a character at each step.
        s.snare = "................";
        s.hat = "....o.......o...";
        // The pieces join into one string, a row per bar: four chords need 64 characters.
        s.melody =
            "5-------3---2---"
            "1-------3-------"
            "4---5---6---5---"
            "2-----------....";
        s.arpLevel = 0.2;
        s.drumLevel = 0.35;
        songs.push_back(s);
    }
    {
        Song s;  // the play: brighter and busier
        s.name = "Bgm2";
        s.bpm = 132;
        s.key = 60;
        s.chords = {6, 4, 1, 5};
        s.bass = "0.0.3.0.0.0.3.2.";
        s.arp = "0123012301230123";
        s.kick = "x...x...x...x...";
        s.snare = "....x.......x...";
        s.hat = "o.x.o.x.o.x.o.x.";
        s.melody =
            "3-.3.5-.6-5-3-.."
            "1-.1.3-.4-3-1-.."
            "5-.5.6-.8---6-5-"
            "7-----5-----....";
        s.arpLevel = 0.18;
        songs.push_back(s);
    }
    {
        Song s;
        s.name = "Bgm3";
        s.bpm = 124;
        s.key = 67;
        s.chords = {1, 5, 6, 4};
        s.bass = "0...0.2.0...0.3.";
        s.arp = "0.2.1.3.0.2.1.3.";
        s.kick = "x.....x...x.....";
        s.snare = "....x.......x..o";
        s.hat = "x.o.x.o.x.o.x.o.";
        s.melody =
            "1---3---5-----.."
            "5---7---9---7---"
            "6---5---3-----.."
            "4---3---2-------";
        songs.push_back(s);
    }
    {
        Song s;
        s.name = "Bgm4";
        s.bpm = 140;
        s.key = 62;
        s.chords = {4, 5, 3, 6};
        s.bass = "0.3.0.3.0.3.2.1.";
        s.arp = "0312031203120312";
        s.kick = "x..x..x...x..x..";
        s.snare = "....x.......x...";
        s.hat = "oxoxoxoxoxoxoxox";
        s.melody =
            "6-5-4-5-6---8---"
            "7-6-5-6-7---5---"
            "3-4-5-6-5---3---"
            "6-----5-----....";
        s.arpLevel = 0.15;
        s.drumLevel = 0.45;
        songs.push_back(s);
    }
    {
        Song s;
        s.name = "Bgm5";
        s.bpm = 112;
        s.key = 58;
        s.chords = {2, 5, 1, 6};
        s.bass = "0.....2...0.....";
        s.arp = "..1...2...1...3.";
        s.kick = "x.........x.....";
        s.snare = "....o.......o...";
        s.hat = "o..o..o.o..o..o.";
        s.melody =
            "4---3-2-1-------"
            "7---6-5-4---2---"
            "3-------5-------"
            "6-----5-3-----..";
        songs.push_back(s);
    }
    {
        Song s;  // waiting on a screen: a pad and a few mallet notes
        s.name = "Idle";
        s.bpm = 100;
        s.key = 65;
        s.chords = {1, 4};
        s.bass = "0---------------";
        s.arp = "0...2...1...3...";
        s.kick = "................";
        s.snare = "................";
        s.hat = "................";
        // Two bars of rests, so Melody returns at each step and no lead sounds.
        s.melody = std::string(32, '.');
        s.padLevel = 0.35;
        s.arpLevel = 0.2;
        s.bassLevel = 0.35;
        songs.push_back(s);
    }
    std::vector<Clip> clips;
    for (const Song& s : songs)
        clips.push_back(RenderSong(s));
    return clips;
}

}  // namespace soundgen
