/*
 * Keeps a list of type-erased listeners per message name and calls them in the order they were
 * added. Adding and broadcasting both compare the argument type with the one stored in the entry,
 * which is what makes the casts from void pointers valid. While a broadcast runs, removal only
 * sets a listener's id to 0; Compact drops the marked listeners, and the entry if it is then
 * empty, once no broadcast of that message is running.
 */
#include "engine/core/Messenger.h"

#include <fmt/format.h>

#include <cstdlib>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#define BLOBROAD_HAS_CXXABI 1
#endif

namespace engine {

namespace {

// The cast must name exactly the function type AddListener stored. The second argument is unused;
// Broadcast without an argument passes null.
void CallNoArg(const void* fn, const void*) {
    (*static_cast<const std::function<void()>*>(fn))();
}

// "no argument" or "argument type <readable name>", for error messages only.
std::string Describe(std::type_index type) {
    if (type == typeid(void)) return "no argument";
    std::string name = type.name();
#ifdef BLOBROAD_HAS_CXXABI
    int status = 0;
    char* readable = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
    if (status == 0 && readable) name = readable;
    // With a null buffer, __cxa_demangle allocates its result with malloc, so it is released with
    // free. On failure the pointer is null, which free accepts, and the raw name is kept.
    std::free(readable);
#endif
    return "argument type " + name;
}

}  // namespace

Messenger::Messenger() = default;
Messenger::~Messenger() = default;

ListenerId Messenger::AddListener(std::string_view message, std::function<void()> listener) {
    return Add(message, typeid(void), std::make_shared<std::function<void()>>(std::move(listener)),
               &CallNoArg);
}

ListenerId Messenger::Add(std::string_view message, std::type_index type, std::shared_ptr<void> fn,
                          Caller call) {
    auto it = messages_.find(message);
    if (it == messages_.end()) it = messages_.emplace(std::string(message), Entry{}).first;
    Entry& entry = it->second;
    // Tests live rather than the list's size, as removed listeners may remain during a broadcast.
    // If the only int listener removes itself and adds a string listener, live goes from 1 to 0
    // and the type may change; the running broadcast never reaches the new one.
    if (entry.live == 0) {
        // The first listener (or the first after all were removed) sets the message's type.
        entry.type = type;
        entry.call = call;
    } else if (entry.type != type) {
        throw ListenerException(
            fmt::format("Adding a listener with {} for message \"{}\", but its listeners take {}.",
                        Describe(type), message, Describe(entry.type)));
    }
    // Ids start at 1 and are shared by all messages, which leaves 0 free as the removed mark. A
    // type mismatch has thrown before this point, leaving the list unchanged.
    entry.listeners.push_back({++nextId_, std::move(fn)});
    ++entry.live;
    return nextId_;
}

bool Messenger::RemoveListener(std::string_view message, ListenerId id) {
    // Removed listeners keep id 0 until compaction; without this test, 0 could match one and lower
    // live a second time.
    if (id == 0) return false;
    auto it = messages_.find(message);
    if (it == messages_.end()) return false;
    Entry& entry = it->second;
    for (Listener& l : entry.listeners) {
        if (l.id != id) continue;
        l.id = 0;
        --entry.live;
        entry.dirty = true;
        // Compact may erase the entry from the map, so neither `entry` nor `l` may be used after
        // this call.
        if (entry.depth == 0) Compact(message, entry);
        return true;
    }
    return false;
}

void Messenger::Broadcast(std::string_view message, MessengerMode mode) {
    Dispatch(message, typeid(void), nullptr, mode);
}

void Messenger::Dispatch(std::string_view message, std::type_index type, const void* arg,
                         MessengerMode mode) {
    auto it = messages_.find(message);
    // An entry with no live listeners can still exist while a broadcast whose listeners were all
    // removed is finishing.
    if (it == messages_.end() || it->second.live == 0) {
        if (mode == MessengerMode::RequireListener) {
            throw BroadcastException(
                fmt::format("Broadcasting message \"{}\" but no listener found.", message));
        }
        return;
    }
    Entry& entry = it->second;
    if (entry.type != type) {
        throw BroadcastException(
            fmt::format("Broadcasting message \"{}\" with {}, but its listeners take {}.", message,
                        Describe(type), Describe(entry.type)));
    }

    // The entry stays in place while depth > 0 (map references survive rehashing, and removals
    // only mark listeners); the guard compacts it when the outermost broadcast ends or throws.
    struct DepthGuard {
        Messenger& self;
        std::string_view message;
        Entry& entry;
        ~DepthGuard() {
            // A nested broadcast of the same message only takes depth from 2 to 1, so the outer
            // loop's indices stay valid.
            if (--entry.depth == 0) self.Compact(message, entry);
        }
    };
    ++entry.depth;
    DepthGuard guard{*this, message, entry};
    const Caller call = entry.call;
    const std::size_t count = entry.listeners.size();  // listeners added now wait for the next
    for (std::size_t i = 0; i < count; ++i) {
        if (entry.listeners[i].id == 0) continue;
        // Hold the function: the listener may grow the vector or remove itself while it runs.
        const std::shared_ptr<void> fn = entry.listeners[i].fn;
        call(fn.get(), arg);
    }
}

// Call only at depth 0. It may destroy `entry`, so callers must not touch it afterwards.
void Messenger::Compact(std::string_view message, Entry& entry) {
    if (entry.dirty) {
        std::erase_if(entry.listeners, [](const Listener& l) { return l.id == 0; });
        entry.dirty = false;
    }
    if (entry.listeners.empty()) {
        auto it = messages_.find(message);
        if (it != messages_.end()) messages_.erase(it);
    }
}

void Messenger::Cleanup() {
    for (auto it = messages_.begin(); it != messages_.end();) {
        Entry& entry = it->second;
        if (entry.depth == 0) {
            it = messages_.erase(it);
            continue;
        }
        // Being broadcast: mark only; the running broadcast compacts it when it ends.
        for (Listener& l : entry.listeners)
            l.id = 0;
        // With live at 0, HasListener turns false at once and the next Add may set a new argument
        // type.
        entry.live = 0;
        entry.dirty = true;
        ++it;
    }
}

bool Messenger::HasListener(std::string_view message) const {
    auto it = messages_.find(message);
    return it != messages_.end() && it->second.live > 0;
}

}  // namespace engine
