// A tween engine stepped in fixed 1/60 s frames, and a plain Object to tween.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/tween/TweenEngine.h"

namespace tweentest {

constexpr float kStep = 1.0f / 60.0f;
constexpr float kTolerance = 1e-4f;

class TweenFixture : public ::testing::Test {
protected:
    engine::TweenEngine tweens;

    /// `frames` frames of game and real time.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            tweens.Update(kStep, kStep);
    }
    /// A linear float tween from `from` to `to` writing into `out`.
    engine::Tween Linear(float& out, float from, float to, float duration) {
        return tweens.Float(from, to, duration, [&out](float v) { out = v; })
            .SetEase(engine::Ease::Linear);
    }
};

/// Something a tween can target; deleting it must kill its tweens.
struct Prop : engine::Object {
    float x = 0;
};

}  // namespace tweentest
