#include "game/scene/GameScene.h"

#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/Model.h"
#include "game/app/ObjectPool.h"
#include "game/app/UpdatableObjectManager.h"
#include "game/app/View.h"
#include "game/data/Assets.h"
#include "game/data/User.h"
#include "game/data/UserManager.h"
#include "game/flow/BackKeyManager.h"
#include "game/flow/EndFailGameModeState.h"
#include "game/flow/EndSuccessGameModeState.h"
#include "game/flow/EventManager.h"
#include "game/flow/Game.h"
#include "game/flow/GameModeManager.h"
#include "game/flow/HomeGameModeState.h"
#include "game/flow/HomeTapToPlay.h"
#include "game/flow/InputManager.h"
#include "game/flow/PlayGameModeState.h"
#include "game/flow/TitlescreenGameModeState.h"
#include "game/level/Level.h"
#include "game/level/LevelFactory.h"
#include "game/level/LevelManager.h"
#include "game/level/Player.h"
#include "game/level/PlayerControlManager.h"
#include "game/level/PlayerFactory.h"
#include "game/props/BulletCellFactory.h"
#include "game/services/DebugConsoleManager.h"
#include "game/services/LocalizationManager.h"
#include "game/services/PlayerTagManager.h"
#include "game/timescale/TimeScaleManager.h"
#include "game/ui/CameraManager.h"
#include "game/ui/DamageScreen.h"
#include "game/ui/FailScreen.h"
#include "game/ui/HapticManager.h"
#include "game/ui/HomeScreen.h"
#include "game/ui/LayoutManager.h"
#include "game/ui/LevelProgressScreen.h"
#include "game/ui/ParticleManager.h"
#include "game/ui/QualityManager.h"
#include "game/ui/ScoreScreen.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/SoundManager.h"
#include "game/ui/SuccessScreen.h"
#include "game/ui/TitleScreen.h"

namespace game {
namespace {

using engine::SceneObject;

template <class T>
T* Add(SceneObject* parent, const char* name) {
    return parent->CreateChild(name)->AddComponent<T>();
}

// The pooled templates the game asks for by name. Their content (labels, effects) arrives with the
// features that draw them; the pool only needs their names.
std::vector<ObjectPoolTemplate> PoolTemplates() {
    std::vector<ObjectPoolTemplate> out;
    for (const char* name : {"EffectGetScore", "EffectSparkle", "MatchOff", "ScorePopup"})
        out.push_back({name, engine::Prefab{name, nullptr}, 0});
    return out;
}

template <class State>
State* AddState(SceneObject* modes, const char* name, GameMode mode) {
    State* state = Add<State>(modes, name);
    state->mode = mode;
    return state;
}

}  // namespace

void BuildGameScene(engine::Application& app) {
    engine::Scene& scene = app.GetEngine().GetScene();

    // Static input subscribers never survive from an earlier run in this process.
    InputManager::ClearStaticEvents();

    SceneObject* appObject = scene.CreateObject("App");
    auto* root = appObject->AddComponent<BaseApplication>();
    root->SetPlatform(&app);

    // Data registry.
    SceneObject* modelObject = scene.CreateObject("Model");
    auto* model = modelObject->AddComponent<Model>();
    model->SetUser(Add<User>(modelObject, "User"));
    model->SetGame(Add<Game>(modelObject, "Game"));
    model->SetAssets(Add<Assets>(modelObject, "Assets"));

    // Screen registry and the screens under the view container.
    SceneObject* viewObject = scene.CreateObject("View");
    auto* view = viewObject->AddComponent<View>();
    SceneObject* container = viewObject->CreateChild("ViewContainer");
    Add<TitleScreen>(container, "TitleScreen");
    auto* home = Add<HomeScreen>(container, "HomeScreen");
    auto* levelProgress = Add<LevelProgressScreen>(container, "LevelProgressScreen");
    auto* score = Add<ScoreScreen>(container, "ScoreScreen");
    auto* success = Add<SuccessScreen>(container, "SuccessScreen");
    auto* fail = Add<FailScreen>(container, "FailScreen");
    auto* damage = Add<DamageScreen>(container, "DamageScreen");
    view->SetScreens(home, fail, success, score, levelProgress, damage);

    // Manager registry: every manager on its own object.
    SceneObject* managers = scene.CreateObject("Manager");
    auto* registry = managers->AddComponent<Manager>();
    Manager::Entries e;
    e.objectPool = Add<ObjectPool>(managers, "ObjectPool");
    e.objectPool->staticObjectPoolTemplates = PoolTemplates();
    e.user = Add<UserManager>(managers, "UserManager");
    e.camera = Add<CameraManager>(managers, "CameraManager");
    e.screen = Add<ScreenManager>(managers, "ScreenManager");
    e.screen->SetViewContainer(container);
    e.updatableObject = Add<UpdatableObjectManager>(managers, "UpdatableObjectManager");
    e.input = Add<InputManager>(managers, "InputManager");
    e.event = Add<EventManager>(managers, "EventManager");
    e.sound = Add<SoundManager>(managers, "SoundManager");
    e.timeScale = Add<TimeScaleManager>(managers, "TimeScaleManager");
    e.quality = Add<QualityManager>(managers, "QualityManager");
    e.layout = Add<LayoutManager>(managers, "LayoutManager");
    e.haptic = Add<HapticManager>(managers, "HapticManager");
    e.backKey = Add<BackKeyManager>(managers, "BackKeyManager");
    e.localization = Add<LocalizationManager>(managers, "LocalizationManager");
    e.particle = Add<ParticleManager>(managers, "ParticleManager");

    SceneObject* modes = managers->CreateChild("GameModeManager");
    AddState<TitlescreenGameModeState>(modes, "Title", GameMode::Title);
    AddState<HomeGameModeState>(modes, "Home", GameMode::Home);
    AddState<PlayGameModeState>(modes, "Play", GameMode::Play);
    AddState<EndFailGameModeState>(modes, "EndFail", GameMode::EndFail);
    AddState<EndSuccessGameModeState>(modes, "EndSuccess", GameMode::EndSuccess);
    e.gameMode = modes->AddComponent<GameModeManager>();

    SceneObject* levels = managers->CreateChild("LevelFactory");
    e.levelFactory = levels->AddComponent<LevelFactory>();
    SceneObject* level1 = levels->CreateChild("Level1");
    level1->AddComponent<Level>();
    level1->SetActive(false);
    e.level = Add<LevelManager>(managers, "LevelManager");
    e.playerFactory = Add<PlayerFactory>(managers, "PlayerFactory");
    e.player = Add<Player>(managers, "Player");
    e.playerControl = Add<PlayerControlManager>(managers, "PlayerControlManager");
    e.bulletCellFactory = Add<BulletCellFactory>(managers, "BulletCellFactory");
    e.debugConsole = Add<DebugConsoleManager>(managers, "DebugConsoleManager");
    registry->Set(e);

    Add<PlayerTagManager>(managers, "PlayerTagManager");
    Add<HomeTapToPlay>(managers, "HomeTapToPlay");

    root->SetRegistries(model, view, registry);
}

}  // namespace game
