// Event<Args...>: a multicast callback list. Add returns an id for Remove. A handler may add or
// remove handlers (itself included) while the event is being invoked: removed handlers are not
// called again, handlers added during an invocation are first called by the next one.
//
// Each handler's function lives in a block of its own, so it stays in place while a running
// handler grows the list. Blocks of removed handlers are kept and reused by later Adds: once an
// event has held its most handlers, adding and removing allocates nothing (a handler whose
// captures fit std::function's own storage).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using EventId = int;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventId Add(Handler handler) {
        std::unique_ptr<Handler> fn;
        if (spare_.empty()) {
            fn = std::make_unique<Handler>(std::move(handler));
        } else {
            fn = std::move(spare_.back());
            spare_.pop_back();
            *fn = std::move(handler);
        }
        handlers_.push_back({++nextId_, std::move(fn)});
        return nextId_;
    }
    /// Removes the handler with `id`; unknown ids are ignored.
    void Remove(EventId id) {
        for (auto& h : handlers_) {
            if (h.id == id) {
                h.id = 0;
                dirty_ = true;
            }
        }
        if (depth_ == 0) Compact();
    }
    void Clear() {
        for (auto& h : handlers_)
            h.id = 0;
        dirty_ = true;
        if (depth_ == 0) Compact();
    }
    std::size_t Count() const {
        std::size_t n = 0;
        for (const auto& h : handlers_)
            n += h.id != 0;
        return n;
    }
    bool Empty() const { return Count() == 0; }

    void Invoke(Args... args) {
        ++depth_;
        const std::size_t n = handlers_.size();  // handlers added now wait for the next call
        try {
            for (std::size_t i = 0; i < n; ++i) {
                if (handlers_[i].id == 0) continue;
                // The function's block stays put while the handler grows the list, and is not
                // reused before the outermost invoke has returned.
                Handler& h = *handlers_[i].fn;
                h(args...);
            }
        } catch (...) {
            --depth_;
            if (depth_ == 0) Compact();
            throw;
        }
        --depth_;
        if (depth_ == 0) Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Entry {
        EventId id;
        std::unique_ptr<Handler> fn;
    };
    // Drops the removed entries; their functions are released (and what they captured with
    // them) and their blocks kept for reuse.
    void Compact() {
        if (!dirty_) return;
        dirty_ = false;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < handlers_.size(); ++i) {
            Entry& e = handlers_[i];
            if (e.id == 0) {
                *e.fn = nullptr;
                spare_.push_back(std::move(e.fn));
            } else if (kept++ != i) {
                handlers_[kept - 1] = std::move(e);
            }
        }
        handlers_.erase(handlers_.begin() + static_cast<std::ptrdiff_t>(kept), handlers_.end());
    }
    std::vector<Entry> handlers_;
    std::vector<std::unique_ptr<Handler>> spare_;  // blocks of removed handlers, for Add
    EventId nextId_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
