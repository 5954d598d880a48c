#pragma once
// Tells the player, on standard error and once per table, why one of the game's own tables
// loaded empty, in the words of `zibber tables check`. Without it a game whose tables are
// missing or broken only ends every run at once. The tables' resource loaders call it; the told
// tables are forgotten with the framework's statics. Main thread only.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Zibber {

class TableNotice {
public:
    // After the table at `resourcePath` ("Tables/SpawnData") was loaded from the resources
    // (`text` absent: there was none) for a row class needing `columns`: when `empty`, says why,
    // with what it means for a run (`consequence`), unless it was said before.
    static void AfterLoad(std::string_view resourcePath, const std::optional<std::string>& text,
                          std::span<const char* const> columns, bool empty, std::string_view consequence);
};

} // namespace Zibber
