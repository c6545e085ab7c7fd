// AutoPlayer: the built-in player of --autoplay. It presses the home screen once it has faded in,
// holds the drag that the level's hint track gives for the body's position along the road, and
// flicks up sharply (which fires the cannon) as the body passes each of the level's shot points,
// pumps the body (deflate, inflate) while something holds it up,
// and after each result taps the result screen's button (continue or retry) where it is drawn, as a
// person would. At each play's end it traces the process's memory as the kernel reports it
// (ev "memory": play, rss_kb, hwm_kb). After the given number of plays it ends the run.
#pragma once

#include <functional>

#include "game/app/Element.h"
#include "game/flow/GameMode.h"

namespace game {

class AutoPlayer : public Element {
public:
    int plays = 1;  // results to reach before the run ends
    /// The drag offset (-0.1 .. +0.1) to hold with the body at `z` along the road.
    std::function<float(float z)> hintAt = [](float) { return 0.0f; };
    /// Whether a shot point lies in (fromZ, toZ] along the road.
    std::function<bool(float fromZ, float toZ)> shotBetween = [](float, float) { return false; };
    /// The body's position along the road.
    std::function<float()> bodyZ = [] { return 0.0f; };

    int PlaysFinished() const { return _finished; }

    void Update() override;

private:
    void Press(float x, float y);
    void MoveTo(float x, float y);
    void Release();
    /// Taps the centre of the named UI object; false when it is not there.
    bool TapButton(const char* name);
    bool HomeTakesPresses();
    /// Traces this process's resident memory at the end of play `_finished`.
    void TraceMemory();
    /// The drag of this frame in a play: the hint's, or a step of a flick.
    float PlayDrag(float hint);

    GameMode _lastMode = GameMode::Title;
    double _modeSince = 0;  // game time the current mode was first seen
    bool _pressed = false;
    bool _returning = false;
    bool _tapping = false;  // a tap's release is due next frame
    int _finished = 0;
    float _lastZ = 0;          // the body's position at the last play frame
    bool _inPlay = false;      // _lastZ belongs to this play
    int _flickStep = 0;        // frames left of a flick: 2 dips, 1 rises
    float _flickLow = 0;       // the dip's drag
    float _progressZ = 0;      // where the body last counted as advancing
    double _progressTime = 0;  // game time it got there
    bool _pumping = false;     // the body is held up and being pumped (logged once a hold)
};

}  // namespace game
