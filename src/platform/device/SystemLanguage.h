#pragma once
#include <string_view>

namespace rw {

enum class SystemLanguage {
  Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch,
  English, Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic,
  Indonesian, Italian, Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese,
  Romanian, Russian, SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish,
  Ukrainian, Vietnamese, ChineseSimplified, ChineseTraditional, Hindi, Unknown
};

// The enumerator's name ("ChineseSimplified"); game code keys on these texts.
std::string_view SystemLanguageName(SystemLanguage language);

// From a locale's ISO 639 language code and ISO 3166 region (or script, "Hant"),
// as in "zh" + "TW"; case does not matter.
SystemLanguage SystemLanguageFromLocale(std::string_view language, std::string_view region);

}  // namespace rw
