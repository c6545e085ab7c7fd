/*
 * Turns locale strings into SystemLanguage values and converts those values to and from their
 * names. A locale is cut into a language code, looked up in a fixed table, and the remaining
 * subtags, which matter just for Chinese. Detection feeds SDL's preferred locales through that
 * same parser in order of preference and falls back to the POSIX environment variables when none
 * of them gives a known language. The tables are constant, so no call depends on an earlier one.
 */
#include "engine/platform/DeviceInfo.h"

#include <SDL.h>

#include <array>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

// Indexed by the enumerator's numeric value, so the order must follow SystemLanguage exactly,
// including Unknown at 42 ahead of Hindi at 43. An entry inserted in the middle would shift the
// names of all later values.
constexpr std::array<const char*, 44> kNames = {
    "Afrikaans",
    "Arabic",
    "Basque",
    "Belarusian",
    "Bulgarian",
    "Catalan",
    "Chinese",
    "Czech",
    "Danish",
    "Dutch",
    "English",
    "Estonian",
    "Faroese",
    "Finnish",
    "French",
    "German",
    "Greek",
    "Hebrew",
    "Hungarian",
    "Icelandic",
    "Indonesian",
    "Italian",
    "Japanese",
    "Korean",
    "Latvian",
    "Lithuanian",
    "Norwegian",
    "Polish",
    "Portuguese",
    "Romanian",
    "Russian",
    "SerboCroatian",
    "Slovak",
    "Slovenian",
    "Spanish",
    "Swedish",
    "Thai",
    "Turkish",
    "Ukrainian",
    "Vietnamese",
    "ChineseSimplified",
    "ChineseTraditional",
    "Unknown",
    "Hindi",
};

struct LanguageCode {
    std::string_view code;  // ISO 639 (two letters, or three where no two-letter code exists)
    SystemLanguage language;
};

// Older codes (iw, in) are still sent by some systems; Serbian, Croatian and Bosnian share one
// entry, as they do in the language list.
constexpr LanguageCode kCodes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese},       {"cs", SystemLanguage::Czech},
    {"da", SystemLanguage::Danish},        {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},       {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese},       {"fi", SystemLanguage::Finnish},
    {"fr", SystemLanguage::French},        {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},         {"he", SystemLanguage::Hebrew},
    {"iw", SystemLanguage::Hebrew},        {"hu", SystemLanguage::Hungarian},
    {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian},    {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},      {"ko", SystemLanguage::Korean},
    {"lv", SystemLanguage::Latvian},       {"lt", SystemLanguage::Lithuanian},
    {"no", SystemLanguage::Norwegian},     {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},     {"pl", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese},    {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},       {"sh", SystemLanguage::SerboCroatian},
    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},    {"hi", SystemLanguage::Hindi},
};

// Folds ASCII letters only and ignores the C locale, so the result is the same whatever language
// the process runs in.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Chinese is told apart by script (BCP 47 "Hans"/"Hant") or, failing that, by region.
SystemLanguage ChineseVariant(std::string_view subtags) {
    SystemLanguage found = SystemLanguage::Chinese;
    while (!subtags.empty()) {
        const std::size_t end = subtags.find_first_of("_-");
        const std::string_view tag = subtags.substr(0, end);
        subtags = end == std::string_view::npos ? std::string_view() : subtags.substr(end + 1);
        if (EqualsIgnoreCase(tag, "hans")) return SystemLanguage::ChineseSimplified;
        if (EqualsIgnoreCase(tag, "hant")) return SystemLanguage::ChineseTraditional;
        // A region is only remembered, not returned, so a script tag outranks it in either order:
        // for Hant-CN the loop returns ChineseTraditional at the first tag, while CN alone ends as
        // ChineseSimplified.
        if (EqualsIgnoreCase(tag, "cn") || EqualsIgnoreCase(tag, "sg"))
            found = SystemLanguage::ChineseSimplified;
        if (EqualsIgnoreCase(tag, "tw") || EqualsIgnoreCase(tag, "hk") ||
            EqualsIgnoreCase(tag, "mo"))
            found = SystemLanguage::ChineseTraditional;
    }
    return found;
}

}  // namespace

const char* SystemLanguageName(SystemLanguage language) {
    // A negative value becomes a huge index here, so the one bound check covers both ends.
    const auto i = static_cast<std::size_t>(language);
    return i < kNames.size() ? kNames[i] : "Unknown";
}

std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name) {
    // The index found is the enumerator's value. The name "Unknown" is in the table and so yields
    // SystemLanguage::Unknown, not nullopt.
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) return static_cast<SystemLanguage>(i);
    return std::nullopt;
}

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    locale = locale.substr(0, locale.find_first_of(".@"));  // drop the codeset and modifier
    // For zh_TW.UTF-8 the text is now zh_TW, which splits into code zh and subtags TW and ends as
    // ChineseTraditional. With no separator, split is npos and the whole text is the code.
    const std::size_t split = locale.find_first_of("_-");
    const std::string_view code = locale.substr(0, split);
    const std::string_view subtags =
        split == std::string_view::npos ? std::string_view() : locale.substr(split + 1);
    for (const auto& c : kCodes) {
        if (!EqualsIgnoreCase(code, c.code)) continue;
        return c.language == SystemLanguage::Chinese ? ChineseVariant(subtags) : c.language;
    }
    return SystemLanguage::Unknown;
}

SystemLanguage DeviceInfo::DetectSystemLanguage() {
    SystemLanguage result = SystemLanguage::Unknown;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // SDL ends the array with an entry whose language is null. The walk stops at the first
        // locale that maps to a known language, so an unlisted first choice gives way to the next.
        for (const SDL_Locale* l = locales; l->language && result == SystemLanguage::Unknown; ++l) {
            std::string locale = l->language;
            if (l->country) locale.append("_").append(l->country);
            result = SystemLanguageFromLocale(locale);
        }
        SDL_free(locales);
    }
    if (result != SystemLanguage::Unknown) return result;
    // The POSIX order: the first of these that is set decides.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // Returns even when the value maps to Unknown: with LC_ALL=C, LANG is not consulted. An
        // empty variable counts as unset.
        if (value && *value) return SystemLanguageFromLocale(value);
    }
    return SystemLanguage::Unknown;
}

}  // namespace engine
