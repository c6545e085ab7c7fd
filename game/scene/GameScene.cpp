#include "game/scene/GameScene.h"

#include <filesystem>
#include <utility>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/Transposer.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/softbody/SoftBodySolver.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/Model.h"
#include "game/app/ObjectPool.h"
#include "game/app/UpdatableObjectManager.h"
#include "game/app/View.h"
#include "game/data/Assets.h"
#include "game/data/JSONDataLocalization.h"
#include "game/data/User.h"
#include "game/data/UserManager.h"
#include "game/flow/BackKeyManager.h"
#include "game/flow/EndFailGameModeState.h"
#include "game/flow/EndSuccessGameModeState.h"
#include "game/flow/EventManager.h"
#include "game/flow/Game.h"
#include "game/flow/GameModeManager.h"
#include "game/flow/HomeGameModeState.h"
#include "game/flow/InputManager.h"
#include "game/flow/PlayGameModeState.h"
#include "game/flow/TitlescreenGameModeState.h"
#include "game/level/BodyTemplates.h"
#include "game/level/Level.h"
#include "game/level/LevelFactory.h"
#include "game/level/LevelLoader.h"
#include "game/level/LevelManager.h"
#include "game/level/Player.h"
#include "game/level/PlayerControlManager.h"
#include "game/level/PlayerFactory.h"
#include "game/props/BulletCellFactory.h"
#include "game/props/ItemFactory.h"
#include "game/props/ItemTemplates.h"
#include "game/props/WeaponTemplates.h"
#include "game/scene/DebugConsoleScene.h"
#include "game/scene/ScreensScene.h"
#include "game/services/AutoPlayer.h"
#include "game/services/DebugConsoleManager.h"
#include "game/services/LocalizationManager.h"
#include "game/services/PlayerTagManager.h"
#include "game/timescale/ClockKey.h"
#include "game/timescale/GlobalClock.h"
#include "game/timescale/TimeScaleControl.h"
#include "game/timescale/TimeScaleManager.h"
#include "game/ui/CameraManager.h"
#include "game/ui/DamageScreen.h"
#include "game/ui/FailScreen.h"
#include "game/ui/HapticManager.h"
#include "game/ui/HomeScreen.h"
#include "game/ui/LayoutManager.h"
#include "game/ui/LevelProgressScreen.h"
#include "game/ui/ParticleEffects.h"
#include "game/ui/ParticleManager.h"
#include "game/ui/QualityManager.h"
#include "game/ui/SceneEffectBuilder.h"
#include "game/ui/ScorePopup.h"
#include "game/ui/ScoreScreen.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/SoundCatalogue.h"
#include "game/ui/SoundManager.h"
#include "game/ui/SuccessScreen.h"
#include "game/ui/TitleScreen.h"

namespace game {
namespace {

using engine::SceneObject;

constexpr int kUILayer = 5;  // what the UI camera draws

// What the steps share while they build the scene: where they build, what was asked, and what
// the earlier steps made.
struct SceneBuild {
    engine::Application& app;
    engine::Scene& scene;
    const GameSceneOptions& options;
    GameSceneParts parts;
    SceneObject* managers = nullptr;  // the manager registry's object; each manager is a child
    engine::CanvasScaler* canvasScaler = nullptr;
    engine::UIEventSystem* uiEvents = nullptr;
};

template <class T>
T* Add(SceneObject* parent, const char* name) {
    return parent->CreateChild(name)->AddComponent<T>();
}

// The pooled templates the game asks for by name. Their content (labels, effects) arrives with the
// features that draw them; the pool only needs their names.
std::vector<ObjectPoolTemplate> PoolTemplates() {
    std::vector<ObjectPoolTemplate> out = ParticleEffectTemplates();
    out.push_back({"ScorePopup", ScorePopupPrefab(), 6});
    for (ObjectPoolTemplate& t : WeaponTemplates::PoolTemplates())
        out.push_back(std::move(t));
    return out;
}

template <class State>
State* AddState(SceneObject* modes, const char* name, GameMode mode) {
    State* state = Add<State>(modes, name);
    state->mode = mode;
    return state;
}

// The application root; left disabled when the caller runs the modes itself.
void AddRoot(SceneBuild& b) {
    b.parts.root = b.scene.CreateObject("App")->AddComponent<BaseApplication>();
    b.parts.root->SetPlatform(&b.app);
    if (!b.options.startUp) b.parts.root->SetEnabled(false);
}

// The data registry: the user record, the play-state record and the assets with the texts.
void AddModel(SceneBuild& b) {
    const GameSceneOptions& options = b.options;
    SceneObject* modelObject = b.scene.CreateObject("Model");
    auto* model = modelObject->AddComponent<Model>();
    b.parts.model = model;
    b.parts.user = Add<User>(modelObject, "User");
    model->SetUser(b.parts.user);
    b.parts.game = Add<Game>(modelObject, "Game");
    model->SetGame(b.parts.game);
    auto* assets = Add<Assets>(modelObject, "Assets");
    b.parts.assets = assets;
    model->SetAssets(assets);
    // The texts come with the scene, before any start callback reads them.
    const std::string localizationPath =
        !options.localizationPath.empty()
            ? options.localizationPath
            : (std::filesystem::path(options.levelsDir) / ".." / "localization.json")
                  .lexically_normal()
                  .string();
    std::string localizationError;
    if (auto localization = JSONDataLocalization::Load(localizationPath, &localizationError))
        assets->SetLocalization(std::move(*localization));
    else
        engine::LogWarning("{}; the screens show their text keys", localizationError);
}

// The UI canvas on the UI camera's layer, scaled from the phones' reference layout (the layout
// manager picks the reference per screen shape), its event system fed by the pointer and the
// keyboard, and the screens under it.
void AddCanvas(SceneBuild& b) {
    SceneObject* canvasObject = b.scene.CreateObject("Canvas");
    canvasObject->SetLayer(kUILayer);
    canvasObject->AddComponent<engine::RectTransform>();
    canvasObject->AddComponent<engine::Canvas>();
    b.canvasScaler = canvasObject->AddComponent<engine::CanvasScaler>();
    b.canvasScaler->SetReferenceResolution({750, 1334});
    b.uiEvents = canvasObject->AddComponent<engine::UIEventSystem>();
    b.uiEvents->SetPointerInput(&b.app.Pointer());
    b.uiEvents->SetKeyboard(&b.app.Keyboard());
    b.parts.canvas = canvasObject;
    b.parts.screens = BuildScreens(*canvasObject);
}

// The sound clips: the options' own, or those of the sounds folder.
void SetSoundCatalogue(SoundManager& sound, const GameSceneOptions& options) {
    SoundCatalogue catalogue = options.soundCatalogue ? options.soundCatalogue()
                                                      : SoundCatalogue::Load(SoundsFolder(options));
    sound.Idle = std::move(catalogue.Idle);
    sound.Bgms = std::move(catalogue.Bgms);
    sound.UI = std::move(catalogue.UI);
    sound.Effect = std::move(catalogue.Effect);
}

// The manager registry and the managers that need nothing but the earlier steps.
void AddManagers(SceneBuild& b) {
    b.managers = b.scene.CreateObject("Manager");
    b.parts.registry = b.managers->AddComponent<Manager>();
    SceneObject* managers = b.managers;
    Manager::Entries& e = b.parts.managers;
    e.objectPool = Add<ObjectPool>(managers, "ObjectPool");
    e.objectPool->staticObjectPoolTemplates = PoolTemplates();
    e.user = Add<UserManager>(managers, "UserManager");
    e.camera = Add<CameraManager>(managers, "CameraManager");
    e.screen = Add<ScreenManager>(managers, "ScreenManager");
    e.screen->SetViewContainer(b.parts.screens.viewContainer);
    e.updatableObject = Add<UpdatableObjectManager>(managers, "UpdatableObjectManager");
    e.input = Add<InputManager>(managers, "InputManager");
    e.event = Add<EventManager>(managers, "EventManager");
    e.sound = Add<SoundManager>(managers, "SoundManager");
    SetSoundCatalogue(*e.sound, b.options);
    e.timeScale = Add<TimeScaleManager>(managers, "TimeScaleManager");
    e.quality = Add<QualityManager>(managers, "QualityManager");
    e.layout = Add<LayoutManager>(managers, "LayoutManager");
    e.layout->SetCanvasScaler(b.canvasScaler);
    e.layout->SetEventSystem(b.uiEvents);
    e.haptic = Add<HapticManager>(managers, "HapticManager");
    e.backKey = Add<BackKeyManager>(managers, "BackKeyManager");
    e.localization = Add<LocalizationManager>(managers, "LocalizationManager");
    e.particle = Add<ParticleManager>(managers, "ParticleManager");
    e.particle->SetContainer(b.scene.CreateObject("ContainerEffect"));
    e.particle->SetSceneEffects(SceneEffectBuilder::Build(*b.scene.CreateObject("SceneEffects")));
}

// The mode manager: its states are its children, one per mode.
void AddModeStates(SceneBuild& b) {
    SceneObject* modes = b.managers->CreateChild("GameModeManager");
    GameModeStates& s = b.parts.states;
    s.title = AddState<TitlescreenGameModeState>(modes, "Title", GameMode::Title);
    s.home = AddState<HomeGameModeState>(modes, "Home", GameMode::Home);
    s.play = AddState<PlayGameModeState>(modes, "Play", GameMode::Play);
    s.endFail = AddState<EndFailGameModeState>(modes, "EndFail", GameMode::EndFail);
    s.endSuccess = AddState<EndSuccessGameModeState>(modes, "EndSuccess", GameMode::EndSuccess);
    b.parts.managers.gameMode = modes->AddComponent<GameModeManager>();
    b.parts.modes = modes;
}

// Levels "Level1".."LevelN" from the level files (or the caller's); each play builds its
// background under the level manager's container.
void AddLevels(SceneBuild& b) {
    Manager::Entries& e = b.parts.managers;
    SceneObject* levels = b.managers->CreateChild("LevelFactory");
    e.levelFactory = levels->AddComponent<LevelFactory>();
    if (b.options.buildLevels) {
        b.parts.levels = b.options.buildLevels(*levels);
    } else {
        std::vector<std::string> levelErrors;
        b.parts.levels = LevelLoader::BuildLevels(*levels, b.options.levelsDir, &levelErrors);
        for (const auto& message : levelErrors)
            engine::LogError("{}", message);
    }
    e.levelFactory->SetLevels(b.parts.levels);
    e.level = Add<LevelManager>(b.managers, "LevelManager");
    b.parts.levelBackground = b.scene.CreateObject("ContainerBackground");
    e.level->SetBackground(b.parts.levelBackground);
}

// The player's managers and its soft body's place: the body lives under its solver; the factory
// builds it for each play from a random template, 3.5 above the root. The follow point above the
// body is the camera target and carries the trigger sensor.
void AddPlayer(SceneBuild& b) {
    Manager::Entries& e = b.parts.managers;
    e.playerFactory = Add<PlayerFactory>(b.managers, "PlayerFactory");
    e.player = Add<Player>(b.managers, "Player");
    e.playerControl = Add<PlayerControlManager>(b.managers, "PlayerControlManager");
    e.level->SetSolverSource([pc = e.playerControl] { return pc->Solver(); });

    SceneObject* solverObject = b.scene.CreateObject("PlayerSolver");
    b.parts.playerSolver = solverObject->AddComponent<engine::SoftBodySolver>();
    SceneObject* playerRoot = solverObject->CreateChild("PlayerRoot");
    playerRoot->SetPosition({0, 0.6f - 3.5f, 1.5f});
    SceneObject* follow = b.scene.CreateObject("PlayerFollow");
    e.playerFactory->SetContainer(playerRoot);
    e.playerFactory->SetRoot(playerRoot);
    e.playerFactory->SetFollow(follow);
    e.playerFactory->SetSource(BodyTemplates::All());
    e.playerFactory->SetWeaponTemplate(WeaponTemplates::Cannon());
    e.player->SetCollisionLowMaterial({0.2f, 0, 0});
    e.player->SetCollisionHighMaterial({0.6f, 0, 0.1f});
    e.playerControl->SetSolver(b.parts.playerSolver);
    b.parts.playerRoot = playerRoot;
    b.parts.playerFollow = follow;
}

// The props' managers. The item factory makes the level files' items under "ContainerItem".
void AddProps(SceneBuild& b) {
    b.parts.managers.bulletCellFactory = Add<BulletCellFactory>(b.managers, "BulletCellFactory");
    ItemFactory* items = Add<ItemFactory>(b.managers, "ItemFactory");
    items->SetContainer(b.scene.CreateObject("ContainerItem"));
    items->SetSources(ItemTemplates::ByKind());
    b.parts.managers.itemFactory = items;
    // The belt's cells hang in world space: their container never moves.
    b.parts.managers.bulletCellFactory->SetContainer(b.scene.CreateObject("ContainerBullets"));
}

// Time control: the scene's one TimeScaleControl, carrying the root global clock; time-scale
// groups, where a scene has them, are its children.
void AddTimeScaleControl(SceneBuild& b) {
    SceneObject* control = b.scene.CreateObject("TimeScaleControl");
    control->AddComponent<TimeScaleControl>();
    control->AddComponent<GlobalClock>()->SetKey(ClockKey::Root);
}

// The developer console: last under the canvas, so it draws over the screens.
void AddDebugConsole(SceneBuild& b) {
    b.parts.managers.debugConsole = BuildDebugConsole(
        *b.parts.canvas, *b.managers->CreateChild("DebugConsoleManager"), b.parts.screens.guiRoot);
}

// The sun: from the upper left behind the camera, for soft shading and shadows.
void AddSun(SceneBuild& b) {
    SceneObject* sun = b.scene.CreateObject("Sun");
    sun->SetEulerAngles({50, -30, 0});
    sun->AddComponent<engine::Light>()->intensity = 1.0f;
}

// Cameras: the main camera draws the world and the fade cover and carries the rig's brain; the UI
// camera draws the canvas above it; the virtual camera follows the player.
void AddCameras(SceneBuild& b) {
    CameraManager::Wiring& rig = b.parts.cameraRig;
    SceneObject* cameras = b.scene.CreateObject("Cameras");
    SceneObject* mainObject = cameras->CreateChild("MainCamera");
    rig.mainCamera = mainObject->AddComponent<engine::Camera>();
    rig.mainCamera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    rig.mainCamera->SetBackgroundColor(engine::Color::Black());
    rig.mainCamera->SetCullingMask(~(1u << kUILayer));
    rig.mainCamera->SetClipPlanes(0.1f, 500);
    mainObject->AddComponent<engine::CameraBrain>();
    auto* cover = mainObject->CreateChild("CoverFadeout")->AddComponent<engine::SpriteRenderer>();
    cover->fullView = true;
    cover->sortingOrder = 1000;  // over every other sprite of the main camera
    cover->color = engine::Color::Black();
    rig.coverFadeout = cover;
    SceneObject* uiObject = cameras->CreateChild("UICamera");
    uiObject->SetLayer(kUILayer);
    rig.uiCamera = uiObject->AddComponent<engine::Camera>();
    rig.uiCamera->SetDepth(2);  // above the main camera's 1 / -1
    rig.uiCamera->SetClearFlags(engine::CameraClearFlags::Depth);
    rig.uiCamera->SetCullingMask(1u << kUILayer);

    SceneObject* vcamObject = cameras->CreateChild("VirtualPlayerCamera");
    rig.virtualPlayerCamera = vcamObject->AddComponent<engine::VirtualCamera>();
    rig.virtualPlayerCamera->SetFollow(b.parts.playerFollow);
    auto* transposer = vcamObject->AddComponent<engine::Transposer>();
    transposer->SetFollowOffset({4.66f, 3, -3.9f});  // the home framing
    transposer->SetDamping({0.5f, 0.5f, 0.5f});
    vcamObject->SetLocalEulerAngles({35, -50, 0});
}

// The sky: a gradient over the whole view; its top and middle take the level's colour.
void AddSky(SceneBuild& b) {
    auto skyMaterial = std::make_shared<engine::Material>(engine::ShaderKind::Sky, "Sky");
    skyMaterial->SetColor("_BottomColor", {0.96f, 0.97f, 1.0f});
    auto* sky = b.scene.CreateObject("Sky")->AddComponent<engine::MeshRenderer>();
    sky->SetMesh(engine::MeshFactory::Quad(2, 2));
    sky->SetSharedMaterial(skyMaterial);
    sky->SetCastShadows(false);
    b.parts.cameraRig.skyRenderer = sky;
}

// The services outside the registry: the player tag and, with autoplay, the built-in player.
void AddServices(SceneBuild& b) {
    const Manager::Entries& e = b.parts.managers;
    b.parts.playerTags = Add<PlayerTagManager>(b.managers, "PlayerTagManager");
    if (b.options.autoplayPlays <= 0) return;
    auto* autoPlayer = Add<AutoPlayer>(b.managers, "AutoPlayer");
    autoPlayer->plays = b.options.autoplayPlays;
    autoPlayer->hintAt = [lm = e.level](float z) {
        Level* level = lm->Current();
        return level ? level->HintAt(z) : 0.0f;
    };
    autoPlayer->shotBetween = [lm = e.level](float fromZ, float toZ) {
        Level* level = lm->Current();
        return level && level->ShotBetween(fromZ, toZ);
    };
    autoPlayer->bodyZ = [player = e.player] {
        return player->Follow() ? player->Follow()->Position().z : 0.0f;
    };
    b.parts.autoPlayer = autoPlayer;
}

}  // namespace

std::filesystem::path SoundsFolder(const GameSceneOptions& options) {
    return !options.soundsDir.empty()
               ? std::filesystem::path(options.soundsDir)
               : (std::filesystem::path(options.levelsDir) / ".." / "sounds").lexically_normal();
}

GameSceneParts BuildGameScene(engine::Application& app, const GameSceneOptions& options) {
    // Static input subscribers never survive from an earlier run in this process.
    InputManager::ClearStaticEvents();
    LocalizationManager::ResetLanguageState();

    SceneBuild b{app, app.GetEngine().GetScene(), options, {}};
    AddRoot(b);
    AddModel(b);
    AddCanvas(b);
    AddManagers(b);
    AddModeStates(b);
    AddLevels(b);
    AddPlayer(b);
    AddProps(b);
    AddTimeScaleControl(b);
    AddDebugConsole(b);
    AddSun(b);
    if (options.cameras) {
        AddCameras(b);
        AddSky(b);
        b.parts.managers.camera->Wire(b.parts.cameraRig);
    }
    b.parts.registry->Set(b.parts.managers);
    AddServices(b);
    b.parts.root->SetRegistries(b.parts.model, b.parts.screens.view, b.parts.registry);
    return b.parts;
}

}  // namespace game
