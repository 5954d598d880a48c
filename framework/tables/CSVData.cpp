/*
 * Turns comma-separated text into one flat list of cells plus line offsets, then reads typed
 * values out of it. ParseCSV splits the text through CsvScanner, stores the cells, indexes the
 * header names and counts the data rows. The getters by name first resolve a column index, and the
 * numeric ones meet in ReadNumber, which uses GetString for the bounds check and ParseNumber for
 * the conversion. Unreadable cell content is logged and gives a default, while a position outside
 * the grid throws.
 */
#include "framework/tables/CSVData.h"

#include "engine/core/TextFile.h"
#include "framework/diagnostics/DebugEmpty.h"
#include "framework/tables/CsvScanner.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <type_traits>

namespace Tolvan {

namespace CsvScanner {

// Copies the first quote of each pair and skips the second, so a""b becomes a"b. Pairs are taken
// from the left: three quotes in a row give two.
std::string FoldQuotePairs(std::string_view raw) {
    std::string folded;
    folded.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        folded.push_back(raw[i]);
        if (raw[i] == '"' && i + 1 < raw.size() && raw[i + 1] == '"')
            ++i;
    }
    return folded;
}

} // namespace CsvScanner

namespace {

// The white space that number cells may carry around their text.
bool IsNumberSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The result is a view into the caller's text and lives only as long as that text.
std::string_view TrimNumberSpace(std::string_view text) {
    while (!text.empty() && IsNumberSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsNumberSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An optional sign and decimal digits, within the range of T.
template <class T> std::optional<T> ParseInteger(std::string_view text) {
    text = TrimNumberSpace(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A blank cell or a lone sign ends here; without this test it would come out as 0.
    if (text.empty())
        return std::nullopt;
    // Accumulate towards the sign so that the most negative value is reachable.
    using Limits = std::numeric_limits<T>;
    T value = 0;
    for (char c : text) {
        if (!IsDigit(c))
            return std::nullopt;
        const T digit = static_cast<T>(c - '0');
        if (negative) {
            // The limit is tested before multiplying, because signed overflow is undefined. For a
            // 32-bit int, -214748364 followed by 8 passes, since (min + 8) / 10 is -214748364;
            // followed by 9 the bound is -214748363 and the text is refused.
            if (value < (Limits::min() + digit) / 10)
                return std::nullopt;
            value = static_cast<T>(value * 10 - digit);
        } else {
            // The mirror case: 214748364 followed by 7 reaches the 32-bit maximum 2147483647,
            // while an 8 lowers the bound to 214748363 and is refused.
            if (value > (Limits::max() - digit) / 10)
                return std::nullopt;
            value = static_cast<T>(value * 10 + digit);
        }
    }
    return value;
}

// A decimal number: optional sign, digits with an optional fraction, optional exponent.
bool IsDecimalNumber(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i]))
            ++i, ++digits;
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, a lone point does not.
    if (digits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        std::size_t exponentDigits = 0;
        while (i < text.size() && IsDigit(text[i]))
            ++i, ++exponentDigits;
        if (exponentDigits == 0)
            return false;
    }
    // Anything left over, as in "12px" or "1,5", makes the whole text invalid.
    return i == text.size();
}

// Converted in the classic locale, so the device's number format never changes the value.
template <class T> std::optional<T> ParseFloating(std::string_view text) {
    text = TrimNumberSpace(text);
    // The form is checked first because stream extraction stops at the first character it cannot
    // use and would take "12px" as 12.
    if (!IsDecimalNumber(text))
        return std::nullopt;
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    T value{};
    in >> value;
    // A well-formed number can still be out of range: "1e999" is refused here.
    if (in.fail() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

template <class T> std::optional<T> ParseNumber(std::string_view text) {
    if constexpr (std::is_integral_v<T>)
        return ParseInteger<T>(text);
    else
        return ParseFloating<T>(text);
}

std::string TableName(const std::optional<std::string>& path) { return path ? *path : std::string(); }

} // namespace

CSVData::CSVData(const std::string& szTablePath) {
    try {
        const std::optional<std::string> text = Engine::TextFile::Read(szTablePath);
        // Thrown to reach the handler below, so an unreadable file and an exception during parsing
        // end in the same reset and log line.
        if (!text)
            throw std::runtime_error("cannot read the file");
        if (ParseCSV(*text))
            m_szTablePath = szTablePath;
        else
            DebugEmpty::LogErrorFormat("Error :{0}", szTablePath);
    } catch (const std::exception& error) {
        // An exception can interrupt ParseCSV between its steps; the reset keeps a half-built grid
        // from being read.
        Reset();
        DebugEmpty::LogErrorFormat("Error :{0}, {1}", szTablePath, error.what());
    }
}

void CSVData::Reset() {
    m_dicColIndex.clear();
    m_szCells.clear();
    m_lineStarts.clear();
    m_iLineCount = 0;
    m_iColumnCount = 0;
    m_iGridLineCount = 0;
}

bool CSVData::ParseCSV(std::optional<std::string_view> szCSV) {
    // Earlier content goes first, so it is gone even when the new text is refused.
    Reset();
    if (!szCSV || szCSV->empty())
        return false;

    // The cells of each line as they are: lines keep only the cells they have, so memory follows
    // the size of the text, not its widest line times its number of lines. The raw cells are
    // gathered first so that the stored ones are built in place, in one allocation.
    std::vector<std::string_view> raw;
    std::size_t columns = 0;
    // Each finished line adds its end offset, which is also the start of the next line. Lines of
    // 3, 2 and 1 cells give 0, 3, 5, 6 and a column count of 3.
    m_lineStarts.push_back(0);
    CsvScanner::Scan(
        *szCSV, [&](std::string_view cell) { raw.push_back(cell); },
        [&] {
            columns = std::max(columns, raw.size() - m_lineStarts.back());
            m_lineStarts.push_back(raw.size());
        });
    m_szCells.reserve(raw.size());
    // The raw views point into the caller's text; the copies made here let the table outlive it.
    // Each stored cell holds a value, even if an empty string, so an absent one comes only from
    // Cell.
    for (const std::string_view cell : raw) {
        if (CsvScanner::HasQuotePair(cell))
            m_szCells.emplace_back(CsvScanner::FoldQuotePairs(cell));
        else
            m_szCells.emplace_back(std::in_place, cell);
    }
    const std::size_t lines = m_lineStarts.size() - 1;
    constexpr auto kIntMax = static_cast<std::size_t>(std::numeric_limits<int>::max());
    // Both counts are checked before they are narrowed to the int members.
    if (columns > kIntMax || lines > kIntMax) {
        DebugEmpty::LogErrorFormat("CSVData ParseCSV failed. table = [{0}], the grid is too large", TableName(m_szTablePath));
        Reset();
        return false;
    }
    m_iColumnCount = static_cast<int>(columns);
    m_iGridLineCount = static_cast<int>(lines);

    // The header names every column but the last, which is the one the CR of CRLF lines makes.
    for (int column = 0; column + 1 < m_iColumnCount; ++column) {
        // A header more than one cell shorter than the widest line fails the whole table: 3 header
        // cells against a row of 5 leave column 3 without a name. A single empty name is accepted,
        // but a second one counts as repeated.
        const auto& name = Cell(0, column);
        const char* error = nullptr;
        if (!name)
            error = "the header has no cell here";
        else if (!m_dicColIndex.emplace(*name, column).second)
            error = "the name is already used by another column";
        if (error != nullptr) {
            DebugEmpty::LogErrorFormat("CSVData ParseCSV failed. table = [{0}], ColName = [{1}], ColIndex = [{2}]\nerror = {3}",
                                       TableName(m_szTablePath), name ? *name : std::string("null"), column, error);
            // The message has to be built before this, because name may refer to a cell that the
            // reset destroys.
            Reset();
            return false;
        }
    }
    // Data rows are lines 1 to m_iLineCount - 1. A last line that no line break closes is a row
    // too, unless it holds nothing: a table saved without its final line break keeps its last row.
    m_iLineCount = m_iGridLineCount - 1;
    // Four grid lines, the last one empty after the final line break, give a count of 3, so the
    // rows are 1 and 2. Three grid lines with content in an unclosed last one also give 3.
    if (szCSV->back() != '\n') {
        const auto last = m_szCells.begin() + static_cast<std::ptrdiff_t>(m_lineStarts[lines - 1]);
        if (std::any_of(last, m_szCells.end(), [](const std::optional<std::string>& cell) { return !cell->empty(); }))
            ++m_iLineCount;
    }
    return true;
}

// Checks only the width of the line: the caller must pass a line inside the grid and a column that
// is not negative.
const std::optional<std::string>& CSVData::Cell(int iLineIndex, int iColIndex) const {
    static const std::optional<std::string> absent;
    const auto line = static_cast<std::size_t>(iLineIndex);
    const std::size_t at = m_lineStarts[line] + static_cast<std::size_t>(iColIndex);
    return at < m_lineStarts[line + 1] ? m_szCells[at] : absent;
}

int CSVData::GetColumnIndex(std::string_view szColName) const {
    int index = -1;
    TryParseColumnIndex(szColName, index);
    return index;
}

bool CSVData::TryParseColumnIndex(std::string_view szColName, int& index) const {
    // The map's transparent comparison takes the view as it is, without building a std::string.
    const auto found = m_dicColIndex.find(szColName);
    if (found == m_dicColIndex.end()) {
        DebugEmpty::LogErrorFormat("CSVData GetColumnIndex failed. table = [{0}], ColName = [{1}]",
                                   TableName(m_szTablePath), szColName);
        index = -1;
        return false;
    }
    index = found->second;
    return true;
}

const std::optional<std::string>& CSVData::GetString(int iLineIndex, int iColIndex) const {
    // The limits are those of the grid, not of the data rows, so the header and the line after the
    // final line break can be read too.
    if (iLineIndex < 0 || iLineIndex >= m_iGridLineCount || iColIndex < 0 || iColIndex >= m_iColumnCount) {
        throw std::out_of_range("CSVData cell [" + std::to_string(iColIndex) + ", " + std::to_string(iLineIndex) +
                                "] is outside the grid of " + std::to_string(m_iColumnCount) + " columns and " +
                                std::to_string(m_iGridLineCount) + " lines");
    }
    return Cell(iLineIndex, iColIndex);
}

const std::optional<std::string>& CSVData::GetString(int iLineIndex, std::string_view szColName) const {
    // An unknown name is logged first and then throws, because its -1 fails the range check.
    return GetString(iLineIndex, GetColumnIndex(szColName));
}

template <class T>
T CSVData::ReadNumber(int iLineIndex, int iColIndex, std::string_view column, T fallback, bool bPassEmpty,
                      const char* format) const {
    // The position is checked before the fallback comes into play, so a default never hides a
    // column or line outside the grid.
    const auto& cell = GetString(iLineIndex, iColIndex);
    // Only an absent or zero-length cell is passed over silently. A cell of spaces goes on to
    // ParseNumber, fails there and is logged.
    if (bPassEmpty && (!cell || cell->empty()))
        return fallback;
    if (cell) {
        if (const auto value = ParseNumber<T>(*cell))
            return *value;
    }
    DebugEmpty::LogErrorFormat(format, TableName(m_szTablePath), column, iLineIndex);
    return fallback;
}

namespace {
// In these formats {1} receives the index as text or the column name, depending on the overload
// that was called.
constexpr const char* kGetIntFailed = "CSVData GetInt failed. table = [{0}], ColIndex = [{1}], LineIndex = [{2}]";
constexpr const char* kGetLongFailed = "CSVData GetLong failed. table = [{0}], ColIndex = [{1}], LineIndex = [{2}]";
constexpr const char* kGetFloatFailed = "CSVData GetFloat failed. table = [{0}], ColIndex = [{1}], LineIndex = [{2}]";
constexpr const char* kGetDoubleFailed =
    "CSVData GetDouble failed. table = [{0}], ColIndex = [{1}], LineIndex = [{2}]";
} // namespace

int CSVData::GetInt(int iLineIndex, int iColIndex, int iDefault, bool bPassEmpty) const {
    // The temporary string from std::to_string lives until the call returns, so it can be passed
    // as a view.
    return ReadNumber<int>(iLineIndex, iColIndex, std::to_string(iColIndex), iDefault, bPassEmpty, kGetIntFailed);
}

// iDefault covers unreadable cells, not unknown columns: a name missing from the header throws.
int CSVData::GetInt(int iLineIndex, std::string_view szColName, int iDefault, bool bPassEmpty) const {
    return ReadNumber<int>(iLineIndex, GetColumnIndex(szColName), szColName, iDefault, bPassEmpty, kGetIntFailed);
}

std::int64_t CSVData::GetLong(int iLineIndex, int iColIndex, std::int64_t iDefault, bool bPassEmpty) const {
    // Reads the full 64-bit range: 3000000000 is returned here, while GetInt would log it and give
    // its default where int has 32 bits.
    return ReadNumber<std::int64_t>(iLineIndex, iColIndex, std::to_string(iColIndex), iDefault, bPassEmpty,
                                    kGetLongFailed);
}

std::int64_t CSVData::GetLong(int iLineIndex, std::string_view szColName, std::int64_t iDefault,
                              bool bPassEmpty) const {
    return ReadNumber<std::int64_t>(iLineIndex, GetColumnIndex(szColName), szColName, iDefault, bPassEmpty,
                                    kGetLongFailed);
}

float CSVData::GetFloat(int iLineIndex, int iColIndex, float fDefault, bool bPassEmpty) const {
    // The range is that of float: "1e39" is logged and gives the default, although GetDouble can
    // read it.
    return ReadNumber<float>(iLineIndex, iColIndex, std::to_string(iColIndex), fDefault, bPassEmpty,
                             kGetFloatFailed);
}

float CSVData::GetFloat(int iLineIndex, std::string_view szColName, float fDefault, bool bPassEmpty) const {
    return ReadNumber<float>(iLineIndex, GetColumnIndex(szColName), szColName, fDefault, bPassEmpty,
                             kGetFloatFailed);
}

double CSVData::GetDouble(int iLineIndex, int iColIndex, double dDefault, bool bPassEmpty) const {
    return ReadNumber<double>(iLineIndex, iColIndex, std::to_string(iColIndex), dDefault, bPassEmpty,
                              kGetDoubleFailed);
}

double CSVData::GetDouble(int iLineIndex, std::string_view szColName, double dDefault, bool bPassEmpty) const {
    return ReadNumber<double>(iLineIndex, GetColumnIndex(szColName), szColName, dDefault, bPassEmpty,
                              kGetDoubleFailed);
}

bool CSVData::GetBool(int iLineIndex, std::string_view szColName) const {
    const auto& cell = GetString(iLineIndex, szColName);
    if (cell) {
        std::string_view text = TrimNumberSpace(*cell);
        // The word must be given in lower case, since only the cell's letters are folded. The
        // folding covers A to Z and does not depend on a locale.
        auto equalsIgnoringCase = [&](std::string_view word) {
            if (text.size() != word.size())
                return false;
            for (std::size_t i = 0; i < word.size(); ++i) {
                const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
                if (c != word[i])
                    return false;
            }
            return true;
        };
        if (equalsIgnoringCase("true"))
            return true;
        if (equalsIgnoringCase("false"))
            return false;
    }
    // An absent or empty cell also ends here: unlike the number getters, this one has no silent
    // default.
    DebugEmpty::LogErrorFormat("CSVData GetBool failed. table = [{0}], ColName = [{1}], LineIndex = [{2}]",
                               TableName(m_szTablePath), szColName, iLineIndex);
    return false;
}

// Zero and negative numbers are false and 2 is true. An absent or empty cell is false without a
// message; an unreadable one is false after GetInt logs it.
bool CSVData::GetBoolFromInt(int iLineIndex, int iColIndex) const { return GetInt(iLineIndex, iColIndex, 0, true) > 0; }

} // namespace Tolvan
