// Event<Args...>: a multicast callback list. Add returns an id for Remove. A handler may add or
// remove handlers (itself included) while the event is being invoked: removed handlers are not
// called again, handlers added during an invocation are first called by the next one.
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
        handlers_.push_back({++nextId_, std::make_shared<Handler>(std::move(handler))});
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
                // Hold the function: the handler may grow the vector while it runs.
                std::shared_ptr<Handler> h = handlers_[i].fn;
                (*h)(args...);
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
        std::shared_ptr<Handler> fn;
    };
    void Compact() {
        if (!dirty_) return;
        std::erase_if(handlers_, [](const Entry& e) { return e.id == 0; });
        dirty_ = false;
    }
    std::vector<Entry> handlers_;
    EventId nextId_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
