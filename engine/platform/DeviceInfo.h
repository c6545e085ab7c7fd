// DeviceInfo: the facts about the device the game may ask for (screen size, dpi, language,
// development build). A plain record: the app fills it from the window and the command line.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

/// System languages, numbered as common engines number them (values are stored and compared).
enum class SystemLanguage {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42,
    Hindi = 43,
};

/// The enumerator's name ("English", "ChineseSimplified"); "Unknown" for values out of range.
const char* SystemLanguageName(SystemLanguage language);
/// The language named exactly (case-sensitive) as SystemLanguageName spells it.
std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name);
/// The language of a POSIX or BCP 47 locale ("en", "en_US.UTF-8", "zh-Hant", "pt_BR"); Unknown
/// when the language is not in the list.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

struct DeviceInfo {
    int width = 540;   ///< screen width, pixels
    int height = 960;  ///< screen height, pixels
    float dpi = 160;   ///< screen dots per inch
    SystemLanguage language = SystemLanguage::Unknown;
    bool developmentBuild = false;

    /// The user's preferred language: SDL's preferred locales, then LC_ALL, LC_MESSAGES and LANG;
    /// Unknown if none names a known language.
    static SystemLanguage DetectSystemLanguage();
};

}  // namespace engine
