/*
 * Reads the text table into memory and checks it in a single pass over its rows. Faults of the
 * whole table come first: text that does not parse, or a header without the key column, ends the
 * check early. After that each language cell is unescaped and tested for glyphs, for a translation
 * shared with another key, and for placeholders. The order of Columns() ties the steps together,
 * because the column indexes and the first uses are arrays addressed by the same position.
 * Findings become problems in the report, and the row count becomes a note.
 */
#include "game/tools/LocalizationCheck.h"

#include "framework/tables/CSVData.h"
#include "framework/ui/StringLocalizer.h"
#include "platform/fonts/FontLookup.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace Zibber {

namespace {

using Tolvan::StringLocalizer;

struct Column {
    const char* name;
    std::vector<const char*> faces; // fontconfig languages of the faces that draw it
};

// The faces follow the languages that read each column.
const std::array<Column, 4>& Columns() {
    // The order counts: CheckText takes English from position 1, and the first column with text in
    // a row sets the placeholders the others must match.
    static const std::array<Column, 4> columns{{
        {StringLocalizer::KOREAN_COL_NAME, {"ko"}},
        {StringLocalizer::ENGLISH_COL_NAME, {"en", "ja"}},
        {StringLocalizer::CHINESE_SIMPLIFIED_COL_NAME, {"zh-cn"}},
        {StringLocalizer::CHINESE_TRADITIONAL_COL_NAME, {"zh-tw"}},
    }};
    return columns;
}

// Placeholder -> how often the text writes it; "{{" is a written brace, not a placeholder.
std::map<std::string, int> Placeholders(const std::string& text) {
    // For "{{0}} {1}" the doubled brace is skipped as a pair, so the "0" is plain text and only
    // "{1}" is counted, once.
    std::map<std::string, int> found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{')
            continue;
        if (i + 1 < text.size() && text[i + 1] == '{') {
            ++i;
            continue;
        }
        const std::size_t close = text.find('}', i);
        // With no closing brace left in the text, no later placeholder could be complete either.
        if (close == std::string::npos)
            break;
        const std::string inside = text.substr(i + 1, close - i - 1);
        // Only digits count as a placeholder, so "{}" and "{name}" are passed over.
        if (!inside.empty() && inside.find_first_not_of("0123456789") == std::string::npos)
            ++found["{" + inside + "}"];
        i = close;
    }
    return found;
}

std::string Describe(const std::map<std::string, int>& placeholders) {
    if (placeholders.empty())
        return "none";
    std::string out;
    for (const auto& [name, count] : placeholders) {
        if (!out.empty())
            out += " ";
        // Two uses of {0} and one of {1} give "{0} x2 {1}".
        out += name + (count > 1 ? " x" + std::to_string(count) : "");
    }
    return out;
}

std::string CodePoint(char32_t c) {
    char buffer[16];
    // Pads to four hex digits and grows when needed: U+0041, U+1F600. Even eight digits fit the
    // buffer.
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

} // namespace

void LocalizationCheck::Check(const std::filesystem::path& tablesDir, const Platform::FontLookup& fonts,
                              TableCheck::Report& report) {
    // Binary mode hands the parser the file's line breaks unchanged.
    std::ifstream in(tablesDir / FILE_NAME, std::ios::binary);
    if (!in) {
        // A folder of level tables alone is checked as such; the game's own folder has the file.
        report.notes.push_back(std::string(FILE_NAME) + ": not in " + tablesDir.generic_string() +
                               ", not checked");
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    CheckText(text.str(), FILE_NAME, fonts, report);
}

void LocalizationCheck::CheckText(std::string_view text, std::string_view fileName,
                                  const Platform::FontLookup& fonts, TableCheck::Report& report) {
    const std::string file(fileName);
    const auto problem = [&](int line, std::string message) {
        report.problems.push_back({file, line, std::move(message)});
    };
    Tolvan::CSVData table;
    if (!table.ParseCSV(text)) {
        problem(0, "does not parse as a table (empty, or a header with a repeated or empty name)");
        return;
    }
    int keyIndex = -1;
    if (!table.TryParseColumnIndex(StringLocalizer::KEY_COL_NAME, keyIndex))
        problem(1, std::string("no column ") + StringLocalizer::KEY_COL_NAME + "; no row can be read");
    std::array<int, 4> indexes{};
    for (std::size_t c = 0; c < Columns().size(); ++c) {
        if (!table.TryParseColumnIndex(Columns()[c].name, indexes[c]))
            problem(1, std::string("no column ") + Columns()[c].name + "; its languages show every key");
    }
    // Returning only here lets one check name the key column and the language columns that are
    // missing.
    if (keyIndex < 0)
        return;

    // A language without any face draws nothing: said once, not for every text.
    std::map<std::string, bool> hasFace;
    for (const Column& column : Columns()) {
        for (const char* language : column.faces) {
            // The row loop reads this answer to skip glyph tests for a language already reported
            // as having no face.
            hasFace[language] = fonts.ForLanguage(language).has_value();
            if (!hasFace[language])
                problem(0, std::string("no font face for language \"") + language + "\"");
        }
    }

    std::map<std::string, int> firstLine;
    // Per column, each text and the first row that wrote it: a text two keys share where their
    // English ones differ is most often a translation pasted into the wrong row.
    struct FirstUse {
        std::string key;
        int line = 0;
        std::string english;
    };
    std::array<std::map<std::string, FirstUse>, 4> firstUse;
    // Kept apart because every other column's shared texts are judged against the English cell of
    // the same row.
    const int englishIndex = indexes[1];
    int rows = 0;
    for (int line = 1; line < table.GetLineCount(); ++line) {
        const int fileLine = line + 1;
        const std::string key = table.GetString(line, keyIndex).value_or("");
        if (key.empty())
            continue; // the localiser skips it too
        ++rows;
        // A repeated key is still counted in `rows`, but its texts are not checked, and the map
        // keeps pointing at the first row.
        if (auto [first, inserted] = firstLine.emplace(key, fileLine); !inserted) {
            problem(fileLine, key + " repeats the key of line " + std::to_string(first->second) +
                                  ", whose texts are the ones shown");
            continue;
        }
        std::optional<std::map<std::string, int>> reference;
        const char* referenceColumn = nullptr;
        for (std::size_t c = 0; c < Columns().size(); ++c) {
            if (indexes[c] < 0)
                continue;
            const Column& column = Columns()[c];
            // Unescaping comes first so that the glyph and placeholder tests see the resulting
            // characters, not the escape sequences.
            const std::string cell =
                StringLocalizer::ParseEscape(table.GetString(line, indexes[c]).value_or(""));
            if (cell.empty()) {
                problem(fileLine, key + " has no " + column.name + " text; the label shows the key");
                continue;
            }
            // An English cell is tested against two faces and can give two problems, one for each.
            for (const char* language : column.faces) {
                if (!hasFace[language])
                    continue;
                const std::vector<char32_t> missing = fonts.MissingCharacters(language, cell);
                if (missing.empty())
                    continue;
                std::string list;
                for (char32_t m : missing)
                    list += (list.empty() ? "" : ", ") + CodePoint(m);
                const auto face = fonts.ForLanguage(language);
                problem(fileLine, key + " " + column.name + ": the \"" + language + "\" face (" +
                                      face->family + ") has no glyph for " + list);
            }
            if (englishIndex >= 0 && column.name != std::string_view(StringLocalizer::ENGLISH_COL_NAME)) {
                const std::string english = table.GetString(line, englishIndex).value_or("");
                const auto [use, first] = firstUse[c].emplace(cell, FirstUse{key, fileLine, english});
                if (!first && use->second.english != english)
                    problem(fileLine, key + " " + column.name + " \"" + cell + "\" is also the text of " +
                                          use->second.key + " (line " + std::to_string(use->second.line) +
                                          "), though their " + StringLocalizer::ENGLISH_COL_NAME + " texts differ");
            }
            const std::map<std::string, int> placeholders = Placeholders(cell);
            if (!reference) {
                reference = placeholders;
                referenceColumn = column.name;
            } else if (placeholders != *reference) {
                // The maps compare names and counts but not positions: "{1} {0}" matches "{0}
                // {1}", while "{0} {0}" does not match "{0}".
                problem(fileLine, key + " " + column.name + " has placeholders " + Describe(placeholders) +
                                      " but " + referenceColumn + " has " + Describe(*reference));
            }
        }
    }
    report.notes.push_back(file + ": " + std::to_string(rows) + " texts");
}

} // namespace Zibber
