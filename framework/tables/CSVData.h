#pragma once
// A comma-separated text table turned into a grid of cells with a column-name index. Line 0 is
// the header; data rows are lines 1 to GetLineCount() - 1. Tables are written with CRLF line
// breaks and a final line break: the CR of each line then makes the last, unnamed grid column and
// the empty text after the final line break makes the last line.
//
// Accessors take the line before the column. Each line keeps only the cells it has (a line
// shorter than the widest one costs nothing for the cells it lacks). Not locked:
// a CSVData belongs to the thread that loads it, usually only for the length of one load.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tolvan {

class CSVData {
public:
    // An empty table with an empty column index.
    CSVData() = default;
    // Reads and parses the local file at `szTablePath`; failures are logged and leave the table
    // empty. The path is kept (dataPath) only when the file was read and parsed.
    explicit CSVData(const std::string& szTablePath);

    // Parses a table text, replacing any earlier content. False for an absent or empty text and
    // when the header cannot be indexed (a repeated or missing name); the table is then empty.
    bool ParseCSV(std::optional<std::string_view> szCSV);

    // The file the table was read from; absent for a table parsed from text.
    const std::optional<std::string>& dataPath() const { return m_szTablePath; }
    // Data rows are lines 1 to GetLineCount() - 1: the grid's lines minus the empty one after a
    // final line break, or all of them when the text ends in a line with content.
    int GetLineCount() const { return m_iLineCount; }
    // Grid size: columns (the most cells of any line) and lines (header included).
    int columnCount() const { return m_iColumnCount; }
    int gridLineCount() const { return m_iGridLineCount; }

    // The column's index, or -1 after logging the failure.
    int GetColumnIndex(std::string_view szColName) const;
    // Sets `index` and answers true for a known name; otherwise logs, sets -1 and answers false.
    bool TryParseColumnIndex(std::string_view szColName, int& index) const;

    // The cell, or absent when the line has no such cell. Throws std::out_of_range for an index
    // outside the grid (an unknown name gives -1, which is outside).
    const std::optional<std::string>& GetString(int iLineIndex, int iColIndex) const;
    const std::optional<std::string>& GetString(int iLineIndex, std::string_view szColName) const;

    // Numbers in the invariant format (full stop as decimal separator, no group separators), white
    // space around allowed. With bPassEmpty an absent or empty cell gives the default silently;
    // any other unreadable cell is logged and gives the default.
    int GetInt(int iLineIndex, int iColIndex, int iDefault = 0, bool bPassEmpty = true) const;
    int GetInt(int iLineIndex, std::string_view szColName, int iDefault = 0, bool bPassEmpty = true) const;
    std::int64_t GetLong(int iLineIndex, int iColIndex, std::int64_t iDefault = 0, bool bPassEmpty = true) const;
    std::int64_t GetLong(int iLineIndex, std::string_view szColName, std::int64_t iDefault = 0,
                         bool bPassEmpty = true) const;
    float GetFloat(int iLineIndex, int iColIndex, float fDefault = 0.0f, bool bPassEmpty = true) const;
    float GetFloat(int iLineIndex, std::string_view szColName, float fDefault = 0.0f, bool bPassEmpty = true) const;
    double GetDouble(int iLineIndex, int iColIndex, double dDefault = 0.0, bool bPassEmpty = true) const;
    double GetDouble(int iLineIndex, std::string_view szColName, double dDefault = 0.0, bool bPassEmpty = true) const;

    // "True" or "False" in any letter case, white space around allowed; anything else is logged
    // and gives false.
    bool GetBool(int iLineIndex, std::string_view szColName) const;
    // GetInt(iLineIndex, iColIndex, 0, true) > 0.
    bool GetBoolFromInt(int iLineIndex, int iColIndex) const;

private:
    template <class T>
    T ReadNumber(int iLineIndex, int iColIndex, std::string_view column, T fallback, bool bPassEmpty,
                 const char* format) const;
    void Reset();
    // The cell of a line inside the grid, or absent when the line is shorter.
    const std::optional<std::string>& Cell(int iLineIndex, int iColIndex) const;

    std::map<std::string, int, std::less<>> m_dicColIndex;
    // The cells of every line in text order; line i holds m_szCells[m_lineStarts[i]] up to, not
    // including, m_szCells[m_lineStarts[i + 1]].
    std::vector<std::optional<std::string>> m_szCells;
    std::vector<std::size_t> m_lineStarts;
    std::optional<std::string> m_szTablePath;
    int m_iLineCount = 0;
    int m_iColumnCount = 0;
    int m_iGridLineCount = 0;
};

} // namespace Tolvan
