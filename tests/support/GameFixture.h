// A headless game run for tests: an engine::Application with its preference store in a fresh
// temporary folder, seed 1 unless the test gives one, a scene built by the test (or the whole
// game scene), frames of 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Application.h"

namespace testsupport {

class GameFixture : public ::testing::Test {
protected:
    std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() /
        ("blobroad-test-" + std::to_string(::getpid()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<engine::Application> app;

    void SetUp() override {
        std::filesystem::remove_all(dataDir);
        NewRun();
    }
    void TearDown() override {
        app.reset();
        std::filesystem::remove_all(dataDir);
    }

    /// Options for a run that draws every frame offscreen, for tests that read pixels back.
    static engine::ApplicationOptions Offscreen() {
        engine::ApplicationOptions options;
        options.offscreenRendering = true;
        return options;
    }

    /// Ends the current run (if any) and starts a new one on the same data folder: a relaunch.
    void NewRun(engine::ApplicationOptions options = {}) {
        app.reset();
        options.headless = true;
        options.dataDir = dataDir.string();
        if (!options.seed) options.seed = 1;  // the same run every time, as a test must be
        app = std::make_unique<engine::Application>(options);
        std::string error;
        ASSERT_TRUE(app->Init(&error)) << error;
    }

    engine::Engine& Engine() { return app->GetEngine(); }
    engine::Scene& Scene() { return app->GetEngine().GetScene(); }
    engine::PreferenceStore& Prefs() { return app->Prefs(); }

    /// Builds the scene with `build` as one creation phase.
    void Load(const std::function<void(engine::Application&)>& build) { app->Load(build); }

    void StepFrames(int n) {
        for (int i = 0; i < n; ++i)
            app->StepFrame();
    }
    void StepSeconds(double seconds) { StepFrames(static_cast<int>(std::lround(seconds * 60.0))); }
};

}  // namespace testsupport
