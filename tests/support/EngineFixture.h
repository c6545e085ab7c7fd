// A headless engine for tests: build a scene, step frames of exactly 1/60 s, read state.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace testsupport {

constexpr double kFrame = 1.0 / 60.0;

class EngineFixture : public ::testing::Test {
protected:
    std::vector<std::string> journal;  // declared first: outlives the scene, whose teardown writes
    engine::Engine engine;
    engine::Scene& scene = engine.GetScene();

    void StepFrames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(kFrame);
    }
    /// Steps whole frames covering `seconds` of real time.
    void StepSeconds(double seconds) { StepFrames(static_cast<int>(std::lround(seconds * 60.0))); }
};

/// Records its lifecycle callbacks as "name:Callback" into a shared journal.
class Recorder : public engine::Component {
public:
    Recorder(std::vector<std::string>& journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) { journal_.push_back(name_ + ":" + what); }
    std::vector<std::string>& journal_;
    std::string name_;
};

}  // namespace testsupport
