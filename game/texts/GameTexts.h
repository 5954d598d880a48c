#pragma once
// The game's localiser: the text table and banned words from resources/Tables, and the font of
// each language (Noto Sans CJK KR, SC, TC and JP through the label font tags, DejaVu or Noto Sans
// for Latin). Main thread only.

#include "framework/ui/StringLocalizer.h"

#include <string>
#include <string_view>
#include <vector>

namespace Zibber {

class GameTexts {
public:
    static constexpr const char* TABLE_PATH = "Tables/Localization";
    static constexpr const char* BANNED_WORD_PATH = "Tables/BannedWord";

    // One option per language: every language draws with the face made for it.
    static std::vector<Tolvan::StringLocalizer::Option> FontOptions();

    // The localiser, made over the game's tables when there is none yet. It loads the current
    // language when made.
    static Tolvan::StringLocalizer* EnsureLocalizer();

    // The text of `id` in the current language.
    static std::string Text(std::string_view id) { return Tolvan::StringLocalizer::GetLocalizedString(id); }
    // The label font tag of the current language ("" for Latin).
    static std::string Font() { return Tolvan::StringLocalizer::currentDefaultFont().value_or(""); }
};

} // namespace Zibber
