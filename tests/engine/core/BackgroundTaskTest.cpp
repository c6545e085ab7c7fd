/*
 * Checks that a background task runs its work on another thread and hands over the outcome through
 * Take, as a value or as the work's own exception, along with the log lines the work wrote. Each
 * test opens a LogCapture before creating the task, so a line that arrived too early, or came from
 * an abandoned task, would be counted there.
 */
#include "engine/core/BackgroundTask.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "engine/core/Log.h"

namespace {

using engine::BackgroundTask;
using engine::LogCapture;
using engine::LogLevel;

// The work's lines reach the listeners when the result is taken, in order, on the taking
// thread; none arrives before, whether the work has run by then or not.
TEST(BackgroundTaskTest, TakeGivesTheResultAndLogsTheWorksLinesThen) {
    LogCapture capture;
    const std::thread::id caller = std::this_thread::get_id();
    BackgroundTask<std::string> task([caller] {
        engine::Log("loading {}", 1);
        engine::LogWarning("file {} is short", "a.wav");
        return std::string(std::this_thread::get_id() == caller ? "caller" : "other thread");
    });
    EXPECT_EQ(capture.Count("loading"), 0);
    EXPECT_EQ(task.Take(), "other thread");
    ASSERT_EQ(capture.Entries().size(), 2u);
    EXPECT_EQ(capture.Entries()[0].message, "loading 1");
    EXPECT_EQ(capture.Entries()[0].level, LogLevel::Info);
    EXPECT_EQ(capture.Entries()[1].message, "file a.wav is short");
    EXPECT_EQ(capture.Entries()[1].level, LogLevel::Warning);
    EXPECT_THROW(task.Take(), std::logic_error) << "once only";
}

TEST(BackgroundTaskTest, WhatTheWorkThrowsIsThrownByTakeAfterItsLines) {
    LogCapture capture;
    // The return type is spelled out because a body that only throws would deduce void instead of
    // int.
    BackgroundTask<int> task([]() -> int {
        engine::LogError("cannot read {}", "levels");
        throw std::runtime_error("broken");
    });
    EXPECT_THROW(task.Take(), std::runtime_error);
    EXPECT_EQ(capture.Count(LogLevel::Error, "cannot read levels"), 1);
}

TEST(BackgroundTaskTest, AResultNeverTakenIsWaitedForAndItsLinesDropped) {
    LogCapture capture;
    {
        // The inner scope ends the task's life without a Take, so its destructor has to wait for
        // the work and discard the captured line before the count below.
        BackgroundTask<int> task([] {
            engine::Log("unsaid");
            return 7;
        });
    }
    EXPECT_EQ(capture.Count("unsaid"), 0);
    engine::Log("said");
    EXPECT_EQ(capture.Count("said"), 1) << "this thread logs as before";
}

}  // namespace
