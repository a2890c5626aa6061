/*
 * Turns locale codes into SystemLanguage values, and those values into their names, by means of
 * two constant tables. The names are found by position and the codes by a search from the top.
 * Chinese is decided in code before the search, because there the region changes the result. Input
 * that is not recognized gives Unknown rather than an error.
 */
#include "platform/device/SystemLanguage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace rw {

namespace {

// The enumerator's value is the index, so the order must match the enum: English is 10 in both.
// The size follows from Unknown, which must therefore stay last. One name too many does not
// compile, but one too few leaves an empty text at the end.
constexpr std::array<std::string_view, static_cast<size_t>(SystemLanguage::Unknown) + 1> kNames = {
    "Afrikaans", "Arabic", "Basque", "Belarusian", "Bulgarian", "Catalan", "Chinese", "Czech",
    "Danish", "Dutch", "English", "Estonian", "Faroese", "Finnish", "French", "German", "Greek",
    "Hebrew", "Hungarian", "Icelandic", "Indonesian", "Italian", "Japanese", "Korean", "Latvian",
    "Lithuanian", "Norwegian", "Polish", "Portuguese", "Romanian", "Russian", "SerboCroatian",
    "Slovak", "Slovenian", "Spanish", "Swedish", "Thai", "Turkish", "Ukrainian", "Vietnamese",
    "ChineseSimplified", "ChineseTraditional", "Hindi", "Unknown"};

// Several codes may lead to one language, as "no", "nb" and "nn" do. The view points at a string
// literal, which lives as long as the program.
struct Code {
  std::string_view iso;
  SystemLanguage language;
};

// ISO 639-1 codes, with the old and the per-variety codes some systems still report.
constexpr Code kCodes[] = {
    {"af", SystemLanguage::Afrikaans}, {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},    {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian}, {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},     {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},     {"en", SystemLanguage::English},
    {"et", SystemLanguage::Estonian},  {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},   {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},    {"el", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},    {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian}, {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian}, {"in", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},   {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},    {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian}, {"no", SystemLanguage::Norwegian},
    {"nb", SystemLanguage::Norwegian}, {"nn", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},    {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},  {"ru", SystemLanguage::Russian},
    {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},    {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},   {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},      {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian}, {"vi", SystemLanguage::Vietnamese},
    {"hi", SystemLanguage::Hindi},
};

std::string Lower(std::string_view s) {
  std::string r(s);
  // The lambda takes an unsigned char because tolower is undefined for negative values, which a
  // plain char above 127 can be.
  std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return r;
}

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
  // A negative value turns into a very large size_t, so the single upper bound check covers both
  // ends.
  const auto i = static_cast<size_t>(language);
  return i < kNames.size() ? kNames[i] : "Unknown";
}

SystemLanguage SystemLanguageFromLocale(std::string_view language, std::string_view region) {
  const std::string lang = Lower(language), reg = Lower(region);
  // The code table has no "zh" row, so this branch must return in all cases. "zh" with "TW" gives
  // ChineseTraditional, with "CN" ChineseSimplified, and with an empty or other region plain
  // Chinese.
  if (lang == "zh") {
    if (reg == "tw" || reg == "hk" || reg == "mo" || reg == "hant") return SystemLanguage::ChineseTraditional;
    if (reg == "cn" || reg == "sg" || reg == "hans") return SystemLanguage::ChineseSimplified;
    return SystemLanguage::Chinese;
  }
  // The region plays no part here: "pt" with "BR" gives Portuguese. The whole code must match, so
  // the three-letter "deu" gives Unknown.
  for (const Code& c : kCodes)
    if (c.iso == lang) return c.language;
  return SystemLanguage::Unknown;
}

}  // namespace rw
