/*
 * Holds the values of one play and decides which level is played next. Switch setters change the
 * field and the stored preference together. UpdateScorePoint gathers score during a play,
 * SaveResult hands it to the user record, and Reset then prepares the next play. SaveResult must
 * run before Reset, which wipes the score and chooses the level anew.
 */
#include "game/flow/Game.h"

#include <algorithm>

#include "engine/runtime/Application.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/Model.h"
#include "game/data/User.h"
#include "game/data/UserManager.h"
#include "game/flow/EventManager.h"
#include "game/level/Player.h"

namespace game {

void Game::WriteSwitch(const char* key, bool value) {
    // Off is written as -1 and not 0, so a stored 0 means neither state.
    App().Platform().Prefs().SetInt(key, value ? 1 : -1);
}

void Game::SetIsAlwaysTutorialMode(bool value) {
    _isAlwaysTutorialMode = value;
    WriteSwitch("isAlwaysTutorialMode", value);
}

void Game::SetIsNeverDieMode(bool value) {
    _isNeverDieMode = value;
    WriteSwitch("isNeverDieMode", value);
}

void Game::SetIsFixStage(bool value) {
    _isFixStage = value;
    WriteSwitch("isFixStage", value);
}

void Game::SetFixStage(int value) {
    _fixStage = value;
    App().Platform().Prefs().SetInt("fixStage", value);
    // With the switch off the number is only stored; it takes effect at a Reset made while the
    // switch is on.
    if (_isFixStage) SetCurrentLevel(value);
}

void Game::SetIsJumpStage(bool value) {
    _isJumpStage = value;
    WriteSwitch("isJumpStage", value);
}

void Game::SetJumpStage(int value) {
    _jumpStage = value;
    App().Platform().Prefs().SetInt("jumpStage", value);
    if (_isJumpStage) SetCurrentLevel(value);
}

void Game::SetIsRandomBgm(bool value) {
    _isRandomBgm = value;
    WriteSwitch("isRandomBgm", value);
}

void Game::SetIsRandomLevelSkin(bool value) {
    _isRandomLevelSkin = value;
    WriteSwitch("isRandomLevelSkin", value);
}

void Game::SetIsRandomLevel(bool value) {
    _isRandomLevel = value;
    WriteSwitch("isRandomLevel", value);
}

void Game::SetIsShowTimer(bool value) {
    _isShowTimer = value;
    WriteSwitch("isShowTimer", value);
}

void Game::SetIsAdsSimpleTest(bool value) {
    _isAdsSimpleTest = value;
    WriteSwitch("isAdsSimpleTest", value);
}

void Game::SetIsLoadFromRemote(bool value) {
    _isLoadFromRemote = value;
    WriteSwitch("isLoadFromRemote", value);
}

void Game::SetCurrentBgm(SoundCategory value) {
    // Setting the same category twice makes both fields equal, and the one before it is lost.
    _prevBgm = _currentBgm;
    _currentBgm = value;
}

void Game::SetRemainLifeCount(int value) {
    // For example 9 becomes 6 and -1 becomes 0; the hub is told even when the count did not
    // change.
    _remainLifeCount = std::clamp(value, 0, MAX_LIFE_COUNT);
    App().Manager().Event().OnUpdateViewLifeCount();
}

void Game::Initialize() {
    SetRemainLifeCount(App().Manager().Player().Health());
}

void Game::Reset() {
    SetCurrentLevel(App().Model().User().topLevel());
    // A tester's fixed or jumped-to level is the level to play while its switch is on, also
    // after a relaunch (the console restores both before the first reset); fix wins over jump.
    if (_isJumpStage) SetCurrentLevel(_jumpStage);
    if (_isFixStage) SetCurrentLevel(_fixStage);
    // Assigned last so that it wins: with top level 12, jump stage 5 and fix stage 3 both switched
    // on, the level is 3, but a run level of 8 makes it 8.
    if (_runLevel > 0) SetCurrentLevel(_runLevel);
    _totalScore = 0;
    _levelProgress = 0;
    _comboCount = 0;
    _remainBulletCount = 0;
}

void Game::SaveResult(bool isStageClear) {
    // A run on a chosen level leaves the stored progress as it was.
    if (_runLevel > 0) {
        // Winning on level 7 stores 8 for the next Reset; a loss leaves 7 to be played again.
        if (isStageClear) _runLevel = _currentLevel + 1;
        return;
    }
    User& user = App().Model().User();
    // Offered after a loss too, and before the save below so that the written record includes it.
    user.TopScore(_totalScore);
    if (isStageClear) user.ClearLevel(_currentLevel);
    App().Manager().User().SaveDataToLocalStorage();
}

void Game::UpdateScorePoint(float point) {
    if (App().Model().Game().IsEnd()) return;
    _totalScore += point;
    _comboCount += 1;
    App().Manager().Event().OnUpdateViewScorePoint(point);
}

}  // namespace game
