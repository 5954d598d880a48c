#pragma once
// The check of the text table behind `zibber tables check`: every row read as the localiser
// reads it, then what a player would see wrong, tied to the file line. A key without a text in
// some language (the label would show its key), a key that repeats (only its first row counts),
// a text with a character its language's font face cannot draw, and texts whose placeholders
// ({0}, {1}, ...) differ between languages. The English column is checked with the Latin face
// and the Japanese one, since Japanese reads it.

#include "game/tools/TableCheck.h"

#include <filesystem>
#include <string_view>

namespace Platform {
class FontLookup;
}

namespace Zibber {

class LocalizationCheck {
public:
    static constexpr const char* FILE_NAME = "Localization.csv";

    // Checks `tablesDir`/Localization.csv with the faces `fonts` finds, adding its problems and a
    // note with the row count to `report`. A folder without the file only gets a note.
    static void Check(const std::filesystem::path& tablesDir, const Platform::FontLookup& fonts,
                      TableCheck::Report& report);
    // The same for a table text, reported under `fileName`.
    static void CheckText(std::string_view text, std::string_view fileName, const Platform::FontLookup& fonts,
                          TableCheck::Report& report);
};

} // namespace Zibber
