/*
 * Pins down how languages are numbered, named, parsed from locale strings and detected from the
 * process environment. The first two tests are table driven and go through free functions that
 * need no setup. The last one changes environment variables through scoped guards and calls the
 * detection after each change, so it also shows that the answer follows the current environment
 * and is not kept from an earlier call.
 */
#include "engine/platform/DeviceInfo.h"

#include <gtest/gtest.h>

#include "tests/support/ScopedEnv.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using testsupport::ScopedEnv;

using engine::SystemLanguage;
using L = engine::SystemLanguage;

// The numbering is stored and compared by game data, so every value is pinned.
TEST(DeviceInfoTest, LanguagesKeepTheirNumbersAndNames) {
    // Hindi is 43, after Unknown at 42, so Unknown is neither the highest value nor usable as a
    // count of languages. A language inserted in the middle would shift the numbers behind it and
    // fail here.
    const struct {
        SystemLanguage language;
        int value;
        const char* name;
    } cases[] = {
        {L::Afrikaans, 0, "Afrikaans"},
        {L::Arabic, 1, "Arabic"},
        {L::Basque, 2, "Basque"},
        {L::Belarusian, 3, "Belarusian"},
        {L::Bulgarian, 4, "Bulgarian"},
        {L::Catalan, 5, "Catalan"},
        {L::Chinese, 6, "Chinese"},
        {L::Czech, 7, "Czech"},
        {L::Danish, 8, "Danish"},
        {L::Dutch, 9, "Dutch"},
        {L::English, 10, "English"},
        {L::Estonian, 11, "Estonian"},
        {L::Faroese, 12, "Faroese"},
        {L::Finnish, 13, "Finnish"},
        {L::French, 14, "French"},
        {L::German, 15, "German"},
        {L::Greek, 16, "Greek"},
        {L::Hebrew, 17, "Hebrew"},
        {L::Hungarian, 18, "Hungarian"},
        {L::Icelandic, 19, "Icelandic"},
        {L::Indonesian, 20, "Indonesian"},
        {L::Italian, 21, "Italian"},
        {L::Japanese, 22, "Japanese"},
        {L::Korean, 23, "Korean"},
        {L::Latvian, 24, "Latvian"},
        {L::Lithuanian, 25, "Lithuanian"},
        {L::Norwegian, 26, "Norwegian"},
        {L::Polish, 27, "Polish"},
        {L::Portuguese, 28, "Portuguese"},
        {L::Romanian, 29, "Romanian"},
        {L::Russian, 30, "Russian"},
        {L::SerboCroatian, 31, "SerboCroatian"},
        {L::Slovak, 32, "Slovak"},
        {L::Slovenian, 33, "Slovenian"},
        {L::Spanish, 34, "Spanish"},
        {L::Swedish, 35, "Swedish"},
        {L::Thai, 36, "Thai"},
        {L::Turkish, 37, "Turkish"},
        {L::Ukrainian, 38, "Ukrainian"},
        {L::Vietnamese, 39, "Vietnamese"},
        {L::ChineseSimplified, 40, "ChineseSimplified"},
        {L::ChineseTraditional, 41, "ChineseTraditional"},
        {L::Unknown, 42, "Unknown"},
        {L::Hindi, 43, "Hindi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<int>(c.language), c.value);
        // The names are C strings, so STREQ compares their characters where EQ would compare
        // pointers. The next check takes the same name back to its value.
        EXPECT_STREQ(engine::SystemLanguageName(c.language), c.name);
        EXPECT_EQ(engine::SystemLanguageFromName(c.name), c.language);
    }
    EXPECT_STREQ(engine::SystemLanguageName(static_cast<SystemLanguage>(99)), "Unknown");
    // Name lookup is exact in case and spacing. A miss gives nullopt, not Unknown, because
    // "Unknown" is itself a name that can be looked up.
    for (const char* bad : {"english", "ENGLISH", "English ", "", "Klingon"})
        EXPECT_EQ(engine::SystemLanguageFromName(bad), std::nullopt) << bad;
}

TEST(DeviceInfoTest, LocalesMapToLanguages) {
    // Letter case, the separator, the encoding after a dot and the modifier after an at sign make
    // no difference. The region matters in the Chinese rows: zh_SG.GB2312 loses its encoding, and
    // SG then selects Simplified, while zh alone stays plain Chinese. The three-letter "eng" is
    // not accepted as English.
    const struct {
        const char* locale;
        SystemLanguage expected;
    } cases[] = {
        {"en", L::English},
        {"en_US", L::English},
        {"en-GB", L::English},
        {"EN_us.UTF-8", L::English},
        {"ja_JP.UTF-8", L::Japanese},
        {"ko", L::Korean},
        {"fr_CA", L::French},
        {"de_DE@euro", L::German},
        {"es_419", L::Spanish},
        {"pt_BR", L::Portuguese},
        {"nb_NO", L::Norwegian},
        {"sr_RS@latin", L::SerboCroatian},
        {"iw_IL", L::Hebrew},
        {"hi_IN", L::Hindi},
        {"zh", L::Chinese},
        {"zh_CN", L::ChineseSimplified},
        {"zh_SG.GB2312", L::ChineseSimplified},
        {"zh-Hans", L::ChineseSimplified},
        {"zh_TW", L::ChineseTraditional},
        {"zh_HK", L::ChineseTraditional},
        {"zh-Hant-CN", L::ChineseTraditional},  // the script decides over the region
        {"C", L::Unknown},
        {"POSIX", L::Unknown},
        {"C.UTF-8", L::Unknown},
        {"", L::Unknown},
        {"xx_XX", L::Unknown},
        {"eng", L::Unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::SystemLanguageFromLocale(c.locale), c.expected) << c.locale;
}

TEST(DeviceInfoTest, DetectsTheLanguageFromTheEnvironment) {
    // These two guards cover the whole test, so the machine's own settings cannot leak into a
    // case. LC_ALL and LANG get guards inside each block, which end before the next block sets its
    // own.
    ScopedEnv language("LANGUAGE", nullptr);
    ScopedEnv messages("LC_MESSAGES", nullptr);
    {
        ScopedEnv all("LC_ALL", nullptr);
        ScopedEnv lang("LANG", "ja_JP.UTF-8");
        EXPECT_EQ(engine::DeviceInfo::DetectSystemLanguage(), L::Japanese);
    }
    {
        ScopedEnv all("LC_ALL", "de_DE.UTF-8");  // read when the preferred locales name nothing
        ScopedEnv lang("LANG", "C");
        EXPECT_EQ(engine::DeviceInfo::DetectSystemLanguage(), L::German);
    }
    {
        ScopedEnv all("LC_ALL", nullptr);
        ScopedEnv lang("LANG", nullptr);
        EXPECT_EQ(engine::DeviceInfo::DetectSystemLanguage(), L::Unknown);
    }
}

}  // namespace
