// User: the user record in memory, a model registry entry. It owns the current record and offers
// one accessor pair per record field plus the two progress rules (level cleared, best score).
// Changing the record does not save it: callers save through UserManager at once.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/app/Element.h"
#include "game/data/JSONDataUser.h"

namespace game {

class User : public Element {
public:
    const JSONDataUser& Data() const { return _dataUser; }
    void SetData(JSONDataUser data) { _dataUser = std::move(data); }

    /// Records `level` as the level most recently cleared and moves topLevel on by one (whatever
    /// `level` is).
    void ClearLevel(int level);
    /// Takes `value` as the best score if it is strictly greater than topScore; returns whether it
    /// was (an equal score is no new best).
    bool TopScore(double value);

    // One accessor pair per record field, in record order.
    const std::optional<std::string>& name() const { return _dataUser.name; }
    void SetName(std::optional<std::string> value) { _dataUser.name = std::move(value); }
    const std::optional<std::string>& version() const { return _dataUser.version; }
    void SetVersion(std::optional<std::string> value) { _dataUser.version = std::move(value); }
    bool isFirstLaunched() const { return _dataUser.isFirstLaunched; }
    void SetIsFirstLaunched(bool value) { _dataUser.isFirstLaunched = value; }
    bool isAlreadyLaunched() const { return _dataUser.isAlreadyLaunched; }
    void SetIsAlreadyLaunched(bool value) { _dataUser.isAlreadyLaunched = value; }
    bool isViewTutorial() const { return _dataUser.isViewTutorial; }
    void SetIsViewTutorial(bool value) { _dataUser.isViewTutorial = value; }
    bool hasNoticeStore() const { return _dataUser.hasNoticeStore; }
    void SetHasNoticeStore(bool value) { _dataUser.hasNoticeStore = value; }
    const std::optional<std::string>& tagId() const { return _dataUser.tagId; }
    void SetTagId(std::optional<std::string> value) { _dataUser.tagId = std::move(value); }
    int coinBalance() const { return _dataUser.coinBalance; }
    void SetCoinBalance(int value) { _dataUser.coinBalance = value; }
    int clearLevel() const { return _dataUser.clearLevel; }
    void SetClearLevel(int value) { _dataUser.clearLevel = value; }
    int topLevel() const { return _dataUser.topLevel; }
    void SetTopLevel(int value) { _dataUser.topLevel = value; }
    double topScore() const { return _dataUser.topScore; }
    void SetTopScore(double value) { _dataUser.topScore = value; }
    float totalEarnCoin() const { return _dataUser.totalEarnCoin; }
    void SetTotalEarnCoin(float value) { _dataUser.totalEarnCoin = value; }
    int totalContinueCount() const { return _dataUser.totalContinueCount; }
    void SetTotalContinueCount(int value) { _dataUser.totalContinueCount = value; }
    int upgradeSpeedLevel() const { return _dataUser.upgradeSpeedLevel; }
    void SetUpgradeSpeedLevel(int value) { _dataUser.upgradeSpeedLevel = value; }
    int upgradeOfflineEarningLevel() const { return _dataUser.upgradeOfflineEarningLevel; }
    void SetUpgradeOfflineEarningLevel(int value) { _dataUser.upgradeOfflineEarningLevel = value; }
    bool isToggleSoundMusic() const { return _dataUser.isToggleSoundMusic; }
    void SetIsToggleSoundMusic(bool value) { _dataUser.isToggleSoundMusic = value; }
    bool isToggleSoundSFX() const { return _dataUser.isToggleSoundSFX; }
    void SetIsToggleSoundSFX(bool value) { _dataUser.isToggleSoundSFX = value; }
    bool isToggleHaptic() const { return _dataUser.isToggleHaptic; }
    void SetIsToggleHaptic(bool value) { _dataUser.isToggleHaptic = value; }
    int selectCharacterIndex() const { return _dataUser.selectCharacterIndex; }
    void SetSelectCharacterIndex(int value) { _dataUser.selectCharacterIndex = value; }
    const std::optional<std::vector<DailyReward>>& dailyReward() const {
        return _dataUser.dailyReward;
    }
    void SetDailyReward(std::optional<std::vector<DailyReward>> value) {
        _dataUser.dailyReward = std::move(value);
    }
    int gamePlayCount() const { return _dataUser.gamePlayCount; }
    void SetGamePlayCount(int value) { _dataUser.gamePlayCount = value; }
    int holdCount() const { return _dataUser.holdCount; }
    void SetHoldCount(int value) { _dataUser.holdCount = value; }
    int language() const { return _dataUser.language; }
    void SetLanguage(int value) { _dataUser.language = value; }
    int quality() const { return _dataUser.quality; }
    void SetQuality(int value) { _dataUser.quality = value; }

private:
    JSONDataUser _dataUser;  // initial values until UserManager loads the stored record
};

}  // namespace game
