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
#include "game/scene/DebugConsoleScene.h"
#include "game/scene/ScreensScene.h"
#include "game/services/AutoPlayer.h"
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
#include "game/ui/ScorePopup.h"
#include "game/ui/ScoreScreen.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/SoundManager.h"
#include "game/ui/SuccessScreen.h"
#include "game/ui/TitleScreen.h"

namespace game {
namespace {

using engine::SceneObject;

constexpr int kUILayer = 5;  // what the UI camera draws

template <class T>
T* Add(SceneObject* parent, const char* name) {
    return parent->CreateChild(name)->AddComponent<T>();
}

// The pooled templates the game asks for by name. Their content (labels, effects) arrives with the
// features that draw them; the pool only needs their names.
std::vector<ObjectPoolTemplate> PoolTemplates() {
    std::vector<ObjectPoolTemplate> out;
    for (const char* name : {"EffectGetScore", "EffectSparkle", "MatchOff"})
        out.push_back({name, engine::Prefab{name, nullptr}, 0});
    out.push_back({"ScorePopup", ScorePopupPrefab(), 6});
    return out;
}

template <class State>
State* AddState(SceneObject* modes, const char* name, GameMode mode) {
    State* state = Add<State>(modes, name);
    state->mode = mode;
    return state;
}

}  // namespace

void BuildGameScene(engine::Application& app, const GameSceneOptions& options) {
    engine::Scene& scene = app.GetEngine().GetScene();

    // Static input subscribers never survive from an earlier run in this process.
    InputManager::ClearStaticEvents();
    LocalizationManager::ResetLanguageState();

    SceneObject* appObject = scene.CreateObject("App");
    auto* root = appObject->AddComponent<BaseApplication>();
    root->SetPlatform(&app);

    // Data registry.
    SceneObject* modelObject = scene.CreateObject("Model");
    auto* model = modelObject->AddComponent<Model>();
    model->SetUser(Add<User>(modelObject, "User"));
    model->SetGame(Add<Game>(modelObject, "Game"));
    auto* assets = Add<Assets>(modelObject, "Assets");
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

    // The UI canvas on the UI camera's layer, scaled from the phones' reference layout (the layout
    // manager picks the reference per screen shape), its event system fed by the pointer and the
    // keyboard, and the screens under it.
    SceneObject* canvasObject = scene.CreateObject("Canvas");
    canvasObject->SetLayer(kUILayer);
    canvasObject->AddComponent<engine::RectTransform>();
    canvasObject->AddComponent<engine::Canvas>();
    auto* canvasScaler = canvasObject->AddComponent<engine::CanvasScaler>();
    canvasScaler->SetReferenceResolution({750, 1334});
    auto* uiEvents = canvasObject->AddComponent<engine::UIEventSystem>();
    uiEvents->SetPointerInput(&app.Pointer());
    uiEvents->SetKeyboard(&app.Keyboard());
    const ScreensScene ui = BuildScreens(*canvasObject);
    View* view = ui.view;
    SceneObject* container = ui.viewContainer;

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
    e.layout->SetCanvasScaler(canvasScaler);
    e.layout->SetEventSystem(uiEvents);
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

    // Levels "Level1".."LevelN" from the level files; each play builds its background under the
    // level manager's container.
    SceneObject* levels = managers->CreateChild("LevelFactory");
    e.levelFactory = levels->AddComponent<LevelFactory>();
    std::vector<std::string> levelErrors;
    e.levelFactory->SetLevels(LevelLoader::BuildLevels(*levels, options.levelsDir, &levelErrors));
    for (const auto& message : levelErrors)
        engine::LogError("{}", message);
    e.level = Add<LevelManager>(managers, "LevelManager");
    e.level->SetBackground(scene.CreateObject("ContainerBackground"));
    e.playerFactory = Add<PlayerFactory>(managers, "PlayerFactory");
    e.player = Add<Player>(managers, "Player");
    e.playerControl = Add<PlayerControlManager>(managers, "PlayerControlManager");
    e.level->SetSolverSource([pc = e.playerControl] { return pc->Solver(); });
    e.bulletCellFactory = Add<BulletCellFactory>(managers, "BulletCellFactory");
    // Last under the canvas, so the console draws over the screens.
    e.debugConsole =
        BuildDebugConsole(*canvasObject, *managers->CreateChild("DebugConsoleManager"), ui.guiRoot);
    // The sun: from the upper left behind the camera, for soft shading and shadows.
    SceneObject* sun = scene.CreateObject("Sun");
    sun->SetEulerAngles({50, -30, 0});
    sun->AddComponent<engine::Light>()->intensity = 1.0f;

    // The player's soft body lives under its solver; the factory builds it for each play from a
    // random template, 3.5 above the root. The follow point above the body is the camera target
    // and carries the trigger sensor.
    SceneObject* solverObject = scene.CreateObject("PlayerSolver");
    auto* solver = solverObject->AddComponent<engine::SoftBodySolver>();
    SceneObject* playerRoot = solverObject->CreateChild("PlayerRoot");
    playerRoot->SetPosition({0, 0.6f - 3.5f, 1.5f});
    SceneObject* follow = scene.CreateObject("PlayerFollow");
    e.playerFactory->SetContainer(playerRoot);
    e.playerFactory->SetRoot(playerRoot);
    e.playerFactory->SetFollow(follow);
    e.playerFactory->SetSource(BodyTemplates::All());
    e.player->SetCollisionLowMaterial({0.2f, 0, 0});
    e.player->SetCollisionHighMaterial({0.6f, 0, 0.1f});
    e.playerControl->SetSolver(solver);

    // Cameras: the main camera draws the world and the fade cover and carries the rig's brain;
    // the UI camera draws the canvas above it.
    SceneObject* cameras = scene.CreateObject("Cameras");
    SceneObject* mainObject = cameras->CreateChild("MainCamera");
    auto* mainCamera = mainObject->AddComponent<engine::Camera>();
    mainCamera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    mainCamera->SetBackgroundColor(engine::Color::Black());
    mainCamera->SetCullingMask(~(1u << kUILayer));
    mainCamera->SetClipPlanes(0.1f, 500);
    mainObject->AddComponent<engine::CameraBrain>();
    auto* cover = mainObject->CreateChild("CoverFadeout")->AddComponent<engine::SpriteRenderer>();
    cover->fullView = true;
    cover->sortingOrder = 1000;  // over every other sprite of the main camera
    cover->color = engine::Color::Black();
    SceneObject* uiObject = cameras->CreateChild("UICamera");
    uiObject->SetLayer(kUILayer);
    auto* uiCamera = uiObject->AddComponent<engine::Camera>();
    uiCamera->SetDepth(2);  // above the main camera's 1 / -1
    uiCamera->SetClearFlags(engine::CameraClearFlags::Depth);
    uiCamera->SetCullingMask(1u << kUILayer);

    SceneObject* vcamObject = cameras->CreateChild("VirtualPlayerCamera");
    auto* vcam = vcamObject->AddComponent<engine::VirtualCamera>();
    vcam->SetFollow(follow);
    auto* transposer = vcamObject->AddComponent<engine::Transposer>();
    transposer->SetFollowOffset({4.66f, 3, -3.9f});  // the home framing
    transposer->SetDamping({0.5f, 0.5f, 0.5f});
    vcamObject->SetLocalEulerAngles({35, -50, 0});

    // The sky: a gradient over the whole view; its top and middle take the level's colour.
    auto skyMaterial = std::make_shared<engine::Material>(engine::ShaderKind::Sky, "Sky");
    skyMaterial->SetColor("_BottomColor", {0.96f, 0.97f, 1.0f});
    auto* sky = scene.CreateObject("Sky")->AddComponent<engine::MeshRenderer>();
    sky->SetMesh(engine::MeshFactory::Quad(2, 2));
    sky->SetSharedMaterial(skyMaterial);
    sky->SetCastShadows(false);
    e.camera->Wire({mainCamera, uiCamera, vcam, cover, sky, {}});

    registry->Set(e);

    Add<PlayerTagManager>(managers, "PlayerTagManager");
    if (options.autoplayPlays > 0) {
        auto* autoPlayer = Add<AutoPlayer>(managers, "AutoPlayer");
        autoPlayer->plays = options.autoplayPlays;
        autoPlayer->hintAt = [lm = e.level](float z) {
            Level* level = lm->Current();
            return level ? level->HintAt(z) : 0.0f;
        };
        autoPlayer->bodyZ = [player = e.player] {
            return player->Follow() ? player->Follow()->Position().z : 0.0f;
        };
    }

    root->SetRegistries(model, view, registry);
}

}  // namespace game
