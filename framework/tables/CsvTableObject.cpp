/*
 * Resolves a stored column name to its index in a loaded table, logging a failed lookup.
 */
#include "framework/tables/CsvTableObject.h"

#include "framework/diagnostics/DebugEmpty.h"

namespace Tolvan {

bool CsvTableObject::ColumnInfo::Initialize(const CSVData* argCsvData) {
    // Returns without logging and leaves m_iColIndex as it was.
    if (argCsvData == nullptr)
        return false;
    if (argCsvData->TryParseColumnIndex(m_szColumnName, m_iColIndex))
        return true;
    const auto& path = argCsvData->dataPath();
    // A table without a path is logged with empty parentheses.
    DebugEmpty::LogErrorFormat("ColumnInfo.Initialize({0}) is failed! columnName = [{1}]", path ? *path : std::string(),
                               m_szColumnName);
    return false;
}

} // namespace Tolvan
