#pragma once
// Internal to framework/tables (tests and benchmarks may use it): the cell scanner behind
// CSVData. It walks a table text once, without a regex engine, and reports raw cells (quotes of a
// quoted cell removed, doubled quotes not yet folded) and the end of every line.
//
// Cell rules, at each cell start of a line:
//  - a comma: an empty cell, the comma consumed;
//  - a CR: an empty cell, the CR skipped;
//  - a double quote with at least one unit of content (a character other than a double quote, or
//    a pair of double quotes) and a closing quote on the same line: the content; a comma right
//    after is consumed. When the content runs to the end of the line, the last pair of quotes in
//    it closes the cell;
//  - otherwise the run of characters other than comma, CR and LF, and a comma right after it.
// A LF ends the line wherever it stands, inside quotes too: a cell never runs on into the next
// line, so a stray quote costs at most the cells of its own line. The end of the text ends the
// last line.

#include <cstddef>
#include <string>
#include <string_view>

namespace Tolvan::CsvScanner {

// Folds every pair of double quotes into one, left to right.
std::string FoldQuotePairs(std::string_view raw);

// Whether a raw cell holds a pair of double quotes to fold.
inline bool HasQuotePair(std::string_view raw) { return raw.find("\"\"") != std::string_view::npos; }

namespace detail {

// Tries a quoted cell whose opening quote is at `open`. On success sets `content` (a view into
// `text`) and `next` (the position after the closing quote) and returns true.
inline bool ScanQuoted(std::string_view text, std::size_t open, std::string_view& content, std::size_t& next) {
    const std::size_t size = text.size();
    std::size_t pos = open + 1;
    std::size_t lastPair = std::string_view::npos;
    // Units on the current line: anything but a quote or LF, or a pair of quotes.
    while (pos < size) {
        const char c = text[pos];
        if (c == '"') {
            if (pos + 1 < size && text[pos + 1] == '"') {
                lastPair = pos;
                pos += 2;
                continue;
            }
            break;
        }
        if (c == '\n')
            break;
        ++pos;
    }
    if (pos < size && text[pos] == '"') {
        if (pos == open + 1)
            return false; // two quotes with no unit between
        content = text.substr(open + 1, pos - open - 1);
        next = pos + 1;
        return true;
    }
    // No closing quote on the line: fall back to the last pair of quotes after some content.
    if (lastPair != std::string_view::npos && lastPair > open + 1) {
        content = text.substr(open + 1, lastPair - open - 1);
        next = lastPair + 1;
        return true;
    }
    return false;
}

} // namespace detail

// Scans `text`, calling onCell(std::string_view raw) for each cell in order and onLineEnd() after
// each line, the last one included (an empty text is one line without cells). Views point into
// `text` and are transient.
template <class OnCell, class OnLineEnd>
void Scan(std::string_view text, OnCell&& onCell, OnLineEnd&& onLineEnd) {
    const std::size_t size = text.size();
    std::size_t pos = 0;
    while (pos < size) {
        const char c = text[pos];
        if (c == '\n') {
            onLineEnd();
            ++pos;
        } else if (c == ',' || c == '\r') {
            onCell(std::string_view());
            ++pos;
        } else {
            std::string_view cell;
            std::size_t next = 0;
            if (c != '"' || !detail::ScanQuoted(text, pos, cell, next)) {
                next = pos + 1;
                while (next < size && text[next] != ',' && text[next] != '\r' && text[next] != '\n')
                    ++next;
                cell = text.substr(pos, next - pos);
            }
            if (next < size && text[next] == ',')
                ++next;
            onCell(cell);
            pos = next;
        }
    }
    onLineEnd();
}

} // namespace Tolvan::CsvScanner
