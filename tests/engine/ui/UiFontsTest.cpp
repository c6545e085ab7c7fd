/*
 * Checks when UiFonts loads its fonts and what decides the files: default settings, Configure(), a
 * background load or an environment variable. Loading waits for the first use, so the tests read
 * Loaded() or Version() around it. The background and environment tests make their own Engine, to
 * control what happens before the module is first fetched.
 */
#include "engine/ui/UiFonts.h"

#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"
#include "tests/support/ScopedEnv.h"

namespace engine {
namespace {

using UiFontsTest = testsupport::EngineFixture;

TEST_F(UiFontsTest, LoadsTheRoundedBoldFontOnFirstUse) {
    const std::optional<FontFile> file = FontLibrary::Find("Comfortaa", "bold");
    // Fontconfig may offer a substitute for a missing family, so finding a file is not enough and
    // its family is compared too.
    if (!file || file->family != "Comfortaa") GTEST_SKIP() << "Comfortaa is not installed";
    UiFonts& fonts = engine.Module<UiFonts>();
    // Fetching the module alone must not load anything.
    EXPECT_FALSE(fonts.Loaded());
    ASSERT_NE(fonts.Fonts().Main(), nullptr);
    EXPECT_TRUE(fonts.Loaded());
    EXPECT_EQ(fonts.Fonts().Main()->FamilyName(), "Comfortaa");
    EXPECT_NE(fonts.Fonts().Main()->Path().find("Bold"), std::string::npos)
        << fonts.Fonts().Main()->Path();
}

TEST_F(UiFontsTest, ConfigureAfterUseReloadsAndChangesTheVersion) {
    if (!FontLibrary::Find("DejaVu Sans")) GTEST_SKIP() << "fontconfig finds no font";
    UiFonts& fonts = engine.Module<UiFonts>();
    // Loads the fonts and puts a glyph in the atlas, so that the count of 0 below shows a new
    // atlas.
    fonts.Atlas().GlyphFor(U'A', 20);
    const uint64_t before = fonts.Version();
    FontSettings settings;
    settings.family = "DejaVu Sans";
    fonts.Configure(settings);
    EXPECT_NE(fonts.Version(), before);
    EXPECT_EQ(fonts.Atlas().GlyphCount(), 0) << "a fresh atlas";
    EXPECT_EQ(fonts.Fonts().Main()->FamilyName(), "DejaVu Sans");
}

// Fonts loaded on another thread are the ones a first use would load; settings changed before
// that use win over the fonts loaded for the old ones.
TEST_F(UiFontsTest, FontsLoadedInTheBackgroundAreTakenAtFirstUseUnlessTheSettingsChanged) {
    const std::optional<FontFile> dejavu = FontLibrary::Find("DejaVu Sans");
    if (!dejavu) GTEST_SKIP() << "fontconfig finds no font";
    FontSettings settings;
    settings.family = "DejaVu Sans";
    {
        Engine fresh;
        UiFonts& fonts = fresh.Module<UiFonts>();
        fonts.Configure(settings);
        fonts.LoadInBackground();
        // Stays false whether or not the other thread has finished, because its fonts are only
        // taken at first use.
        EXPECT_FALSE(fonts.Loaded());
        ASSERT_NE(fonts.Fonts().Main(), nullptr);
        EXPECT_EQ(fonts.Fonts().Main()->Path(), dejavu->path);
    }
    Engine fresh;
    UiFonts& fonts = fresh.Module<UiFonts>();
    // Starts with the default settings; the Configure() below makes that result out of date.
    fonts.LoadInBackground();
    FontSettings byPath;
    byPath.path = dejavu->path;
    // The fallback is set as well, so that one left over from the background load would show in
    // the last check.
    byPath.fallbackPath = dejavu->path;
    fonts.Configure(byPath);
    ASSERT_NE(fonts.Fonts().Main(), nullptr);
    EXPECT_EQ(fonts.Fonts().Main()->Path(), dejavu->path);
    EXPECT_EQ(fonts.Fonts().Fallback()->Path(), dejavu->path) << "the new settings' fallback";
}

TEST_F(UiFontsTest, AFontFileFromTheEnvironmentWins) {
    const std::optional<FontFile> dejavu = FontLibrary::Find("DejaVu Sans");
    if (!dejavu) GTEST_SKIP() << "fontconfig finds no font";
    // Has to be set before the engine is made, since the module's settings already hold the path
    // when first read.
    const testsupport::ScopedEnv font("BLOBROAD_FONT", dejavu->path);
    Engine fresh;
    UiFonts& fonts = fresh.Module<UiFonts>();
    EXPECT_EQ(fonts.Settings().path, dejavu->path);
    ASSERT_NE(fonts.Fonts().Main(), nullptr);
    EXPECT_EQ(fonts.Fonts().Main()->Path(), dejavu->path);
}

}  // namespace
}  // namespace engine
