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
#include "game/ui/SettingsPanel.h"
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
// `lipDrop`: how far the lip shows under the face, canvas units.
BuiltButton AddButton(SceneObject& parent, const char* holderName, const char* name, Vector2 anchor,
                      Vector2 position, Vector2 size, const Color& color, float fontSize,
                      float lipDrop = 10) {
    const float radius = size.y * 0.5f;
    RectTransform* holder = Rect(parent, holderName, anchor, position, size);
    AddImage(Rect(holder->Owner(), "Lip", {0.5f, 0.5f}, {0, -lipDrop}, size), Darker(color, 0.7f),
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

// A round white button with a blue lip and a blue gear (six teeth around a disc with a white hole),
// in the top-right corner level with the level label. Pressed, it shrinks and the gear darkens.
engine::Button* AddSettingsButton(SceneObject& parent) {
    constexpr Vector2 size{96, 96};
    RectTransform* holder = Rect(parent, "Settings", {1, 1}, {-80, -118}, size);
    AddImage(Rect(holder->Owner(), "Lip", {0.5f, 0.5f}, {0, -7}, size), kBlue, 48);
    RectTransform* face = Fill(holder->Owner(), "ButtonSettings");
    auto* image = face->Owner().AddComponent<Image>();
    image->color = kWhite;
    image->cornerRadius = 48;
    auto* button = face->Owner().AddComponent<engine::Button>();
    button->targetGraphic = image;

    RectTransform* gear = Rect(face->Owner(), "Gear", {0.5f, 0.5f}, {0, 0}, {66, 66});
    for (int i = 0; i < 3; ++i) {
        RectTransform* teeth = Rect(gear->Owner(), ("Teeth" + std::to_string(i)).c_str(),
                                    {0.5f, 0.5f}, {0, 0}, {66, 17});
        teeth->Owner().SetLocalEulerAngles({0, 0, 30.0f + 60.0f * i});
        AddImage(teeth, kBlue, 4);
    }
    AddImage(Rect(gear->Owner(), "Body", {0.5f, 0.5f}, {0, 0}, {50, 50}), kBlue, 25);
    Image* hole = AddImage(Rect(gear->Owner(), "Hole", {0.5f, 0.5f}, {0, 0}, {20, 20}), kWhite, 10);

    auto* handler = face->Owner().AddComponent<ButtonHandler>();
    handler->target = face;
    handler->pressedSize = {0.9f, 0.9f};
    handler->nomalBgColor = handler->pressedBgColor = kWhite;
    handler->nomalContentColor = kBlue;
    handler->pressedContentColor = kBlueDeep;
    handler->ignoreMaskableGraphic = {hole};
    return button;
}

// One switch row of the settings card: a pale rounded row (the button: it darkens and shrinks a
// little while pressed) with the label on the left and a pill with a lip and a white knob on the
// right. The panel colours the pill and places the knob.
SettingsPanel::SwitchParts AddSwitchRow(SceneObject& card, const char* name, float y) {
    constexpr Color kRow = Color::Rgb8(236, 241, 252);
    RectTransform* row = Rect(card, name, {0.5f, 0.5f}, {0, y}, {520, 108});
    auto* image = row->Owner().AddComponent<Image>();
    image->color = kRow;
    image->cornerRadius = 30;
    SettingsPanel::SwitchParts parts;
    parts.button = row->Owner().AddComponent<engine::Button>();
    parts.button->targetGraphic = image;
    auto* handler = row->Owner().AddComponent<ButtonHandler>();
    handler->pressedSize = {0.97f, 0.97f};
    handler->nomalBgColor = kRow;
    handler->pressedBgColor = Darker(kRow, 0.92f);

    parts.label =
        AddText(Rect(row->Owner(), "Label", {0, 0.5f}, {190, 0}, {320, 80}), "", 40, kBlueDeep);
    parts.label->horizontal = engine::HorizontalAlign::Left;
    RectTransform* pill = Rect(row->Owner(), "Switch", {0.5f, 0.5f}, {180, 0}, {120, 64});
    parts.lip = AddImage(Rect(pill->Owner(), "Lip", {0.5f, 0.5f}, {0, -5}, {120, 64}), kWhite, 32);
    parts.track = AddImage(Fill(pill->Owner(), "Track"), kWhite, 32);
    parts.knob = Rect(pill->Owner(), "Knob", {0.5f, 0.5f}, {SettingsPanel::kKnobOffX, 0}, {52, 52});
    AddImage(parts.knob, kWhite, 26);
    return parts;
}

// The settings panel over every screen: a dim, then a white card with a lip, a blue title ribbon
// across its top edge, the three switch rows, and a round red close button with a white cross on
// the card's top-right corner.
SettingsPanel* BuildSettings(SceneObject& viewContainer) {
    SceneObject* c = nullptr;
    auto* screen = AddScreen<SettingsPanel>(viewContainer, "SettingsPanel", c);
    SettingsPanel::Parts parts;
    Image* dim = AddImage(Fill(*c, "Dim"), {0, 0, 0, 0.45f});
    dim->raycastTarget = true;
    parts.dim = &dim->Owner();

    // The card's top at 300 over the view's centre, its bottom at 270 under it.
    constexpr Vector2 kCard{600, 570};
    RectTransform* card = Rect(*c, "Card", {0.5f, 0.5f}, {0, 15}, kCard);
    parts.card = &card->Owner();
    AddImage(Rect(card->Owner(), "Lip", {0.5f, 0.5f}, {0, -14}, kCard), Color::Rgb8(170, 186, 222),
             48);
    AddImage(Fill(card->Owner(), "Face"), kWhite, 48)->raycastTarget = true;
    parts.textTitle = AddRibbon(card->Owner(), "Ribbon", {0.5f, 1}, {0, 0}, {420, 100}, kBlue, 50);
    // The ribbon stands out above the card; a press on it is a press on the card, not outside.
    card->Owner().FindDeep("Ribbon")->FindDeep("Face")->GetComponent<Image>()->raycastTarget = true;
    parts.switches[0] = AddSwitchRow(card->Owner(), "Music", 95);
    parts.switches[1] = AddSwitchRow(card->Owner(), "Sound", -35);
    parts.switches[2] = AddSwitchRow(card->Owner(), "Haptics", -165);

    BuiltButton close =
        AddButton(card->Owner(), "Close", "ButtonClose", {1, 1}, {-20, -20}, {84, 84}, kRed, 10, 7);
    for (float angle : {45.0f, -45.0f}) {
        RectTransform* bar = Rect(close.button->Owner(), angle > 0 ? "Cross1" : "Cross2",
                                  {0.5f, 0.5f}, {0, 0}, {44, 11});
        bar->Owner().SetLocalEulerAngles({0, 0, angle});
        AddImage(bar, kWhite, 5.5f);
    }
    parts.buttonClose = close.button;
    screen->SetParts(parts);
    screen->EnableLocalization = true;
    return screen;
}

// "TAP TO PLAY" on a soft pill near the bottom, and over it a drag hint of white figures: a
// vertical track with a knob that glides up and down between two chevrons; the settings button
// in the top-right corner. The rest of the screen takes the press.
// Returns the parts for the caller to complete with the settings panel and set.
HomeScreen::Parts BuildHome(SceneObject& viewContainer, engine::TweenEngine& tweens,
                            HomeScreen*& screen) {
    SceneObject* c = nullptr;
    screen = AddScreen<HomeScreen>(viewContainer, "HomeScreen", c);
    Image* hitArea = AddImage(Fill(*c, "HitArea"), Color::Clear());
    hitArea->raycastTarget = true;

    RectTransform* prompt = Rect(*c, "Prompt", {0.5f, 0.2f}, {0, 0}, {480, 96});
    AddImage(prompt, {0, 0, 0, 0.28f}, 48);
    Text* tap = AddText(Fill(prompt->Owner(), "Text"), "", HomeScreen::kTapToPlaySize);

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

    parts.buttonSettings = AddSettingsButton(*c);
    screen->EnableLocalization = true;
    return parts;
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
    // the results' dimming, the settings panel over everything.
    SceneObject& screens = *out.viewContainer;
    out.title = BuildTitle(screens);
    HomeScreen::Parts home = BuildHome(screens, canvas.GetScene().GetEngine().Tweens(), out.home);
    SceneObject* scoreContainer = nullptr;
    out.score = AddScreen<ScoreScreen>(screens, "ScoreScreen", scoreContainer);
    out.success = BuildSuccess(screens, canvas.Layer());
    out.fail = BuildFail(screens);
    out.damage = BuildDamage(screens);
    out.levelProgress = BuildLevelProgress(screens);
    out.settings = BuildSettings(screens);
    home.settings = out.settings;
    out.home->SetParts(home);
    out.view->SetScreens(out.home, out.fail, out.success, out.score, out.levelProgress, out.damage);
    return out;
}

}  // namespace game
