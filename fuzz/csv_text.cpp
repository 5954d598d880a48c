// The CSV text reader on arbitrary bytes: ParseCSV must never fail other than by returning false,
// must read every line of the text as a grid line, and, on short texts, must give exactly the
// cells the regular expression of the cell grammar gives (applied piece by piece after cutting
// the text at every LF).

#include "framework/tables/CSVData.h"
#include "tests/framework/tables/CsvRegexReference.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

// std::regex recurses per character; keep the reference to texts it handles in bounded depth.
constexpr std::size_t kReferenceLimit = 512;

void Fail(const char* what) {
    std::fprintf(stderr, "csv_text: %s\n", what);
    std::abort();
}

void CheckAgainstReference(const Tolvan::CSVData& csv, std::string_view text) {
    const auto reference = CsvRegexReference::SplitTable(text);
    if (csv.gridLineCount() != static_cast<int>(reference.size()))
        Fail("grid line count differs from the reference");
    std::size_t widest = 0;
    for (const auto& cells : reference)
        widest = std::max(widest, cells.size());
    if (csv.columnCount() != static_cast<int>(widest))
        Fail("column count differs from the reference");
    for (int line = 0; line < csv.gridLineCount(); ++line) {
        const auto& cells = reference[static_cast<std::size_t>(line)];
        for (int column = 0; column < csv.columnCount(); ++column) {
            const auto& cell = csv.GetString(line, column);
            const bool present = column < static_cast<int>(cells.size());
            if (present != cell.has_value() || (present && *cell != cells[static_cast<std::size_t>(column)]))
                Fail("a cell differs from the reference");
        }
    }
}

void CheckAccessors(const Tolvan::CSVData& csv) {
    // Outside the grid is an error, inside never is.
    for (const auto& [line, column] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{csv.gridLineCount(), 0},
                                       std::pair{0, csv.columnCount()}}) {
        try {
            (void)csv.GetString(line, column);
            Fail("a cell outside the grid was read");
        } catch (const std::out_of_range&) {
        }
    }
    for (int line = 0; line < csv.gridLineCount(); ++line) {
        for (int column = 0; column < csv.columnCount(); ++column) {
            const auto& cell = csv.GetString(line, column);
            if (cell && cell->find('\n') != std::string::npos)
                Fail("a cell holds a line feed");
            (void)csv.GetDouble(line, column, 0.0, false);
            (void)csv.GetInt(line, column, 0, true);
        }
    }
    // Every named column answers its own index.
    for (int column = 0; column + 1 < csv.columnCount(); ++column) {
        const auto& name = csv.GetString(0, column);
        if (!name || csv.GetColumnIndex(*name) != column)
            Fail("a header name does not index its column");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Tolvan::CSVData csv;
    const bool parsed = csv.ParseCSV(text);
    if (!parsed) {
        if (csv.GetLineCount() != 0 || csv.columnCount() != 0 || csv.gridLineCount() != 0)
            Fail("a refused text left content behind");
        return 0;
    }
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (csv.gridLineCount() != lines)
        Fail("the grid does not have one line per piece of the text");
    if (csv.GetLineCount() < csv.gridLineCount() - 1 || csv.GetLineCount() > csv.gridLineCount())
        Fail("the line count is out of range");
    if (static_cast<std::size_t>(csv.columnCount()) > size + 1)
        Fail("more columns than characters");
    CheckAccessors(csv);
    if (size <= kReferenceLimit)
        CheckAgainstReference(csv, text);
    return 0;
}
