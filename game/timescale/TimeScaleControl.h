// TimeScaleControl: the scene's one hub of clocks and time-scale groups (a scene singleton, not
// kept across scene loads, never made on demand). Its object carries the global clocks; the groups
// are its children. At creation it registers the global clocks on its object under their keys,
// the groups on its object and its active children under their globalClockKey, and, for each group
// in local mode, that object's LocalClock under the clock's parentKey. A key registered twice is
// logged and skipped.
#pragma once

#include <string>
#include <string_view>

#include "game/app/Singleton.h"
#include "game/timescale/GlobalClock.h"
#include "game/timescale/LocalClock.h"
#include "game/timescale/TimeScaleGroup.h"
#include "game/timescale/TimeScaleRegistry.h"

namespace game {

class TimeScaleControl : public Singleton<TimeScaleControl> {
public:
    TimeScaleControl() : Singleton(/*persistent=*/false, /*automatic=*/false) {}

    const TimeScaleRegistry<GlobalClock>& GlobalClocks() const { return _globalClocks; }
    const TimeScaleRegistry<LocalClock>& LocalClocks() const { return _localClocks; }
    const TimeScaleRegistry<TimeScaleGroup>& TimeScaleGroups() const { return _timeScaleGroups; }

    // Lookups. An empty key is std::invalid_argument("key"); the other faults are
    // std::logic_error with the quoted message.
    bool HasClock(std::string_view key) const;
    /// "Unknown global clock '<key>'.".
    GlobalClock& GetGlobalClock(std::string_view key) const;
    /// Adds a GlobalClock with `key` to this object and registers it. "Global clock '<key>'
    /// already exists.".
    GlobalClock& AddClock(const std::string& key);
    /// Unregisters the clock and destroys its component. "Unknown global clock '<key>'.".
    void RemoveClock(std::string_view key);
    bool HasTimeScaleGroup(std::string_view key) const;
    /// "Unknown timeScaleGroup '<key>'.".
    TimeScaleGroup& GetTimeScaleGroup(std::string_view key) const;

    void Awake() override;

private:
    TimeScaleRegistry<GlobalClock> _globalClocks;        // by key
    TimeScaleRegistry<LocalClock> _localClocks;          // by parentKey
    TimeScaleRegistry<TimeScaleGroup> _timeScaleGroups;  // by globalClockKey
};

}  // namespace game
