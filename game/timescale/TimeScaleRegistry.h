// TimeScaleRegistry<T>: components registered under string keys, kept in registration order (the
// order in which UpdateTimeScale computes clocks and applies groups). Entries hold Refs, so a
// destroyed component reads as null and is skipped by ForEach; lookups are linear, as the
// registries hold a handful of clocks and groups.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace game {

template <class T>
class TimeScaleRegistry {
public:
    struct Entry {
        std::string key;
        engine::Ref<T> value;
    };

    bool Contains(std::string_view key) const { return Index(key) >= 0; }
    /// The component under `key`, or nullptr (none, or destroyed).
    T* Find(std::string_view key) const {
        const int i = Index(key);
        return i >= 0 ? _entries[i].value.Get() : nullptr;
    }
    /// false (and nothing added) when `key` is present.
    bool Add(std::string key, T* value) {
        if (Contains(key)) return false;
        _entries.push_back({std::move(key), engine::Ref<T>(value)});
        return true;
    }
    bool Remove(std::string_view key) {
        const int i = Index(key);
        if (i < 0) return false;
        _entries.erase(_entries.begin() + i);
        return true;
    }
    int Count() const { return static_cast<int>(_entries.size()); }
    const std::vector<Entry>& Entries() const { return _entries; }
    /// Calls `f(T&)` on each live entry in registration order.
    template <class F>
    void ForEach(F&& f) const {
        for (const Entry& e : _entries)
            if (T* t = e.value.Get()) f(*t);
    }

private:
    int Index(std::string_view key) const {
        for (size_t i = 0; i < _entries.size(); ++i)
            if (_entries[i].key == key) return static_cast<int>(i);
        return -1;
    }

    std::vector<Entry> _entries;
};

}  // namespace game
