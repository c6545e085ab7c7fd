/*
 * Checks how an event calls its handlers, above all when handlers change the list that is being
 * walked. A removal takes effect at once, an addition waits for the next invoke, and the captures
 * of a handler removed mid-invoke live until the outermost invoke returns. Most tests let handlers
 * append names to the fixture's log and compare it with the expected order. A handler that removes
 * another or itself reads the id through a reference, because the id is known only once Add has
 * returned.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::Event;
using engine::EventId;

// An event and a log that its handlers write their names to.
class EventTest : public ::testing::Test {
protected:
    EventId AddLogging(std::string name) {
        // The name is captured by value because the handler outlives this call.
        return event.Add([this, name](int) { calls.push_back(name); });
    }

    Event<int> event;
    std::vector<std::string> calls;
};

TEST_F(EventTest, InvokeCallsHandlersInOrderWithTheArguments) {
    Event<int, const std::string&> e;
    std::vector<std::string> got;
    e.Add([&](int n, const std::string& s) { got.push_back("a" + s + std::to_string(n)); });
    e.Add([&](int n, const std::string& s) { got.push_back("b" + s + std::to_string(n)); });
    e.Invoke(1, "x");
    e(2, "y");
    EXPECT_EQ(got, (std::vector<std::string>{"ax1", "bx1", "ay2", "by2"}));
}

TEST_F(EventTest, RemoveAndClearAffectOnlyWhatTheyName) {
    const EventId a = AddLogging("a");
    const EventId b = AddLogging("b");
    EXPECT_NE(a, b);
    EXPECT_EQ(event.Count(), 2u);
    event.Remove(a);
    event.Remove(a);      // already gone
    event.Remove(12345);  // unknown
    event.Invoke(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
    EXPECT_EQ(event.Count(), 1u);
    event.Clear();
    EXPECT_TRUE(event.Empty());
    event.Invoke(0);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(EventTest, HandlerRemovingItselfRunsOnceAndOthersStillRun) {
    EventId self = 0;
    self = event.Add([&](int) {
        calls.push_back("self");
        event.Remove(self);
    });
    AddLogging("next");
    event.Invoke(0);
    event.Invoke(0);
    // The first invoke gives self and next, the second only next: removing the running handler
    // must not make the walk skip its neighbour.
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "next", "next"}));
    EXPECT_EQ(event.Count(), 1u);
}

TEST_F(EventTest, HandlerAddedDuringInvokeWaitsForTheNextOne) {
    bool added = false;
    event.Add([&](int) {
        calls.push_back("adder");
        // Without the flag the second invoke would add another 16 handlers, and the final count
        // would be wrong.
        if (added) return;
        added = true;
        // Enough handlers to make the vector reallocate under the running invoke.
        for (int i = 0; i < 16; ++i)
            AddLogging("new" + std::to_string(i));
    });
    AddLogging("old");
    event.Invoke(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"adder", "old"}));
    calls.clear();
    event.Invoke(0);
    // 18 calls are adder, old and the 16 new ones, so new0 sits at index 2, behind the handlers
    // that were there before it.
    ASSERT_EQ(calls.size(), 18u);
    EXPECT_EQ(calls[2], "new0");
    EXPECT_EQ(calls.back(), "new15");
}

// The replacement may take over the remover's storage only once the invoke has returned: the
// running handler still reads its own captures after adding it.
TEST_F(EventTest, HandlerReplacingItselfKeepsItsCapturesUntilItReturns) {
    EventId self = 0;
    const std::string tag = "original";
    self = event.Add([this, &self, tag](int) {
        event.Remove(self);
        AddLogging("replacement");
        // This read comes after the removal and the addition on purpose: if either had destroyed
        // or overwritten the running closure, tag would already be gone.
        calls.push_back(tag);
    });
    event.Invoke(0);
    event.Invoke(0);
    // The first invoke runs only the original, since the replacement waits; the second runs only
    // the replacement.
    EXPECT_EQ(calls, (std::vector<std::string>{"original", "replacement"}));
    EXPECT_EQ(event.Count(), 1u);
}

// What a handler captured is released when it is removed: at once outside an invoke, when the
// outermost invoke returns inside one. A handler added later holds only its own captures.
TEST_F(EventTest, RemovedHandlersReleaseWhatTheyCaptured) {
    auto first = std::make_shared<int>(1);
    auto second = std::make_shared<int>(2);
    const EventId a = event.Add([first](int) {});
    EventId b = 0;
    long countAfterRemove = 0;
    b = event.Add([this, second, &b, &countAfterRemove](int) {
        event.Remove(b);
        // Two owners are expected here, the local pointer and the copy in this still running
        // handler.
        countAfterRemove = second.use_count();
    });
    event.Remove(a);
    EXPECT_EQ(first.use_count(), 1);

    EXPECT_EQ(second.use_count(), 2);
    event.Invoke(0);
    EXPECT_EQ(countAfterRemove, 2) << "kept while it runs";
    EXPECT_EQ(second.use_count(), 1) << "released once the invoke returned";
    EXPECT_TRUE(event.Empty());

    // Handlers added after the removals must not bring back or keep alive the old captures, so
    // both counts have to stay at 1.
    for (int i = 0; i < 3; ++i)
        AddLogging("later" + std::to_string(i));
    event.Invoke(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"later0", "later1", "later2"}));
    EXPECT_EQ(first.use_count(), 1);
    EXPECT_EQ(second.use_count(), 1);
}

TEST_F(EventTest, LaterHandlerRemovedDuringInvokeIsNotCalled) {
    EventId later = 0;
    event.Add([&](int) {
        calls.push_back("remover");
        event.Remove(later);
    });
    later = AddLogging("later");
    AddLogging("last");
    event.Invoke(0);
    // The removed handler is skipped even though the walk had not reached it yet, and the one
    // behind it still runs.
    EXPECT_EQ(calls, (std::vector<std::string>{"remover", "last"}));
    EXPECT_EQ(event.Count(), 2u);
}

TEST_F(EventTest, ClearDuringInvokeStopsTheRest) {
    event.Add([&](int) {
        calls.push_back("clear");
        event.Clear();
    });
    AddLogging("after");
    event.Invoke(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"clear"}));
    EXPECT_TRUE(event.Empty());
}

TEST_F(EventTest, NestedInvokeSeesRemovalsOfTheOuterOne) {
    EventId second = 0;
    event.Add([&](int n) {
        calls.push_back("first" + std::to_string(n));
        // With n = 1 the inner invoke runs first0 and second0 to the end, and only then is second
        // removed. The outer walk resumes after that and must skip it, so second1 never appears.
        if (n > 0) event.Invoke(n - 1);
        if (n == 1) event.Remove(second);
    });
    second = event.Add([&](int n) { calls.push_back("second" + std::to_string(n)); });
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first1", "first0", "second0"}));
    EXPECT_EQ(event.Count(), 1u);
}

TEST_F(EventTest, ExceptionFromHandlerPropagatesAndEventStaysUsable) {
    EventId removed = 0;
    bool fail = true;
    event.Add([&](int) {
        event.Remove(removed);
        if (fail) throw std::runtime_error("handler failed");
    });
    removed = AddLogging("removed");
    AddLogging("skipped");
    EXPECT_THROW(event.Invoke(0), std::runtime_error);
    EXPECT_TRUE(calls.empty());  // handlers after the throwing one did not run
    // The removal made before the throw stands: the throwing handler and skipped remain.
    EXPECT_EQ(event.Count(), 2u);

    fail = false;
    event.Invoke(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"skipped"}));
    // Not stuck mid-invoke: a handler added now is called by the very next invoke.
    AddLogging("new");
    calls.clear();
    event.Invoke(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"skipped", "new"}));
}

}  // namespace
