// The user record's members in the order the stored text lists them, for the tests that read it.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// Being inline, the function can be included by several test files and they all share the one
// list. It is returned by reference and lives until the program ends, so callers may hold on to it
// without copying.
inline const std::vector<std::string>& UserRecordMembers() {
    // Built on the first call and constant afterwards. The order is part of what is promised: a
    // member added to, removed from or moved within the stored text needs the same change here, or
    // tests that rely on this list will look for the wrong members or expect them in the wrong
    // places.
    static const std::vector<std::string> members = {"name",
                                                     "version",
                                                     "isFirstLaunched",
                                                     "isAlreadyLaunched",
                                                     "isViewTutorial",
                                                     "hasNoticeStore",
                                                     "tagId",
                                                     "coinBalance",
                                                     "clearLevel",
                                                     "topLevel",
                                                     "topScore",
                                                     "totalEarnCoin",
                                                     "totalContinueCount",
                                                     "upgradeSpeedLevel",
                                                     "upgradeOfflineEarningLevel",
                                                     "isToggleSoundMusic",
                                                     "isToggleSoundSFX",
                                                     "isToggleHaptic",
                                                     "selectCharacterIndex",
                                                     "dailyReward",
                                                     "gamePlayCount",
                                                     "holdCount",
                                                     "language",
                                                     "quality"};
    return members;
}

}  // namespace testsupport
