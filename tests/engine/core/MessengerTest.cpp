/*
 * Checks a messenger that routes broadcasts by message name to listeners whose argument type must
 * match. The first listener of a message fixes its signature, which holds until the message has no
 * listeners left; a mismatch throws, both when adding and when broadcasting. The later tests
 * change listeners from inside a running broadcast: removals count at once, additions wait for the
 * next broadcast, and the list is tidied only when the outermost broadcast ends. Most tests
 * compare the fixture's call log with the expected order.
 */
#include "engine/core/Messenger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::BroadcastException;
using engine::ListenerException;
using engine::ListenerId;
using engine::Messenger;
using engine::MessengerMode;

// A messenger plus a call log that listeners append to.
class MessengerTest : public ::testing::Test {
protected:
    ListenerId AddLogging(std::string_view message, std::string name) {
        // Returns the id that RemoveListener needs together with the same message name.
        return messenger.AddListener(message, [this, name] { calls.push_back(name); });
    }

    Messenger messenger;
    std::vector<std::string> calls;
};

TEST_F(MessengerTest, NoArgumentBroadcastCallsListenersOfThatMessageInOrder) {
    AddLogging("jump", "a");
    AddLogging("jump", "b");
    AddLogging("land", "other");
    messenger.Broadcast("jump");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

TEST_F(MessengerTest, ArgumentReachesValueAndConstReferenceListeners) {
    std::vector<std::string> got;
    // A by-value and a const reference listener can share one message, so the signature check must
    // treat std::string and const std::string& as the same type. One broadcast then reaches both.
    messenger.AddListener<std::string>("name", [&](std::string s) { got.push_back(s); });
    messenger.AddListener<const std::string&>(
        "name", [&](const std::string& s) { got.push_back(s + "!"); });
    messenger.Broadcast("name", std::string("blob"));
    EXPECT_EQ(got, (std::vector<std::string>{"blob", "blob!"}));

    int sum = 0;
    messenger.AddListener<int>("score", [&](int v) { sum += v; });
    messenger.Broadcast("score", 3);
    // The mode follows the argument here and is not itself passed to the listener.
    messenger.Broadcast("score", 4, MessengerMode::RequireListener);
    EXPECT_EQ(sum, 7);
}

TEST_F(MessengerTest, LookupUsesTheViewNotATerminatedString) {
    AddLogging("jump", "a");
    const char buffer[] = "jumping";
    // The first four characters spell "jump", which has a listener; five give "jumpi", which has
    // none. A lookup that read on to the terminator would search for "jumping" and throw here.
    messenger.Broadcast(std::string_view(buffer, 4), MessengerMode::RequireListener);
    EXPECT_THROW(messenger.Broadcast(std::string_view(buffer, 5), MessengerMode::RequireListener),
                 BroadcastException);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(MessengerTest, MissingListenerThrowsOnlyWhenRequired) {
    messenger.Broadcast("nobody");  // dropped
    messenger.Broadcast("nobody", 5);
    try {
        // A mode given as the sole extra argument still counts as the mode, not as an argument for
        // listeners.
        messenger.Broadcast("nobody", MessengerMode::RequireListener);
        FAIL() << "expected BroadcastException";
    } catch (const BroadcastException& e) {
        EXPECT_STREQ(e.what(), "Broadcasting message \"nobody\" but no listener found.");
    }
    EXPECT_THROW(messenger.Broadcast("nobody", 5, MessengerMode::RequireListener),
                 BroadcastException);

    // A message whose last listener was removed has no listener again.
    const ListenerId id = AddLogging("gone", "a");
    EXPECT_TRUE(messenger.HasListener("gone"));
    EXPECT_TRUE(messenger.RemoveListener("gone", id));
    EXPECT_FALSE(messenger.HasListener("gone"));
    EXPECT_THROW(messenger.Broadcast("gone", MessengerMode::RequireListener), BroadcastException);
    EXPECT_TRUE(calls.empty());
}

TEST_F(MessengerTest, ListenerOfAnotherSignatureIsRejectedWhenAdded) {
    messenger.AddListener<int>("score", [](int) {});
    // The int listener above has fixed the signature, so neither another type nor an empty
    // argument list is accepted, although int would convert to float.
    EXPECT_THROW(messenger.AddListener<float>("score", [](float) {}), ListenerException);
    EXPECT_THROW(messenger.AddListener("score", [] {}), ListenerException);
    AddLogging("jump", "a");
    try {
        messenger.AddListener<int>("jump", [](int) {});
        FAIL() << "expected ListenerException";
    } catch (const ListenerException& e) {
        const std::string what = e.what();
        // The text has to name the message, the type that was refused and the signature already in
        // place, here "no argument".
        EXPECT_NE(what.find("\"jump\""), std::string::npos) << what;
        EXPECT_NE(what.find("int"), std::string::npos) << what;
        EXPECT_NE(what.find("no argument"), std::string::npos) << what;
    }
    // The rejected listeners were not added.
    messenger.Broadcast("jump");
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(MessengerTest, MessageTakesANewSignatureOnceItsListenersAreGone) {
    const ListenerId id = messenger.AddListener<int>("score", [](int) {});
    // Removing the last listener frees the signature, so float is accepted next where it would
    // otherwise throw.
    messenger.RemoveListener("score", id);
    float got = 0;
    messenger.AddListener<float>("score", [&](float v) { got = v; });
    messenger.Broadcast("score", 2.5f);
    EXPECT_EQ(got, 2.5f);

    // Cleanup frees it too, this time while the float listener is still registered.
    messenger.Cleanup();
    AddLogging("score", "a");
    messenger.Broadcast("score");
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(MessengerTest, BroadcastOfAnotherTypeThrowsNamingMessageAndBothTypes) {
    int count = 0;
    messenger.AddListener<int>("score", [&](int) { ++count; });
    try {
        messenger.Broadcast("score", 1.5f);
        FAIL() << "expected BroadcastException";
    } catch (const BroadcastException& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("\"score\""), std::string::npos) << what;
        EXPECT_NE(what.find("float"), std::string::npos) << what;
        EXPECT_NE(what.find("int"), std::string::npos) << what;
    }
    EXPECT_THROW(messenger.Broadcast("score"), BroadcastException);
    // Types are compared exactly: a long is refused although it would convert to int. None of the
    // three failed broadcasts may reach the listener, hence the count of 0.
    EXPECT_THROW(messenger.Broadcast("score", 1L), BroadcastException);
    EXPECT_EQ(count, 0);
    messenger.Broadcast("score", 1);  // still usable
    EXPECT_EQ(count, 1);
}

TEST_F(MessengerTest, RemoveListenerIdentifiesOneListenerOfOneMessage) {
    const ListenerId a = AddLogging("jump", "a");
    AddLogging("jump", "b");
    EXPECT_FALSE(messenger.RemoveListener("land", a));  // right id, wrong message
    // Id 0 matches no listener, so tests can use it as the starting value of an id that is not yet
    // assigned.
    EXPECT_FALSE(messenger.RemoveListener("jump", 0));
    EXPECT_TRUE(messenger.RemoveListener("jump", a));
    EXPECT_FALSE(messenger.RemoveListener("jump", a));  // already gone
    messenger.Broadcast("jump");
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
}

TEST_F(MessengerTest, ListenersChangedDuringBroadcastTakeEffectSafely) {
    ListenerId self = 0, later = 0;
    self = messenger.AddListener("tick", [&] {
        calls.push_back("self");
        messenger.RemoveListener("tick", self);
        messenger.RemoveListener("tick", later);
        AddLogging("tick", "added");  // waits for the next broadcast
        // Adds a message that did not exist before while "tick" is still being walked, which must
        // not disturb that walk.
        AddLogging("other", "new message");
    });
    later = AddLogging("tick", "later");
    AddLogging("tick", "last");

    messenger.Broadcast("tick");
    // The listener removed ahead of its turn is skipped, and the one behind it still runs.
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "last"}));
    calls.clear();
    messenger.Broadcast("tick");
    // The late addition went to the end of the list, after the listener that survived.
    EXPECT_EQ(calls, (std::vector<std::string>{"last", "added"}));
}

TEST_F(MessengerTest, CleanupDuringBroadcastStopsTheRestAndEmptiesEverything) {
    // This message takes no part in the broadcast; it is here to show that Cleanup empties the
    // others as well.
    AddLogging("land", "land");
    int got = 0;
    messenger.AddListener("tick", [&] {
        calls.push_back("cleanup");
        messenger.Cleanup();
        // The emptied message accepts another signature at once.
        messenger.AddListener<int>("tick", [&](int v) { got = v; });
    });
    AddLogging("tick", "after");
    messenger.Broadcast("tick");
    EXPECT_EQ(calls, (std::vector<std::string>{"cleanup"}));
    EXPECT_FALSE(messenger.HasListener("land"));
    // The int listener added after the cleanup outlives the broadcast, so a broadcast without an
    // argument is now a mismatch, while the one with 9 gets through.
    EXPECT_THROW(messenger.Broadcast("tick"), BroadcastException);
    messenger.Broadcast("tick", 9, MessengerMode::RequireListener);
    EXPECT_EQ(got, 9);
}

TEST_F(MessengerTest, NestedBroadcastOfTheSameMessageDefersCompactionToTheOuterOne) {
    ListenerId second = 0;
    messenger.AddListener<int>("echo", [&](int n) {
        calls.push_back("first " + std::to_string(n));
        // The removal comes before the nested broadcast, so both walks must skip second: the inner
        // one gives first 0 and third 0, then the outer one goes on to third 1. If the inner
        // broadcast closed the gap when it ended, third would move from index 2 to 1 and the outer
        // walk could step past it.
        if (n == 1) messenger.RemoveListener("echo", second);
        if (n > 0) messenger.Broadcast("echo", n - 1);
    });
    second = messenger.AddListener<int>(
        "echo", [&](int n) { calls.push_back("second " + std::to_string(n)); });
    messenger.AddListener<int>("echo",
                               [&](int n) { calls.push_back("third " + std::to_string(n)); });
    messenger.Broadcast("echo", 1);
    // The outer broadcast still walks the same list after the inner one ended.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "first 0", "third 0", "third 1"}));
}

TEST_F(MessengerTest, ExceptionFromListenerPropagatesAndMessengerStaysUsable) {
    ListenerId removed = 0;
    bool fail = true;
    messenger.AddListener("boom", [&] {
        // On the second broadcast this id is already gone, and the repeated removal does nothing.
        messenger.RemoveListener("boom", removed);
        if (fail) throw std::runtime_error("listener failed");
    });
    removed = AddLogging("boom", "removed");
    EXPECT_THROW(messenger.Broadcast("boom"), std::runtime_error);
    fail = false;
    AddLogging("boom", "after");
    messenger.Broadcast("boom");
    // The removal made before the throw has held, and the listener added after it is called by the
    // next broadcast, so the messenger no longer counts the failed one as running.
    EXPECT_EQ(calls, (std::vector<std::string>{"after"}));
}

}  // namespace
