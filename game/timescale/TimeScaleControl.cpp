/*
 * Indexes the clocks and groups found on one object and its children by string key, then answers
 * lookups from those indexes. Awake fills the three registries, and afterwards AddClock and
 * RemoveClock keep the global one in step with the components. The registries hold references that
 * read as null once a component is destroyed, so a dead entry counts as unknown in the lookups.
 */
#include "game/timescale/TimeScaleControl.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace game {
namespace {

void RequireKey(std::string_view key) {
    if (key.empty()) throw std::invalid_argument("key");
}

}  // namespace

void TimeScaleControl::Awake() {
    for (GlobalClock* clock : Owner().GetComponents<GlobalClock>())
        if (!_globalClocks.Add(clock->Key(), clock))
            engine::LogWarning("[TimeScale] GlobalClock Already Exist !!! : {}", clock->Key());
    for (TimeScaleGroup* group : Owner().GetComponentsInChildren<TimeScaleGroup>()) {
        if (!_timeScaleGroups.Add(group->GlobalClockKey(), group)) {
            engine::LogWarning("[TimeScale] TimeScaleGroup Already Exist !!! : {}",
                               group->GlobalClockKey());
            // Skipping here also leaves out the duplicate's LocalClock, so only the first group
            // under a key can bring in a local clock.
            continue;
        }
        if (group->Mode() != TimeScaleMode::Local) continue;
        // A group in local mode without a local clock fails when it first asks for its clock.
        if (LocalClock* clock = group->GetComponent<LocalClock>())
            if (!_localClocks.Add(clock->ParentKey(), clock))
                engine::LogWarning("[TimeScale] LocalClock Already Exist !!! : {}",
                                   clock->ParentKey());
    }
}

bool TimeScaleControl::HasClock(std::string_view key) const {
    RequireKey(key);
    return _globalClocks.Find(key) != nullptr;
}

GlobalClock& TimeScaleControl::GetGlobalClock(std::string_view key) const {
    RequireKey(key);
    GlobalClock* clock = _globalClocks.Find(key);
    if (!clock) throw std::logic_error(fmt::format("Unknown global clock '{}'.", key));
    return *clock;
}

GlobalClock& TimeScaleControl::AddClock(const std::string& key) {
    RequireKey(key);
    if (HasClock(key))
        throw std::logic_error(fmt::format("Global clock '{}' already exists.", key));
    // Find returns null for a dead entry, but Add still refuses its key, so without this removal
    // the new component would be attached yet not registered.
    _globalClocks.Remove(key);  // a destroyed clock's entry
    auto* clock = Owner().AddComponent<GlobalClock>();
    clock->SetKey(key);
    _globalClocks.Add(key, clock);
    return *clock;
}

void TimeScaleControl::RemoveClock(std::string_view key) {
    // Throws for an empty or unknown key before anything changes. The reference outlives the
    // registry entry, which does not own the component.
    GlobalClock& clock = GetGlobalClock(key);
    _globalClocks.Remove(key);
    GetScene().Destroy(&clock);
}

bool TimeScaleControl::HasTimeScaleGroup(std::string_view key) const {
    RequireKey(key);
    return _timeScaleGroups.Find(key) != nullptr;
}

TimeScaleGroup& TimeScaleControl::GetTimeScaleGroup(std::string_view key) const {
    RequireKey(key);
    TimeScaleGroup* group = _timeScaleGroups.Find(key);
    if (!group) throw std::logic_error(fmt::format("Unknown timeScaleGroup '{}'.", key));
    return *group;
}

}  // namespace game
