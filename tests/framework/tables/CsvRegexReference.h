#pragma once
// The cell grammar as a regular expression, for the differential test and the parse benchmark
// only: std::regex (ECMAScript) with unnamed groups, the cell being whichever of groups 1-3
// matched. Matches are taken left to right; an empty match moves the next search one character on.

#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace CsvRegexReference {

inline const std::regex& CellRegex() {
    static const std::regex cell(R"re((?:((?=[,\r\n]+))|"((?:[^"]|"")+)"|([^,\r\n]+)),?)re",
                                 std::regex::ECMAScript | std::regex::optimize);
    return cell;
}

// The raw cells of one line (no LF in it), quotes of quoted cells removed, pairs not folded.
inline std::vector<std::string> SplitLine(std::string_view line) {
    std::vector<std::string> cells;
    const char* const end = line.data() + line.size();
    const char* pos = line.data();
    std::cmatch match;
    while (pos < end && std::regex_search(pos, end, match, CellRegex())) {
        if (match[2].matched)
            cells.push_back(match[2].str());
        else if (match[3].matched)
            cells.push_back(match[3].str());
        else
            cells.emplace_back();
        pos = match[0].second + (match[0].length() == 0 ? 1 : 0);
    }
    return cells;
}

// Folds each pair of double quotes into one, left to right.
inline std::string FoldPairs(const std::string& raw) {
    static const std::regex pair("\"\"");
    return std::regex_replace(raw, pair, "\"");
}

// The raw cells of a whole text, one list per piece: the text split at every LF first, each
// piece then split into cells on its own.
inline std::vector<std::vector<std::string>> SplitPieces(std::string_view text) {
    std::vector<std::vector<std::string>> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t lf = text.find('\n', start);
        const std::string_view piece = text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
        lines.push_back(SplitLine(piece));
        if (lf == std::string_view::npos)
            break;
        start = lf + 1;
    }
    return lines;
}

// The whole table, line by line, with the pairs of every cell folded.
inline std::vector<std::vector<std::string>> SplitTable(std::string_view text) {
    std::vector<std::vector<std::string>> lines = SplitPieces(text);
    for (auto& cells : lines)
        for (std::string& cell : cells)
            cell = FoldPairs(cell);
    return lines;
}

} // namespace CsvRegexReference
