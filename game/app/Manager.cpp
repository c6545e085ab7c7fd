/*
 * Holds the references through which game code reaches its managers and factories. Set fills them
 * all from one Entries value, and the accessors then pass each reference through RequireEntry with
 * a label naming it. PlaySound is the exception, as it tolerates a missing sound manager.
 * Separately, a static reference remembers one Manager, filled by Awake or by the first Instance
 * call that finds one.
 */
#include "game/app/Manager.h"

#include "engine/core/Scene.h"
#include "game/app/ObjectPool.h"
#include "game/app/Registry.h"
#include "game/app/UpdatableObjectManager.h"
#include "game/data/UserManager.h"
#include "game/flow/BackKeyManager.h"
#include "game/flow/EventManager.h"
#include "game/flow/GameModeManager.h"
#include "game/flow/InputManager.h"
#include "game/level/LevelFactory.h"
#include "game/level/LevelManager.h"
#include "game/level/Player.h"
#include "game/level/PlayerControlManager.h"
#include "game/level/PlayerFactory.h"
#include "game/props/BulletCellFactory.h"
#include "game/props/ItemFactory.h"
#include "game/services/DebugConsoleManager.h"
#include "game/services/LocalizationManager.h"
#include "game/timescale/TimeScaleManager.h"
#include "game/ui/CameraManager.h"
#include "game/ui/HapticManager.h"
#include "game/ui/LayoutManager.h"
#include "game/ui/ParticleManager.h"
#include "game/ui/QualityManager.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/SoundManager.h"

namespace game {

engine::Ref<Manager> Manager::_instance;

// The scene is consulted only when nothing is cached, so a live cached manager is returned
// whichever scene is passed. Unlike Element::App, a failed search does not throw, so callers must
// be ready for null.
Manager* Manager::Instance(engine::Scene& scene) {
    if (!_instance) _instance = scene.FindObjectOfType<Manager>(true);
    return _instance.Get();
}

void Manager::Awake() {
    // The first manager keeps the slot: a second one waking while it is alive does not replace it.
    if (!_instance) _instance = this;
}

// This replaces rather than merges: a null entry overwrites a reference set earlier. A new manager
// needs its line here as well as its field in Entries, or its accessor finds nothing set.
void Manager::Set(const Entries& e) {
    _objectPool = e.objectPool;
    _user = e.user;
    _camera = e.camera;
    _screen = e.screen;
    _updatableObject = e.updatableObject;
    _input = e.input;
    _event = e.event;
    _sound = e.sound;
    _timeScale = e.timeScale;
    _quality = e.quality;
    _layout = e.layout;
    _haptic = e.haptic;
    _backKey = e.backKey;
    _localization = e.localization;
    _particle = e.particle;
    _gameMode = e.gameMode;
    _levelFactory = e.levelFactory;
    _level = e.level;
    _playerFactory = e.playerFactory;
    _player = e.player;
    _playerControl = e.playerControl;
    _bulletCellFactory = e.bulletCellFactory;
    _itemFactory = e.itemFactory;
    _debugConsole = e.debugConsole;
}

::game::ObjectPool& Manager::ObjectPool() const {
    // The label repeats the class and accessor name; keep the two in step when adding or renaming
    // an accessor.
    return RequireEntry(_objectPool, "Manager.ObjectPool");
}
UserManager& Manager::User() const {
    return RequireEntry(_user, "Manager.User");
}
CameraManager& Manager::Camera() const {
    return RequireEntry(_camera, "Manager.Camera");
}
ScreenManager& Manager::Screen() const {
    return RequireEntry(_screen, "Manager.Screen");
}
UpdatableObjectManager& Manager::UpdatableObject() const {
    return RequireEntry(_updatableObject, "Manager.UpdatableObject");
}
InputManager& Manager::Input() const {
    return RequireEntry(_input, "Manager.Input");
}
EventManager& Manager::Event() const {
    return RequireEntry(_event, "Manager.Event");
}
SoundManager& Manager::Sound() const {
    return RequireEntry(_sound, "Manager.Sound");
}
// Without a sound manager the request is silently dropped, so callers can ask for a sound in a
// scene that has none. Use Sound() where the manager is required.
void Manager::PlaySound(SoundCategory category) const {
    if (_sound) _sound->Play(category);
}
TimeScaleManager& Manager::TimeScale() const {
    return RequireEntry(_timeScale, "Manager.TimeScale");
}
QualityManager& Manager::Quality() const {
    return RequireEntry(_quality, "Manager.Quality");
}
LayoutManager& Manager::Layout() const {
    return RequireEntry(_layout, "Manager.Layout");
}
HapticManager& Manager::Haptic() const {
    return RequireEntry(_haptic, "Manager.Haptic");
}
BackKeyManager& Manager::BackKey() const {
    return RequireEntry(_backKey, "Manager.BackKey");
}
LocalizationManager& Manager::Localization() const {
    return RequireEntry(_localization, "Manager.Localization");
}
ParticleManager& Manager::Particle() const {
    return RequireEntry(_particle, "Manager.Particle");
}
// BaseApplication::Start calls this and Sound() after its 0.2 second wait, so Set must have
// supplied both by then.
GameModeManager& Manager::GameMode() const {
    return RequireEntry(_gameMode, "Manager.GameMode");
}
::game::LevelFactory& Manager::LevelFactory() const {
    return RequireEntry(_levelFactory, "Manager.LevelFactory");
}
LevelManager& Manager::Level() const {
    return RequireEntry(_level, "Manager.Level");
}
::game::PlayerFactory& Manager::PlayerFactory() const {
    return RequireEntry(_playerFactory, "Manager.PlayerFactory");
}
::game::Player& Manager::Player() const {
    return RequireEntry(_player, "Manager.Player");
}
PlayerControlManager& Manager::PlayerControl() const {
    return RequireEntry(_playerControl, "Manager.PlayerControl");
}
::game::BulletCellFactory& Manager::BulletCellFactory() const {
    return RequireEntry(_bulletCellFactory, "Manager.BulletCellFactory");
}
::game::ItemFactory& Manager::ItemFactory() const {
    return RequireEntry(_itemFactory, "Manager.ItemFactory");
}
DebugConsoleManager& Manager::DebugConsole() const {
    return RequireEntry(_debugConsole, "Manager.DebugConsole");
}

}  // namespace game
