// The settings panel of the home screen in the flow scene with the real screens: opened from the
// gear, its switches flip the stored user record, and it closes without starting a play.
#include "game/ui/HomeScreen.h"
#include "game/ui/SettingsPanel.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/JSONDataUser.h"
#include "game/ui/SoundManager.h"
#include "game/ui/SoundSource.h"
#include "tests/game/ui/ScreensFixture.h"
#include "tests/support/RenderedPlayFixture.h"
#include "tests/support/TestScene.h"

namespace {

using engine::PointerScriptEvent;
using game::GameMode;
using game::SettingsSwitch;

constexpr const char* kUserKey = "com.blobroad.game.user";

class SettingsPanelTest : public testsupport::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        OpenSound();
    }
    /// Mixes the run's sound (and drops it), so that sources play as on a device.
    void OpenSound() {
        std::string error;
        ASSERT_TRUE(app->Audio().OpenLoopback(&error)) << error;
        app->Audio().SetOutput([](const int16_t*, std::size_t) {});
    }
    /// Home entered and faded in (it takes presses 0.7 s after the show).
    void AtHome() {
        Modes().Change(GameMode::Home, 0);
        StepSeconds(0.8);
    }
    /// Ends this run and starts a new one on the same store: a relaunch.
    void Relaunch(engine::ApplicationOptions launch = {}) {
        app.reset();
        game::LocalizationManager::ResetLanguageState();
        NewRun(launch);
        OpenSound();
        Load([this](engine::Application& a) {
            s = game::BuildGameScene(a, options);
            s.managers.playerFactory->SetSource(
                {game::BodyTemplates::Make("BodyTest", {1, 1, 1, 1}, 0.5f)});
            AddToScene(a);
        });
        StepFrames(1);
    }

    game::SettingsPanel& Panel() { return *ui.settings; }
    engine::RectTransform& Part(engine::SceneObject* root, const char* name) {
        engine::SceneObject* o = root->FindDeep(name);
        EXPECT_NE(o, nullptr) << name;
        return *o->GetComponent<engine::RectTransform>();
    }
    engine::Vector2 Gear() { return ViewportOf(Part(ui.home->Container(), "ButtonSettings")); }
    engine::RectTransform& Row(SettingsSwitch which) {
        static const char* const names[] = {"Music", "Sound", "Haptics"};
        return Part(Panel().Container(), names[static_cast<int>(which)]);
    }
    void TapAt(engine::Vector2 p) { Tap(p.x, p.y); }
    /// The panel is on screen and takes presses.
    bool PanelShown() {
        return Panel().Container()->ActiveInHierarchy() && Panel().ContainerGroup()->blocksRaycasts;
    }
    std::string Label(SettingsSwitch which) {
        return Row(which).Owner().FindDeep("Label")->GetComponent<engine::Text>()->GetText();
    }
    /// What the switch shows: on is the knob at the right of a green pill, off the knob at the
    /// left of a grey one.
    bool ShowsOn(SettingsSwitch which) {
        engine::SceneObject& row = Row(which).Owner();
        const float knobX = Part(&row, "Knob").anchoredPosition.x;
        const engine::Color track = row.FindDeep("Track")->GetComponent<engine::Image>()->color;
        const bool green = track.g > track.r + 0.2f && track.g > track.b + 0.2f;
        if (knobX == game::SettingsPanel::kKnobOnX && green) return true;
        EXPECT_EQ(knobX, game::SettingsPanel::kKnobOffX) << "knob between the ends";
        EXPECT_FALSE(green) << "pill green with the knob off";
        return false;
    }
    game::JSONDataUser Stored() {
        std::string error;
        auto record = game::JSONDataUser::FromJson(Prefs().GetString(kUserKey), kUserKey, &error);
        EXPECT_TRUE(record) << error;
        return record.value_or(game::JSONDataUser{});
    }
    static bool Field(const game::JSONDataUser& user, SettingsSwitch which) {
        switch (which) {
            case SettingsSwitch::Music:
                return user.isToggleSoundMusic;
            case SettingsSwitch::Sound:
                return user.isToggleSoundSFX;
            case SettingsSwitch::Haptics:
                return user.isToggleHaptic;
        }
        return false;
    }
    /// A pooled source is playing the press sound.
    bool PressSoundPlays() {
        game::SoundManager& sound = s.root->Manager().Sound();
        const game::SoundClipData* press = sound.GetSoundClipData(game::SoundCategory::ButtonDown);
        if (!press) return false;
        for (const auto& source : sound.AudioSources) {
            engine::AudioSource* audio = source ? &source->Source() : nullptr;
            if (audio && audio->IsPlaying() && audio->Clip() == press->clip) return true;
        }
        return false;
    }
};

TEST_F(SettingsPanelTest, TheGearOpensThePanelAndNoPressOnItOrAroundItStartsAPlay) {
    AtHome();
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(PressSoundPlays());
    TapAt(Gear());
    EXPECT_TRUE(PressSoundPlays());
    StepSeconds(0.4);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(Current(), GameMode::Home);

    // A press on the card or on the title ribbon above it stays on the panel.
    engine::RectTransform& card = Part(Panel().Container(), "Card");
    const engine::Vector2 c = ViewportOf(card);
    const engine::Vector2 music = ViewportOf(Row(SettingsSwitch::Music));
    const engine::Vector2 ribbon = ViewportOf(Part(Panel().Container(), "Ribbon"));
    for (const engine::Vector2 at : {engine::Vector2{c.x, music.y + 0.075f},  // over the first row
                                     engine::Vector2{ribbon.x, ribbon.y + 0.035f}}) {  // its top
        TapAt(at);
        EXPECT_TRUE(PanelShown()) << at.x << " " << at.y;
        EXPECT_EQ(Current(), GameMode::Home);
    }

    // A press outside the card closes the panel; the next press plays.
    Tap(0.5f, 0.1f);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(Current(), GameMode::Home);
    Tap(0.5f, 0.1f);
    EXPECT_EQ(Current(), GameMode::Play);
    EXPECT_EQ(modeChanges, (std::vector<std::string>{"None>Home", "Home>Play"}));
}

TEST_F(SettingsPanelTest, TheCloseButtonClosesWithThePressSound) {
    AtHome();
    TapAt(Gear());
    StepSeconds(0.4);
    TapAt(ViewportOf(Part(Panel().Container(), "ButtonClose")));
    EXPECT_TRUE(PressSoundPlays());
    EXPECT_FALSE(PanelShown());
    StepSeconds(0.3);
    EXPECT_FALSE(Panel().Container()->ActiveSelf());
    EXPECT_EQ(Current(), GameMode::Home);
}

// Each switch flips its value in the stored record and shows it; a relaunch opens the panel on
// the stored values.
TEST_F(SettingsPanelTest, EachSwitchFlipsTheStoredRecordAndShowsItAfterARelaunch) {
    for (SettingsSwitch which :
         {SettingsSwitch::Music, SettingsSwitch::Sound, SettingsSwitch::Haptics}) {
        SCOPED_TRACE(static_cast<int>(which));
        AtHome();
        TapAt(Gear());
        StepSeconds(0.4);
        const bool before = Field(Stored(), which);
        EXPECT_EQ(ShowsOn(which), before);
        TapAt(ViewportOf(Part(&Row(which).Owner(), "Switch")));
        EXPECT_TRUE(PressSoundPlays());
        StepSeconds(0.3);
        const game::JSONDataUser stored = Stored();
        EXPECT_EQ(Field(stored, which), !before);
        EXPECT_EQ(ShowsOn(which), !before);
        for (SettingsSwitch other :
             {SettingsSwitch::Music, SettingsSwitch::Sound, SettingsSwitch::Haptics})
            if (other != which) {
                EXPECT_EQ(Field(stored, other), before) << static_cast<int>(other);
            }

        Relaunch();
        AtHome();
        TapAt(Gear());
        StepSeconds(0.4);
        EXPECT_EQ(ShowsOn(which), !before);
        // Back on for the next case.
        TapAt(ViewportOf(Row(which)));
        StepSeconds(0.3);
        EXPECT_EQ(Field(Stored(), which), before);
        EXPECT_EQ(ShowsOn(which), before);
        Relaunch();
    }
}

// On a phone with a motor each press on the Haptics switch is felt once: switching off with the
// press's own pulse, switching on with the pulse that follows it.
TEST_F(SettingsPanelTest, EachPressOnTheHapticsSwitchIsFeltOnce) {
    struct Motor final : engine::Haptics {
        int impacts = 0;
        bool IsSupported() const override { return true; }
        void Impact(engine::ImpactStyle) override { ++impacts; }
        void Notification(engine::NotificationType) override {}
        void Selection() override {}
    } motor;
    app->SetHaptics(&motor);
    AtHome();
    TapAt(Gear());
    StepSeconds(0.4);
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        motor.impacts = 0;
        TapAt(ViewportOf(Row(SettingsSwitch::Haptics)));
        EXPECT_EQ(Field(Stored(), SettingsSwitch::Haptics), on);
        EXPECT_EQ(motor.impacts, 1);
    }
    app->SetHaptics(nullptr);
}

TEST_F(SettingsPanelTest, TheBackKeyClosesThePanelAndThenDoesWhatItDidBefore) {
    AtHome();
    TapAt(Gear());
    StepSeconds(0.4);
    Inject(PointerScriptEvent::Kind::Back);
    StepFrames(1);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(Current(), GameMode::Home);
    // Closed: the home state takes the key and ignores it, and the gear still opens the panel.
    Inject(PointerScriptEvent::Kind::Back);
    StepFrames(1);
    EXPECT_EQ(Current(), GameMode::Home);
    EXPECT_EQ(s.managers.backKey->windowStack.size(), 1u);
    TapAt(Gear());
    EXPECT_TRUE(PanelShown());
}

TEST_F(SettingsPanelTest, LeavingHomeClosesThePanel) {
    AtHome();
    TapAt(Gear());
    StepSeconds(0.4);
    Modes().Change(GameMode::Play, 0);
    StepSeconds(0.3);
    EXPECT_FALSE(Panel().Container()->ActiveSelf());
    EXPECT_TRUE(s.managers.backKey->windowStack.empty() ||
                s.managers.backKey->windowStack.back() != &Panel());
}

TEST_F(SettingsPanelTest, ThePanelAndTheHomePromptAreLocalizedAndFitTheirBoxes) {
    const struct {
        engine::SystemLanguage language;
        const char *title, *music, *sound, *haptics;
    } cases[] = {
        {engine::SystemLanguage::English, "SETTINGS", "MUSIC", "SOUND", "HAPTICS"},
        {engine::SystemLanguage::Japanese, "設定", "音楽", "効果音", "振動"},
        {engine::SystemLanguage::German, "EINSTELLUNGEN", "MUSIK", "TON", "VIBRATION"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        engine::ApplicationOptions launch;
        launch.language = c.language;
        Relaunch(launch);
        AtHome();
        TapAt(Gear());
        auto* title = Part(Panel().Container(), "Title").Owner().GetComponent<engine::Text>();
        EXPECT_EQ(title->GetText(), c.title);
        // On one line inside the ribbon, clear of its rounded ends.
        const engine::RectTransform& ribbon = Part(Panel().Container(), "Ribbon");
        EXPECT_LE(title->PreferredSize().x, ribbon.sizeDelta.x - ribbon.sizeDelta.y * 0.5f);
        EXPECT_EQ(Label(SettingsSwitch::Music), c.music);
        EXPECT_EQ(Label(SettingsSwitch::Sound), c.sound);
        EXPECT_EQ(Label(SettingsSwitch::Haptics), c.haptics);
        // "TAP TO PLAY" in the language stays inside its pill.
        auto* prompt = ui.home->Container()->FindDeep("Prompt");
        const auto* text = prompt->FindDeep("Text")->GetComponent<engine::Text>();
        EXPECT_LE(text->PreferredSize().x, game::HomeScreen::kTapToPlayWidth);
    }
}

// The positions that pointer scripts tap, as the class comments and docs/screens.md give them, at
// the default 540 x 960 window: within 0.005 of the view (under 3 px).
TEST_F(SettingsPanelTest, TheControlsSitWhereTheDocumentedTapPositionsAre) {
    AtHome();
    TapAt(Gear());
    StepSeconds(0.4);  // the card at full size
    const struct {
        const char* name;
        engine::SceneObject* root;
        engine::Vector2 at;
    } cases[] = {
        {"ButtonSettings", ui.home->Container(), {0.893f, 0.911f}},
        {"Music", Panel().Container(), {0.740f, 0.5825f}},
        {"Sound", Panel().Container(), {0.740f, 0.485f}},
        {"Haptics", Panel().Container(), {0.740f, 0.3875f}},
        {"ButtonClose", Panel().Container(), {0.873f, 0.710f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::RectTransform& part = Part(c.root, c.name);
        engine::RectTransform* target =
            std::string(c.name).starts_with("Button") ? &part : &Part(&part.Owner(), "Switch");
        const engine::Vector2 at = ViewportOf(*target);
        EXPECT_NEAR(at.x, c.at.x, 0.005f);
        EXPECT_NEAR(at.y, c.at.y, 0.005f);
    }
}

}  // namespace

namespace {

// The whole game drawn offscreen: the panel's pills as a player sees them at the documented tap
// positions.
class SettingsPanelRenderTest : public testsupport::RenderedPlayFixture {
protected:
    void Tap(float x, float y) {
        app->Inject({0, PointerScriptEvent::Kind::Down, x, y});
        StepFrames(1);
        app->Inject({0, PointerScriptEvent::Kind::Up, x, y});
        StepFrames(1);
    }
    /// The pixel at viewport point (x, y), RGB 0..255.
    std::array<int, 3> PixelAt(float x, float y) {
        const std::vector<uint8_t> rgba = app->GetRenderer()->ReadPixels();
        const int w = app->GetRenderer()->Width(), h = app->GetRenderer()->Height();
        const int px = static_cast<int>(x * w), py = static_cast<int>((1 - y) * h);
        const std::size_t i = (static_cast<std::size_t>(py) * w + px) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    static bool Green(const std::array<int, 3>& c) { return c[1] > c[0] + 60 && c[1] > c[2] + 40; }
    // The off pill's grey, not the white knob nor the pale row.
    static bool Grey(const std::array<int, 3>& c) {
        return std::abs(c[0] - c[2]) < 40 && std::abs(c[1] - c[2]) < 30 && c[2] > 150 && c[0] < 215;
    }
};

TEST_F(SettingsPanelRenderTest, TheMusicPillTurnsFromGreenToGreyWhenTapped) {
    Load([](engine::Application& a) { game::BuildGameScene(a, testsupport::ShippedScene()); });
    StepSeconds(2.5);  // Home takes presses from 2.42 s
    Tap(0.8933f, 0.9115f);
    StepSeconds(0.5);
    // The pill left of the knob (on: knob at the right), 30 px left of the pill's centre.
    const float pillLeftX = 0.740f - 30.0f / 540;
    const std::array<int, 3> on = PixelAt(pillLeftX, 0.5825f);
    EXPECT_TRUE(Green(on)) << on[0] << "," << on[1] << "," << on[2];
    Tap(0.740f, 0.5825f);
    StepSeconds(0.5);
    // Off: the knob has moved left, and the pill's right end shows grey.
    const std::array<int, 3> off = PixelAt(0.740f + 30.0f / 540, 0.5825f);
    EXPECT_TRUE(Grey(off)) << off[0] << "," << off[1] << "," << off[2];
    EXPECT_FALSE(Root().Model().User().isToggleSoundMusic());
    EXPECT_EQ(Root().Model().Game().CurrentGameMode(), game::GameMode::Home);
}

}  // namespace
