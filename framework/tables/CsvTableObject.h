#pragma once
// A stored description of a table's columns: for each column its name and data type, and the
// index it resolves to in a loaded table.

#include "framework/tables/CSVData.h"

#include <string>
#include <vector>

namespace Tolvan {

// How a column's cells are read; the values are stored with the asset.
enum class DATA_TYPE { STRING = 0, INTEGER = 1, LONG = 2, DOUBLE = 3, FLOAT = 4, BOOL = 5 };

class CsvTableObject {
public:
    // One column: its type and name, and the index it resolves to in a loaded table.
    class ColumnInfo {
    public:
        // Resolves m_iColIndex from m_szColumnName in `argCsvData` (not kept). False for an absent
        // table, and after logging for an unknown column.
        bool Initialize(const CSVData* argCsvData);

        // The column's cell type.
        DATA_TYPE m_eDataType = DATA_TYPE::STRING;
        // The name in the table's header, matched exactly.
        std::string m_szColumnName;
        // -1 until Initialize resolves it.
        int m_iColIndex = -1;
    };

    // The table's columns, in the asset's order.
    std::vector<ColumnInfo> m_columnInfos;
};

} // namespace Tolvan
