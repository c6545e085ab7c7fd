// TweenRecord, SequenceRecord: the pooled state behind Tween and Sequence handles (internal to
// the tween module; game code uses the handles).
//
// Values of every kind are kept as Vector4 (a quaternion as x, y, z, w) so one code path
// interpolates them; the typed getter and setter live in a variant, assigned once at creation.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine::tween {

enum class SlotState : uint8_t { Free, Live, Dead };
enum class ValueKind : uint8_t { Float, Vector2, Vector3, Vector4, Color, Quaternion };

inline constexpr uint32_t kNoSlot = 0xffffffffu;

template <class T>
struct Accessor {
    std::function<T()> get;  // empty for tweens with a fixed start value
    std::function<void(T)> set;
};
using Accessors =
    std::variant<std::monostate, Accessor<float>, Accessor<Vector2>, Accessor<Vector3>,
                 Accessor<Vector4>, Accessor<Color>, Accessor<Quaternion>>;

/// Identity and callbacks: set up at creation and read only when something happens, so they sit
/// at the end of a record, away from what every frame reads.
struct Hooks {
    const Object* target = nullptr;  // compared only, never dereferenced
    int intId = 0;
    bool hasIntId = false;
    std::string stringId;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    /// Back to a fresh slot's defaults, keeping the string's capacity.
    void Reset() {
        target = nullptr;
        intId = 0;
        hasIntId = false;
        stringId.clear();
        onStart = nullptr;
        onUpdate = nullptr;
        onStepComplete = nullptr;
        onComplete = nullptr;
        onKill = nullptr;
    }
};

/// What tweens and sequences share and read every frame: liveness, clock and loops.
struct Common {
    uint32_t generation = 1;
    SlotState state = SlotState::Free;
    bool unscaled = false;
    bool autoKill = true;
    bool playing = true;
    bool started = false;          // the delay is over and OnStart has fired
    bool complete = false;         // the last loop has ended
    bool hasUpdate = false;        // hooks.onUpdate is set
    bool hasStepComplete = false;  // hooks.onStepComplete is set
    LoopType loopType = LoopType::Restart;
    int loops = 1;         // -1 endless
    int loopsDone = 0;     // loop ends already announced by OnStepComplete
    float delay = 0;       // seconds before the first loop
    float timeScale = 1;   // multiplies the frame's delta
    double delayLeft = 0;  // seconds of delay still to wait
    double elapsed = 0;    // seconds played after the delay, all loops
    LifeWatch watch;       // set with a target: the tween dies when the target does

    bool Live(uint32_t gen) const { return state == SlotState::Live && generation == gen; }
    bool TargetGone() const { return watch.Watching() && !watch.Alive(); }
    void ResetCommon() {
        unscaled = false;
        autoKill = true;
        playing = true;
        started = false;
        complete = false;
        hasUpdate = false;
        hasStepComplete = false;
        loopType = LoopType::Restart;
        loops = 1;
        loopsDone = 0;
        delay = 0;
        timeScale = 1;
        delayLeft = 0;
        elapsed = 0;
        watch.Reset();
    }
};

struct TweenRecord : Common {
    // Read every frame.
    ValueKind kind = ValueKind::Float;
    Ease ease = Ease::OutQuad;
    bool relative = false;        // end = start + given
    bool from = false;            // plays from the given value to the current one
    bool valuesSet = false;       // start and end are final (read at start-up or by From)
    bool euler = false;           // `given` is Euler degrees for a Quaternion tween
    bool fixedStart = false;      // `start` was given at creation (no getter)
    uint32_t sequence = kNoSlot;  // owning sequence slot while nested
    uint32_t entryAt = 0;         // the engine's entry holding its plain run, while it has one
    float duration = 0;           // seconds of one loop
    int cachedLoop = -1;          // loop that starts at cachedLoopStart (-1: none)
    double cachedLoopStart = 0;   // seconds after the delay
    double inverseDuration = 0;   // 1 / duration (0 for an instant tween)
    float overshoot = kDefaultOvershoot;
    float period = 0;
    Vector4 start{0};
    Vector4 end{0};
    Accessors access;
    void (*write)(Accessors&, const Vector4&) = nullptr;  // calls the setter of `access`
    // Read at start-up or on events.
    Vector4 given{0};  // the end value as passed at creation
    Hooks hooks;

    bool Nested() const { return sequence != kNoSlot; }
    void Reset() {
        ResetCommon();
        kind = ValueKind::Float;
        ease = Ease::OutQuad;
        relative = from = valuesSet = euler = fixedStart = false;
        sequence = kNoSlot;
        entryAt = 0;
        duration = 0;
        cachedLoop = -1;
        cachedLoopStart = 0;
        inverseDuration = 0;
        overshoot = kDefaultOvershoot;
        period = 0;
        start = end = given = Vector4(0);
        access = std::monostate{};
        write = nullptr;
        hooks.Reset();
    }
};

/// One element of a sequence's timeline: a tween or a callback.
struct SequenceChild {
    double start = 0;          // seconds on the timeline
    double end = 0;            // start + the tween's delay and all its loops
    uint32_t tween = kNoSlot;  // kNoSlot: a callback
    uint32_t generation = 0;
    std::function<void()> callback;
};

struct SequenceRecord : Common {
    double duration = 0;    // seconds of one loop of the timeline
    double lastStart = 0;   // start of the element added last, where Join places the next
    int shownLoop = 0;      // loop whose time the children show
    double shownTime = -1;  // timeline seconds the children show; -1 before a loop's start
    std::vector<SequenceChild> children;
    Hooks hooks;

    void Reset() {
        ResetCommon();
        duration = 0;
        lastStart = 0;
        shownLoop = 0;
        shownTime = -1;
        children.clear();
        hooks.Reset();
    }
};

}  // namespace engine::tween
