#pragma once
// A stored description of a table's columns: for each column its name and data type, and the
// index it resolves to in a loaded table.

#include "framework/tables/CSVData.h"

#include <string>
#include <vector>

namespace Tolvan {

enum class DATA_TYPE { STRING = 0, INTEGER = 1, LONG = 2, DOUBLE = 3, FLOAT = 4, BOOL = 5 };

class CsvTableObject {
public:
    class ColumnInfo {
    public:
        // Resolves m_iColIndex from m_szColumnName in `argCsvData` (not kept). False for an absent
        // table, and after logging for an unknown column.
        bool Initialize(const CSVData* argCsvData);

        DATA_TYPE m_eDataType = DATA_TYPE::STRING;
        std::string m_szColumnName;
        // -1 until Initialize resolves it.
        int m_iColIndex = -1;
    };

    std::vector<ColumnInfo> m_columnInfos;
};

} // namespace Tolvan
