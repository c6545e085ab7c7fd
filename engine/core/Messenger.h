// Messenger: string-keyed broadcast messages with zero or one argument.
//
// Every listener of a message takes the same argument type (or none); the type is checked with
// std::type_index when a listener is added and when a message is broadcast. Listeners may add or
// remove listeners (themselves included) and call Cleanup while a broadcast runs: removed
// listeners are not called again, listeners added during a broadcast are first called by the next
// one. A broadcast allocates nothing. Not thread-safe: use it from the main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

enum class MessengerMode {
    DontRequireListener = 0,  ///< a message nobody listens to is dropped
    RequireListener = 1,      ///< a message nobody listens to throws BroadcastException
};

/// Identifies one added listener for RemoveListener; 0 is never returned.
using ListenerId = std::uint64_t;

/// A broadcast nobody listens to (in RequireListener mode) or with the wrong argument type.
class BroadcastException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A listener whose argument type differs from the message's other listeners.
class ListenerException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Broadcast messenger owned by the engine; listeners are stored by value until removed.
class Messenger {
public:
    Messenger();
    ~Messenger();
    Messenger(const Messenger&) = delete;
    Messenger& operator=(const Messenger&) = delete;

    /// Adds a listener that takes no argument. Throws ListenerException if the message's listeners
    /// take an argument.
    ListenerId AddListener(std::string_view message, std::function<void()> listener);

    /// Adds a listener taking T (by value or const reference). Throws ListenerException if the
    /// message's listeners take another type or none.
    template <class T>
    ListenerId AddListener(std::string_view message, std::function<void(T)> listener) {
        using D = std::remove_cvref_t<T>;
        static_assert(std::is_same_v<T, D> || std::is_same_v<T, const D&>,
                      "listeners take their argument by value or by const reference");
        std::shared_ptr<void> fn;
        if constexpr (std::is_same_v<T, const D&>) {
            fn = std::make_shared<std::function<void(const D&)>>(std::move(listener));
        } else {
            fn = std::make_shared<std::function<void(const D&)>>(
                [f = std::move(listener)](const D& arg) { f(arg); });
        }
        return Add(message, typeid(D), std::move(fn), &Call<D>);
    }

    /// Removes the listener `id` of `message`. Returns false if there is no such listener.
    bool RemoveListener(std::string_view message, ListenerId id);

    /// Calls every listener of `message` that takes no argument, in the order they were added.
    /// Throws BroadcastException if its listeners take an argument, or if it has none in
    /// RequireListener mode. An exception thrown by a listener propagates to the caller.
    void Broadcast(std::string_view message,
                   MessengerMode mode = MessengerMode::DontRequireListener);

    /// Calls every listener of `message` with `arg`. Throws BroadcastException if its listeners
    /// take another type (the type is matched exactly: pass std::string, not a literal, to
    /// listeners of std::string), or if it has none in RequireListener mode.
    template <class T>
    void Broadcast(std::string_view message, const T& arg,
                   MessengerMode mode = MessengerMode::DontRequireListener) {
        Dispatch(message, typeid(std::remove_cvref_t<T>), &arg, mode);
    }

    /// Removes every listener of every message.
    void Cleanup();

    /// True if `message` has at least one listener.
    bool HasListener(std::string_view message) const;

private:
    // Calls a stored std::function<void(const D&)> (or std::function<void()> for void).
    using Caller = void (*)(const void* fn, const void* arg);
    template <class D>
    static void Call(const void* fn, const void* arg) {
        (*static_cast<const std::function<void(const D&)>*>(fn))(*static_cast<const D*>(arg));
    }

    struct Listener {
        ListenerId id;  // 0 once removed, until the list is compacted
        std::shared_ptr<void> fn;
    };
    struct Entry {
        std::type_index type = typeid(void);
        Caller call = nullptr;
        std::vector<Listener> listeners;
        std::size_t live = 0;  // listeners with id != 0
        int depth = 0;         // broadcasts of this message now running
        bool dirty = false;    // some listener has id 0
    };
    // Transparent hash so that string_view lookups build no std::string.
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept {
            return std::hash<std::string_view>{}(s);
        }
    };
    using Map = std::unordered_map<std::string, Entry, StringHash, std::equal_to<>>;

    ListenerId Add(std::string_view message, std::type_index type, std::shared_ptr<void> fn,
                   Caller call);
    void Dispatch(std::string_view message, std::type_index type, const void* arg,
                  MessengerMode mode);
    void Compact(std::string_view message, Entry& entry);

    Map messages_;
    ListenerId nextId_ = 0;
};

}  // namespace engine
