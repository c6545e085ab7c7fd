// Game: the play-state record of the running game: the mode bookkeeping, the flags of the current
// play, the level to play, score and combo, lives and bullets, and the developer switches (each
// switch setter writes its value through to the preference store). It lives in the model registry
// for the whole run and is reset between plays.
#pragma once

#include "game/app/Element.h"
#include "game/app/IProcess.h"
#include "game/app/IUpdatableObject.h"
#include "game/app/Initializable.h"
#include "game/flow/GameMode.h"
#include "game/ui/SoundCategory.h"

namespace game {

class Game : public Element, public Initializable, public IProcess, public IUpdatableObject {
public:
    static constexpr int MAX_LIFE_COUNT = 6;  // RemainLifeCount is clamped to 0..this

    // --- developer switches (stored as 1 on / -1 off; FixStage and JumpStage as the number) ---
    bool IsAlwaysTutorialMode() const { return _isAlwaysTutorialMode; }
    void SetIsAlwaysTutorialMode(bool value);
    bool IsNeverDieMode() const { return _isNeverDieMode; }
    void SetIsNeverDieMode(bool value);
    bool IsFixStage() const { return _isFixStage; }
    void SetIsFixStage(bool value);
    int FixStage() const { return _fixStage; }
    /// Also sets CurrentLevel while IsFixStage is on.
    void SetFixStage(int value);
    bool IsJumpStage() const { return _isJumpStage; }
    void SetIsJumpStage(bool value);
    int JumpStage() const { return _jumpStage; }
    /// Also sets CurrentLevel while IsJumpStage is on.
    void SetJumpStage(int value);
    bool IsRandomBgm() const { return _isRandomBgm; }
    void SetIsRandomBgm(bool value);
    bool IsRandomLevelSkin() const { return _isRandomLevelSkin; }
    void SetIsRandomLevelSkin(bool value);
    bool IsRandomLevel() const { return _isRandomLevel; }
    void SetIsRandomLevel(bool value);
    bool IsShowTimer() const { return _isShowTimer; }
    void SetIsShowTimer(bool value);
    bool IsAdsSimpleTest() const { return _isAdsSimpleTest; }
    void SetIsAdsSimpleTest(bool value);
    bool IsLoadFromRemote() const { return _isLoadFromRemote; }
    void SetIsLoadFromRemote(bool value);

    // --- console values, not stored ---
    /// While set, input is not processed.
    bool IsOpenConsole() const { return _isOpenConsole; }
    void SetIsOpenConsole(bool value) { _isOpenConsole = value; }
    SoundCategory CurrentBgm() const { return _currentBgm; }
    /// Moves the old value to PrevBgm first.
    void SetCurrentBgm(SoundCategory value);
    SoundCategory PrevBgm() const { return _prevBgm; }
    float InterstitialTimer() const { return _interstitialTimer; }

    // --- mode bookkeeping, written by the mode machine ---
    GameMode TargetGameMode() const { return _targetGameMode; }
    void SetTargetGameMode(GameMode value) { _targetGameMode = value; }
    GameMode CurrentGameMode() const { return _currentGameMode; }
    void SetCurrentGameMode(GameMode value) { _currentGameMode = value; }
    GameMode PrevGameMode() const { return _preGameMode; }
    void SetPrevGameMode(GameMode value) { _preGameMode = value; }

    // --- flags of the current play ---
    bool IsHome() const { return _isHome; }
    void SetIsHome(bool value) { _isHome = value; }
    bool IsPause() const { return _isPause; }
    void SetIsPause(bool value) { _isPause = value; }
    /// The play is over: score points are ignored.
    bool IsEnd() const { return _isEnd; }
    void SetIsEnd(bool value) { _isEnd = value; }
    bool IsClear() const { return _isClear; }
    void SetIsClear(bool value) { _isClear = value; }
    bool IsTutorial() const { return _isTutorial; }
    void SetIsTutorial(bool value) { _isTutorial = value; }
    bool IsDead() const { return _isDead; }
    void SetIsDead(bool value) { _isDead = value; }

    // --- counters and values ---
    /// The level number to play, 1-based.
    int CurrentLevel() const { return _currentLevel; }
    void SetCurrentLevel(int value) { _currentLevel = value; }
    /// A level chosen for this run only (blobroad --level), 0 for none: while set it is the level
    /// to play (over the stored progress and the console's fix and jump levels), a success moves
    /// it on by one, and no result is saved.
    int RunLevel() const { return _runLevel; }
    void SetRunLevel(int value) { _runLevel = value; }
    int ComboCount() const { return _comboCount; }
    double TotalScore() const { return _totalScore; }
    int RemainLifeCount() const { return _remainLifeCount; }
    /// Stores `value` clamped to 0..MAX_LIFE_COUNT, then tells the event hub.
    void SetRemainLifeCount(int value);
    int RemainBulletCount() const { return _remainBulletCount; }
    void SetRemainBulletCount(int value) { _remainBulletCount = value; }
    /// Progress through the level, 0..1.
    float LevelProgress() const { return _levelProgress; }

    /// The life count from the player character's health.
    void Initialize() override;
    /// CurrentLevel from the user record's top level (the fixed or jumped-to level instead while
    /// IsFixStage or IsJumpStage is on, fix first); score, progress, combo and bullets to 0.
    void Reset() override;
    void StartProcess() override {}
    void StopProcess() override {}
    void OnUpdate(float /*deltaTime*/) override {}

    /// Offers the score to the user record as its best, records CurrentLevel as cleared when
    /// `isStageClear`, and saves the user record; with a RunLevel, only moves it on after a clear.
    void SaveResult(bool isStageClear);
    /// Adds `point` to the score and counts a combo, then shows it; ignored once the play ended.
    void UpdateScorePoint(float point);

private:
    void WriteSwitch(const char* key, bool value);

    bool _isAlwaysTutorialMode = false;
    bool _isNeverDieMode = false;
    bool _isFixStage = false;
    int _fixStage = 1;
    bool _isJumpStage = false;
    int _jumpStage = 1;
    bool _isRandomBgm = false;
    bool _isRandomLevelSkin = false;
    bool _isRandomLevel = false;
    bool _isShowTimer = false;
    bool _isAdsSimpleTest = false;
    bool _isLoadFromRemote = false;

    bool _isOpenConsole = false;
    SoundCategory _currentBgm = SoundCategory::None;
    SoundCategory _prevBgm = SoundCategory::None;
    float _interstitialTimer = 0;  // seconds

    GameMode _targetGameMode = GameMode::Title;
    GameMode _currentGameMode = GameMode::Title;
    GameMode _preGameMode = GameMode::Title;

    bool _isHome = false;
    bool _isPause = false;
    bool _isEnd = false;
    bool _isClear = false;
    bool _isTutorial = false;
    bool _isDead = false;

    int _currentLevel = 1;
    int _runLevel = 0;
    int _comboCount = 0;
    double _totalScore = 0;
    int _remainLifeCount = 0;
    int _remainBulletCount = 0;
    float _levelProgress = 0;
};

}  // namespace game
