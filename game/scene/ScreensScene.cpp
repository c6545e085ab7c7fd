// Index: building blocks (objects, images, texts, buttons) -- one builder per screen --
// BuildScreens.
#include "game/scene/ScreensScene.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/app/View.h"
#include "game/ui/ButtonHandler.h"
#include "game/ui/DamageScreen.h"
#include "game/ui/FailScreen.h"
#include "game/ui/HomeScreen.h"
#include "game/ui/LevelProgressScreen.h"
#include "game/ui/ScoreScreen.h"
#include "game/ui/SuccessScreen.h"
#include "game/ui/TitleScreen.h"

namespace game {
namespace {

using engine::Color;
using engine::Image;
using engine::RectTransform;
using engine::SceneObject;
using engine::Text;
using engine::Vector2;

// The game's palette.
constexpr Color kBlue = Color::Rgb8(81, 132, 248);
constexpr Color kBlueDeep = Color::Rgb8(50, 94, 206);
constexpr Color kBlueLight = Color::Rgb8(128, 168, 255);
constexpr Color kGreen = Color::Rgb8(72, 199, 116);
constexpr Color kOrange = Color::Rgb8(255, 138, 61);
constexpr Color kGold = Color::Rgb8(255, 193, 46);
constexpr Color kRed = Color::Rgb8(236, 82, 82);
constexpr Color kWhite = Color::White();

Color Darker(const Color& c, float f = 0.78f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// --- building blocks ----------------------------------------------------------------------------

// A child with a RectTransform anchored at `anchor` (fractions of the parent), its centre at
// `position` from there, `size` canvas units.
RectTransform* Rect(SceneObject& parent, const char* name, Vector2 anchor, Vector2 position,
                    Vector2 size) {
    auto* rect = parent.CreateChild(name)->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = anchor;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return rect;
}

// A child that fills its parent, less `inset` on every side.
RectTransform* Fill(SceneObject& parent, const char* name, float inset = 0) {
    auto* rect = parent.CreateChild(name)->AddComponent<RectTransform>();
    rect->Stretch();
    rect->sizeDelta = {-2 * inset, -2 * inset};
    return rect;
}

// A decorative image (no hits) with rounded corners of `radius`.
Image* AddImage(RectTransform* rect, const Color& color, float radius = 0) {
    auto* image = rect->Owner().AddComponent<Image>();
    image->color = color;
    image->cornerRadius = radius;
    image->raycastTarget = false;
    return image;
}

Text* AddText(RectTransform* rect, const std::string& text, float fontSize,
              const Color& color = kWhite) {
    auto* label = rect->Owner().AddComponent<Text>();
    label->SetText(text);
    label->fontSize = fontSize;
    label->color = color;
    label->wrap = false;
    return label;
}

// The screen's object (filling the view container) and its container with a canvas group.
template <class Screen>
Screen* AddScreen(SceneObject& viewContainer, const char* name, SceneObject*& container) {
    RectTransform* rect = Fill(viewContainer, name);
    auto* screen = rect->Owner().AddComponent<Screen>();
    RectTransform* content = Fill(rect->Owner(), "Container");
    content->Owner().AddComponent<engine::CanvasGroup>();
    container = &content->Owner();
    screen->SetContainer(container);
    return screen;
}

struct BuiltButton {
    engine::Button* button = nullptr;
    Text* label = nullptr;
};

// A rounded button with a darker lip under it and press feedback: it shrinks to 0.92 and darkens
// while pressed. The lip stays put, so the pressed face seems to sink into it.
// `name` is the button's own object, under a holder named `holderName`.
BuiltButton AddButton(SceneObject& parent, const char* holderName, const char* name, Vector2 anchor,
                      Vector2 position, Vector2 size, const Color& color, float fontSize) {
    const float radius = size.y * 0.5f;
    RectTransform* holder = Rect(parent, holderName, anchor, position, size);
    AddImage(Rect(holder->Owner(), "Lip", {0.5f, 0.5f}, {0, -10}, size), Darker(color, 0.7f),
             radius);
    RectTransform* face = Fill(holder->Owner(), name);
    auto* image = face->Owner().AddComponent<Image>();
    image->color = color;
    image->cornerRadius = radius;
    auto* button = face->Owner().AddComponent<engine::Button>();
    button->targetGraphic = image;
    auto* handler = face->Owner().AddComponent<ButtonHandler>();
    handler->target = face;
    handler->pressedSize = {0.92f, 0.92f};
    handler->nomalBgColor = color;
    handler->pressedBgColor = Darker(color);
    handler->pressedContentColor = Color::Rgb8(232, 236, 245);
    Text* label = AddText(Fill(face->Owner(), "Label"), "", fontSize);
    return {button, label};
}

// A rounded ribbon with a lip, carrying a title text.
Text* AddRibbon(SceneObject& parent, const char* name, Vector2 anchor, Vector2 position,
                Vector2 size, const Color& color, float fontSize) {
    RectTransform* holder = Rect(parent, name, anchor, position, size);
    AddImage(Rect(holder->Owner(), "Lip", {0.5f, 0.5f}, {0, -11}, size), Darker(color, 0.72f),
             size.y * 0.5f);
    AddImage(Fill(holder->Owner(), "Face"), color, size.y * 0.5f);
    return AddText(Fill(holder->Owner(), "Title"), "", fontSize);
}

// A dimming layer over the whole screen.
void AddDim(SceneObject& container, float alpha) {
    AddImage(Fill(container, "Dim"), {0, 0, 0, alpha});
}

// --- screens ------------------------------------------------------------------------------------

// The logo (the name on a white blob with a deep-blue shadow and two bubbles) over the game's
// blue, the loading bar in a rounded track, the version at the bottom.
TitleScreen* BuildTitle(SceneObject& viewContainer) {
    SceneObject* c = nullptr;
    auto* screen = AddScreen<TitleScreen>(viewContainer, "TitleScreen", c);
    AddImage(Fill(*c, "Background"), kBlue);

    RectTransform* logo = Rect(*c, "Logo", {0.5f, 0.6f}, {0, 0}, {600, 270});
    logo->Owner().SetLocalEulerAngles({0, 0, 4});
    AddImage(Rect(logo->Owner(), "Shadow", {0.5f, 0.5f}, {0, -18}, {600, 270}), kBlueDeep, 135);
    Image* blob = AddImage(Fill(logo->Owner(), "Blob"), kWhite, 135);
    AddImage(Rect(logo->Owner(), "BubbleBig", {0, 1}, {-14, 22}, {84, 84}), kWhite, 42);
    AddImage(Rect(logo->Owner(), "BubbleSmall", {1, 0}, {20, -28}, {48, 48}), kWhite, 24);
    AddText(Fill(blob->Owner(), "Name"), "Blob Road", 104, kBlue);

    RectTransform* track = Rect(*c, "LoadingTrack", {0.5f, 0.2f}, {0, 0}, {440, 30});
    AddImage(track, Color::Rgb8(255, 255, 255, 0.3f), 15);
    Image* bar = AddImage(Fill(track->Owner(), "LoadingBar", 5), kWhite, 10);
    bar->fillMethod = engine::ImageFill::Horizontal;

    Text* version = AddText(Rect(*c, "Version", {0.5f, 0.06f}, {0, 0}, {420, 44}), "", 26,
                            Color::Rgb8(255, 255, 255, 0.8f));
    screen->SetParts({blob, bar, version});
    return screen;
}

// "TAP TO PLAY" on a soft pill near the bottom, and over it a drag hint of white figures: a
// vertical track with a knob that glides up and down between two chevrons. The whole screen
// takes the press.
HomeScreen* BuildHome(SceneObject& viewContainer, engine::TweenEngine& tweens) {
    SceneObject* c = nullptr;
    auto* screen = AddScreen<HomeScreen>(viewContainer, "HomeScreen", c);
    Image* hitArea = AddImage(Fill(*c, "HitArea"), Color::Clear());
    hitArea->raycastTarget = true;

    RectTransform* prompt = Rect(*c, "Prompt", {0.5f, 0.2f}, {0, 0}, {480, 96});
    AddImage(prompt, {0, 0, 0, 0.28f}, 48);
    Text* tap = AddText(Fill(prompt->Owner(), "Text"), "", 50);

    HomeScreen::Parts parts;
    parts.textTapToPlay = tap;
    RectTransform* hint = Rect(*c, "DragHint", {0.5f, 0.36f}, {0, 0}, {140, 250});
    parts.shapeRenderers.push_back(
        AddImage(Rect(hint->Owner(), "Track", {0.5f, 0.5f}, {0, 0}, {12, 150}), kWhite, 6));
    RectTransform* knob = Rect(hint->Owner(), "Knob", {0.5f, 0.5f}, {0, -48}, {52, 52});
    parts.shapeRenderers.push_back(AddImage(knob, kWhite, 26));
    const struct {
        const char* name;
        float x, y, angle;
    } chevrons[] = {{"UpLeft", -15, 114, 40},
                    {"UpRight", 15, 114, -40},
                    {"DownLeft", -15, -114, -40},
                    {"DownRight", 15, -114, 40}};
    for (const auto& ch : chevrons) {
        RectTransform* bar = Rect(hint->Owner(), ch.name, {0.5f, 0.5f}, {ch.x, ch.y}, {44, 11});
        bar->Owner().SetLocalEulerAngles({0, 0, ch.angle});
        parts.shapeRenderers.push_back(AddImage(bar, kWhite, 5.5f));
    }
    engine::ui_tween::AnchorPosY(tweens, knob, 48, 0.9f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);

    screen->SetParts(parts);
    screen->EnableLocalization = true;
    return screen;
}

// The level label at the top: the number in the mode's colour on a white pill that sits on a lip
// of the same colour.
LevelProgressScreen* BuildLevelProgress(SceneObject& viewContainer) {
    SceneObject* c = nullptr;
    auto* screen = AddScreen<LevelProgressScreen>(viewContainer, "LevelProgressScreen", c);
    RectTransform* level = Rect(*c, "Level", {0.5f, 1}, {0, -118}, {560, 84});
    Image* outline =
        AddImage(Rect(level->Owner(), "Outline", {0.5f, 0.5f}, {0, -7}, {260, 76}), kBlue, 38);
    Image* pill =
        AddImage(Rect(level->Owner(), "Pill", {0.5f, 0.5f}, {0, 0}, {260, 76}), kWhite, 38);
    RectTransform* textHolder = Rect(level->Owner(), "Label", {0.5f, 0.5f}, {0, 0}, {560, 76});
    Text* text =
        AddText(Rect(textHolder->Owner(), "Text", {0.5f, 0.5f}, {0, 0}, {560, 76}), "", 42, kBlue);
    screen->SetParts({pill, outline, text});
    return screen;
}

// A burst of confetti in four colours, falling from above the view of the camera that draws the
// canvas's layer.
engine::ParticleSystem* BuildConfetti(SceneObject& screenObject, int layer) {
    SceneObject* root = screenObject.CreateChild("EffectConfetti");
    root->SetLayer(layer);
    root->SetLocalPosition({0, 6.5f, 10});
    root->SetLocalEulerAngles({90, 0, 0});  // emits along its +z: downwards
    const Color colours[] = {kRed, kGold, kGreen, kBlueLight};
    engine::ParticleSystem* first = nullptr;
    for (int i = 0; i < 4; ++i) {
        SceneObject* o = i == 0 ? root : root->CreateChild("Confetti" + std::to_string(i));
        o->SetLayer(layer);
        auto* p = o->AddComponent<engine::ParticleSystem>();
        engine::ParticleSettings& s = p->settings;
        s.playOnAwake = false;
        s.looping = true;
        s.duration = 2;
        s.rateOverTime = 14;
        s.bursts = {{0, 12}};
        s.startLifetime = 3.5f;
        s.startSpeed = 2;
        s.startSize = 0.22f;
        s.startColor = colours[i];
        s.endColor = {1, 1, 1, 0.6f};
        s.endSizeMultiplier = 0.7f;
        s.gravityModifier = 0.12f;
        s.shape = engine::ParticleShape::Box;
        s.shapeBoxSize = {11, 1, 0.2f};
        s.maxParticles = 120;
        if (!first) first = p;
    }
    return first;
}

// A gold ribbon title, the score counted up under its caption, CONTINUE in green, confetti.
SuccessScreen* BuildSuccess(SceneObject& viewContainer, int layer) {
    SceneObject* c = nullptr;
    auto* screen = AddScreen<SuccessScreen>(viewContainer, "SuccessScreen", c);
    AddDim(*c, 0.22f);
    SuccessScreen::Parts parts;
    parts.textTitle = AddRibbon(*c, "Ribbon", {0.5f, 0.74f}, {0, 0}, {560, 124}, kGold, 66);
    parts.textScoreCaption = AddText(Rect(*c, "ScoreCaption", {0.5f, 0.63f}, {0, 0}, {560, 56}), "",
                                     38, Color::Rgb8(255, 255, 255, 0.9f));
    parts.textScore = AddText(Rect(*c, "Score", {0.5f, 0.555f}, {0, 0}, {620, 124}), "0", 104);
    BuiltButton cont =
        AddButton(*c, "Continue", "ButtonContinue", {0.5f, 0.2f}, {0, 0}, {400, 118}, kGreen, 48);
    parts.buttonContinue = cont.button;
    parts.textContinue = cont.label;
    parts.effectConfetti = BuildConfetti(screen->Owner(), layer);
    screen->SetParts(parts);
    screen->EnableLocalization = true;
    return screen;
}

// A red ribbon title and RETRY in orange over a darker dim.
FailScreen* BuildFail(SceneObject& viewContainer) {
    SceneObject* c = nullptr;
    auto* screen = AddScreen<FailScreen>(viewContainer, "FailScreen", c);
    AddDim(*c, 0.35f);
    FailScreen::Parts parts;
    parts.textTitle = AddRibbon(*c, "Ribbon", {0.5f, 0.68f}, {0, 0}, {520, 124}, kRed, 70);
    BuiltButton retry =
        AddButton(*c, "Retry", "ButtonRetry", {0.5f, 0.22f}, {0, 0}, {400, 118}, kOrange, 48);
    parts.buttonRetry = retry.button;
    parts.textRetry = retry.label;
    screen->SetParts(parts);
    screen->EnableLocalization = true;
    return screen;
}

DamageScreen* BuildDamage(SceneObject& viewContainer) {
    SceneObject* c = nullptr;
    auto* screen = AddScreen<DamageScreen>(viewContainer, "DamageScreen", c);
    AddImage(Fill(*c, "Flash"), Color::Rgb8(255, 40, 40, 0.35f));
    return screen;
}

}  // namespace

ScreensScene BuildScreens(SceneObject& canvas) {
    ScreensScene out;
    RectTransform* gui = Fill(canvas, "View");
    out.guiRoot = &gui->Owner();
    out.view = out.guiRoot->AddComponent<View>();
    out.viewContainer = &Fill(*out.guiRoot, "ViewContainer")->Owner();

    // Child order is draw order: the result screens over the score labels, the level label over
    // the results' dimming.
    SceneObject& screens = *out.viewContainer;
    out.title = BuildTitle(screens);
    out.home = BuildHome(screens, canvas.GetScene().GetEngine().Tweens());
    SceneObject* scoreContainer = nullptr;
    out.score = AddScreen<ScoreScreen>(screens, "ScoreScreen", scoreContainer);
    out.success = BuildSuccess(screens, canvas.Layer());
    out.fail = BuildFail(screens);
    out.damage = BuildDamage(screens);
    out.levelProgress = BuildLevelProgress(screens);
    out.view->SetScreens(out.home, out.fail, out.success, out.score, out.levelProgress, out.damage);
    return out;
}

}  // namespace game
