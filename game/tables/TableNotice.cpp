/*
 * Remembers which resource paths were already explained, so an empty load asks
 * TableCheck::WhyRefused for reasons and prints them at most once until the next static reset.
 */
#include "game/tables/TableNotice.h"

#include "game/tools/TableCheck.h"

#include "engine/core/Resources.h"
#include "framework/behaviour/StaticReset.h"

#include <filesystem>
#include <iostream>
#include <set>

namespace Zibber {

namespace {

// The set is never deleted and the reset only clears it, so returned references stay valid. The
// hook is registered once, on first use.
std::set<std::string, std::less<>>& Told() {
    static std::set<std::string, std::less<>>* told = [] {
        Tolvan::RegisterStaticReset([] { Told().clear(); });
        return new std::set<std::string, std::less<>>();
    }();
    return *told;
}

} // namespace

void TableNotice::AfterLoad(std::string_view resourcePath, const std::optional<std::string>& text,
                            std::span<const char* const> columns, bool empty, std::string_view consequence) {
    // Testing `empty` first matters: a good load must not mark the path as told.
    if (!empty || !Told().emplace(resourcePath).second)
        return;
    const std::filesystem::path path{std::string(resourcePath)};
    const auto file = Engine::Resources::Find(resourcePath);
    const std::string fileName = file ? file->filename().string() : path.filename().string() + ".csv";
    std::vector<TableCheck::Problem> problems =
        TableCheck::WhyRefused(fileName, text, columns, Engine::Resources::Root() / path.parent_path());
    if (problems.empty()) // the header is fine: no row loaded
        problems.push_back({fileName, 0, "the table has no rows"});
    for (const TableCheck::Problem& problem : problems) {
        std::cerr << "zibber: the table " << resourcePath << " is empty, so " << consequence << ": "
                  << problem.file;
        if (problem.line > 0)
            std::cerr << ":" << problem.line;
        std::cerr << ": " << problem.message << "\n";
    }
}

} // namespace Zibber
