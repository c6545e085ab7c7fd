/*
 * Checks how the game settles on a language from the device, the supported names and the stored
 * user record, and how texts are then looked up. The scene tests call Launch to build a run and
 * step one frame; those about settling the language then call Reload, which loads the record again
 * with counters attached. The settled language is static, shared by all instances and surviving a
 * run, so the fixture resets it around each test and before each new load. One further test reads
 * the shipped document directly, without a scene.
 */
#include "game/services/LocalizationManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"
#include "game/data/Assets.h"
#include "game/data/JSONDataLocalization.h"
#include "game/data/User.h"
#include "game/data/UserManager.h"
#include "tests/game/data/UserTestScene.h"
#include "tests/support/GameFixture.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::SystemLanguage;
using game::JSONDataLocalization;
using game::LocalizationDataGroup;
using game::LocalizationManager;

std::string ShippedPath() {
    return std::string(BLOBROAD_SOURCE_DIR) + "/content/localization.json";
}

// Leaves every text group empty, which is enough for choosing a language but not for GetText. The
// name matters: the bogus-name test looks for it in the error log.
JSONDataLocalization WithSupport(std::vector<std::string> names) {
    JSONDataLocalization doc;
    doc.name = "test-texts";
    doc.supportLanguage = std::move(names);
    return doc;
}

class LocalizationManagerTest : public testsupport::GameFixture {
protected:
    testsupport::UserTestScene scene;
    // Points at the manager added last, so after a launch with two it is the second one.
    LocalizationManager* localization = nullptr;
    int changes = 0;
    int writes = 0;

    void SetUp() override {
        LocalizationManager::ResetLanguageState();
        GameFixture::SetUp();
    }
    void TearDown() override {
        GameFixture::TearDown();
        LocalizationManager::ResetLanguageState();  // the state is per process: leave none behind
    }

    // A run on a device in `device` whose scene carries `doc` and `managers` localization
    // managers; the first frame loads the user record and settles the language.
    void Launch(SystemLanguage device, JSONDataLocalization doc, int managers = 1) {
        engine::ApplicationOptions options;
        options.language = device;
        NewRun(options);
        Load([&](engine::Application& a) {
            scene = testsupport::UserTestScene::Build(a);
            auto* assets = scene.object->AddComponent<game::Assets>();
            // Moves the document out of Launch's parameter, so the loader callback can hand it
            // over just once per launch.
            assets->SetLocalization(std::move(doc));
            scene.object->GetComponent<game::Model>()->SetAssets(assets);
            for (int i = 0; i < managers; ++i)
                localization = scene.object->AddComponent<LocalizationManager>();
        });
        StepFrames(1);
    }

    // Stores `language` in the record, forgets the settled language (as a new process would) and
    // loads the record again, counting preference writes and language changes from then on.
    void Reload(int language) {
        // The order matters. Saving comes before the counters are attached, so this write is not
        // counted. The change handler is added after the reset, and the looped test's exact count
        // of one depends on handlers of earlier passes being gone by then. Call this once per
        // Launch: a second call adds a second write handler to the same preferences, and each
        // write would count twice.
        scene.user->SetLanguage(language);
        scene.userManager->SaveDataToLocalStorage();
        LocalizationManager::ResetLanguageState();
        changes = writes = 0;
        LocalizationManager::OnChangeLanguage.Add([this] { ++changes; });
        Prefs().Written.Add([this](std::string_view) { ++writes; });
        scene.userManager->LoadDataFromLocalStorage();
    }
};

TEST_F(LocalizationManagerTest, ChoosesTheDeviceLanguageWhenSupportedElseEnglish) {
    struct Case {
        const char* what;
        SystemLanguage device;
        std::vector<std::string> support;
        int stored;
        SystemLanguage expected;
        // Zero only where the stored language already equals the chosen one. With French stored on
        // a German device that supports both, German wins and the record is rewritten once.
        int expectedWrites;
    };
    // The record starts with language 0 (no choice yet); Reload stores `stored` before loading.
    const int fresh = 0;
    const int korean = static_cast<int>(SystemLanguage::Korean);
    const int french = static_cast<int>(SystemLanguage::French);
    const Case cases[] = {
        {"supported",
         SystemLanguage::Japanese,
         {"English", "Japanese"},
         fresh,
         SystemLanguage::Japanese,
         1},
        {"unsupported",
         SystemLanguage::Italian,
         {"English", "Japanese"},
         fresh,
         SystemLanguage::English,
         1},
        {"English unlisted",
         SystemLanguage::Italian,
         {"Japanese"},
         fresh,
         SystemLanguage::English,
         1},
        {"device unknown",
         SystemLanguage::Unknown,
         {"Japanese"},
         fresh,
         SystemLanguage::English,
         1},
        {"stored equal", SystemLanguage::Korean, {"Korean"}, korean, SystemLanguage::Korean, 0},
        {"device wins",
         SystemLanguage::German,
         {"French", "German"},
         french,
         SystemLanguage::German,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once per test, not once per case, so the language settled by the previous
        // case is cleared here.
        LocalizationManager::ResetLanguageState();
        Launch(c.device, WithSupport(c.support));
        EXPECT_EQ(LocalizationManager::CurrentLanguage(), c.expected);

        Reload(c.stored);
        EXPECT_EQ(LocalizationManager::CurrentLanguage(), c.expected);
        EXPECT_EQ(scene.user->language(), static_cast<int>(c.expected));
        EXPECT_EQ(writes, c.expectedWrites);
        // One change is expected even when nothing is written, as in "stored equal": Reload forgot
        // the settled language, so settling it again counts as a change.
        EXPECT_EQ(changes, 1);

        // Settled: a further load on the same device changes nothing and saves nothing.
        changes = writes = 0;
        scene.userManager->LoadDataFromLocalStorage();
        EXPECT_EQ(changes, 0);
        EXPECT_EQ(writes, 0);
    }
}

TEST_F(LocalizationManagerTest, ABogusNameIsLoggedAndSkippedAndDuplicatesCountOnce) {
    Launch(SystemLanguage::Japanese, WithSupport({"English", "Klingon", "Japanese", "English"}));
    // Created after Launch, whose own load meets the same bogus name, so the counts cover Reload
    // alone.
    LogCapture log;
    Reload(0);
    EXPECT_EQ(log.Count(LogLevel::Error, "Klingon"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "test-texts"), 1);
    // Keeps the order of first appearance: English, Klingon, Japanese, English becomes English,
    // Japanese.
    EXPECT_EQ(LocalizationManager::SupportLanguage(),
              (std::vector<SystemLanguage>{SystemLanguage::English, SystemLanguage::Japanese}));
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), SystemLanguage::Japanese);
}

TEST_F(LocalizationManagerTest, OnlyTheFirstInstanceListens) {
    Launch(SystemLanguage::French, WithSupport({"French"}), 2);
    Reload(0);
    EXPECT_EQ(changes, 1);
}

TEST_F(LocalizationManagerTest, TheShippedDocumentHasEveryTextInSixLanguages) {
    std::string error;
    const auto doc = JSONDataLocalization::Load(ShippedPath(), &error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(doc->supportLanguage, (std::vector<std::string>{"English", "Japanese", "Korean",
                                                              "French", "German", "Spanish"}));
    int texts = 0;
    // The bounds are written by hand, so a group numbered above 7 would go unchecked until they
    // are raised.
    for (int g = 1; g <= 7; ++g) {
        // A fresh set for each group: an id may recur in another group, but not within one.
        std::set<std::string> ids;
        for (const auto& element : doc->Group(static_cast<LocalizationDataGroup>(g))) {
            SCOPED_TRACE("group " + std::to_string(g) + " id " + element.id);
            EXPECT_TRUE(ids.insert(element.id).second) << "duplicate id";
            for (const auto* text :
                 {&element.text.English, &element.text.Japanese, &element.text.Korean,
                  &element.text.French, &element.text.German, &element.text.Spanish}) {
                // Must be an ASSERT, since the next line dereferences the optional.
                ASSERT_TRUE(*text);
                EXPECT_FALSE((*text)->empty());
            }
            ++texts;
        }
    }
    // Guards against an empty document, for which the loops above would pass without checking
    // anything.
    EXPECT_GT(texts, 10);
}

TEST_F(LocalizationManagerTest, LooksTextsUpInTheCurrentLanguage) {
    auto doc = JSONDataLocalization::Load(ShippedPath());
    ASSERT_TRUE(doc);
    doc->home[0].text.Japanese.reset();  // a missing translation falls back to English
    const std::string tapId = doc->home[0].id;
    Launch(SystemLanguage::Japanese, *doc);
    EXPECT_EQ(localization->GetText(LocalizationDataGroup::General, "title"), "ブロブロード");
    EXPECT_EQ(localization->GetText(LocalizationDataGroup::Game, "level"), "レベル {0}");
    // Expects the English text of the first home entry, so reordering that group in the shipped
    // document breaks this line.
    EXPECT_EQ(localization->GetText(LocalizationDataGroup::Home, tapId), "Tap to start");

    LogCapture log;
    // An unknown id comes back as the text itself, with one warning.
    EXPECT_EQ(localization->GetText(LocalizationDataGroup::Home, "no_such_text"), "no_such_text");
    EXPECT_EQ(log.Count(LogLevel::Warning, "no_such_text"), 1);
}

}  // namespace
