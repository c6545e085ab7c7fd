// Manager: the manager registry, one entry per manager, in this order. The registry refers to the
// managers; the scene owns them.
#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "game/app/Element.h"

namespace game {

// Declares the central lookup point through which game code reaches its managers. A scene builder
// fills an Entries value and passes it to Set; afterwards callers get the registry from Instance
// and ask it for one manager at a time. Accessors return references, so they have no way to report
// an absent entry; the few entries with a Has test let a caller ask first. The registry keeps only
// engine references to the managers, so it does not keep them alive.
class BackKeyManager;
class BulletCellFactory;
class CameraManager;
class DebugConsoleManager;
class EventManager;
class GameModeManager;
class HapticManager;
class InputManager;
class ItemFactory;
class LayoutManager;
class LevelFactory;
class LevelManager;
class LocalizationManager;
class ObjectPool;
class ParticleManager;
class Player;
class PlayerControlManager;
class PlayerFactory;
class QualityManager;
class ScreenManager;
class SoundManager;
// Declaring the enum with its underlying type makes it complete enough for PlaySound to take it by
// value without its header. The full definition must name the same int32_t, or the two
// declarations conflict.
enum class SoundCategory : int32_t;
class TimeScaleManager;
class UpdatableObjectManager;
class UserManager;

class Manager : public Element {
public:
    /// Every entry, as the scene builder sets them (the editor's fields).
    struct Entries {
        ::game::ObjectPool* objectPool = nullptr;
        // Like the other fields, null unless the builder sets it, so a scene made for one part can
        // fill in just the managers it needs.
        UserManager* user = nullptr;
        CameraManager* camera = nullptr;
        ScreenManager* screen = nullptr;
        UpdatableObjectManager* updatableObject = nullptr;
        InputManager* input = nullptr;
        EventManager* event = nullptr;
        SoundManager* sound = nullptr;
        TimeScaleManager* timeScale = nullptr;
        QualityManager* quality = nullptr;
        LayoutManager* layout = nullptr;
        HapticManager* haptic = nullptr;
        BackKeyManager* backKey = nullptr;
        LocalizationManager* localization = nullptr;
        ParticleManager* particle = nullptr;
        GameModeManager* gameMode = nullptr;
        ::game::LevelFactory* levelFactory = nullptr;
        LevelManager* level = nullptr;
        ::game::PlayerFactory* playerFactory = nullptr;
        ::game::Player* player = nullptr;
        PlayerControlManager* playerControl = nullptr;
        ::game::BulletCellFactory* bulletCellFactory = nullptr;
        ::game::ItemFactory* itemFactory = nullptr;
        DebugConsoleManager* debugConsole = nullptr;
    };

    /// The registered manager registry; when unset or destroyed, searched for and cached.
    static Manager* Instance(engine::Scene& scene);

    // Takes the entries as one value with named fields, so two managers cannot be swapped by
    // argument order. The pointers stay owned by the scene.
    void Set(const Entries& entries);

    ::game::ObjectPool& ObjectPool() const;
    // The returned reference is good only while the manager lives. Fetch it again when needed
    // instead of storing it, since a plain reference does not turn null when the object is
    // destroyed.
    UserManager& User() const;
    CameraManager& Camera() const;
    ScreenManager& Screen() const;
    UpdatableObjectManager& UpdatableObject() const;
    InputManager& Input() const;
    EventManager& Event() const;
    SoundManager& Sound() const;
    // Tests the engine reference, which also reads null once its object is destroyed, so the
    // answer can change from true to false during a run.
    bool HasSound() const { return static_cast<bool>(_sound); }
    /// Plays the category through the sound manager; nothing when the registry has none (a scene
    /// built for a test of one part).
    void PlaySound(SoundCategory category) const;
    TimeScaleManager& TimeScale() const;
    QualityManager& Quality() const;
    LayoutManager& Layout() const;
    HapticManager& Haptic() const;
    bool HasHaptic() const { return static_cast<bool>(_haptic); }
    BackKeyManager& BackKey() const;
    LocalizationManager& Localization() const;
    ParticleManager& Particle() const;
    GameModeManager& GameMode() const;
    ::game::LevelFactory& LevelFactory() const;
    LevelManager& Level() const;
    // Ask this before Level() in code that can also run in a scene built without levels.
    bool HasLevel() const { return static_cast<bool>(_level); }
    ::game::PlayerFactory& PlayerFactory() const;
    ::game::Player& Player() const;
    PlayerControlManager& PlayerControl() const;
    ::game::BulletCellFactory& BulletCellFactory() const;
    ::game::ItemFactory& ItemFactory() const;
    DebugConsoleManager& DebugConsole() const;
    bool HasDebugConsole() const { return static_cast<bool>(_debugConsole); }

    void Awake() override;

private:
    // Static, so one registration is shared by the whole program. As an engine reference it reads
    // null after the registry is destroyed, which tells Instance to search again.
    static engine::Ref<Manager> _instance;
    // The leading ::game:: is needed because the accessor ObjectPool() hides the class of the same
    // name inside Manager; the other entries whose accessor bears the class name are written the
    // same way.
    engine::Ref<::game::ObjectPool> _objectPool;
    engine::Ref<UserManager> _user;
    engine::Ref<CameraManager> _camera;
    engine::Ref<ScreenManager> _screen;
    engine::Ref<UpdatableObjectManager> _updatableObject;
    engine::Ref<InputManager> _input;
    engine::Ref<EventManager> _event;
    engine::Ref<SoundManager> _sound;
    engine::Ref<TimeScaleManager> _timeScale;
    engine::Ref<QualityManager> _quality;
    engine::Ref<LayoutManager> _layout;
    engine::Ref<HapticManager> _haptic;
    engine::Ref<BackKeyManager> _backKey;
    engine::Ref<LocalizationManager> _localization;
    engine::Ref<ParticleManager> _particle;
    engine::Ref<GameModeManager> _gameMode;
    engine::Ref<::game::LevelFactory> _levelFactory;
    engine::Ref<LevelManager> _level;
    engine::Ref<::game::PlayerFactory> _playerFactory;
    engine::Ref<::game::Player> _player;
    engine::Ref<PlayerControlManager> _playerControl;
    engine::Ref<::game::BulletCellFactory> _bulletCellFactory;
    engine::Ref<::game::ItemFactory> _itemFactory;
    engine::Ref<DebugConsoleManager> _debugConsole;
};

}  // namespace game
