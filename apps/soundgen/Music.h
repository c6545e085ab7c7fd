// Music: the loops, written as note data (a key, a chord per bar, patterns of sixteenth steps
// for bass, arpeggio, melody and drums) and rendered so the last sample leads into the first:
// every note ends inside the loop and whatever rings on is wrapped onto its start.
#pragma once

#include <string>
#include <vector>

#include "apps/soundgen/Dsp.h"

namespace soundgen {

struct Song {
    std::string name;
    double bpm = 120;
    int key = 60;             // MIDI note of the major key's tonic
    std::vector<int> chords;  // per bar: the scale degree (1..7) the triad is built on
    // Sixteen steps a bar, repeated each bar. Bass and arpeggio: '0'..'3' a chord tone (3 = the
    // root an octave up), '.' rest. Drums: 'x' a hit, 'o' a soft one, '.' rest.
    std::string bass, arp, kick, snare, hat;
    // Over the whole loop, one character a step: '1'..'9' a scale degree from the tonic an
    // octave up ('8' and '9' the next octave), '-' holds, '.' rest.
    std::string melody;
    double padLevel = 0.25, bassLevel = 0.5, arpLevel = 0.25, melodyLevel = 0.35, drumLevel = 0.5;
};

/// The loop of `song`, at -3 dBFS.
Clip RenderSong(const Song& song);
/// Every loop the game plays.
std::vector<Clip> MakeMusic();

}  // namespace soundgen
