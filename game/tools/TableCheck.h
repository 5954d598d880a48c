#pragma once
// The level designer's table tools behind `zibber tables`: a dump of how the CSV reader reads a
// file, and a check that loads the bullet and spawn tables the way the game does and lists what
// is wrong with them, with file line numbers. Main thread only: the check loads the game's global
// tables and briefly points the resource root at the folder it checks.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Zibber {

class TableCheck {
public:
    // One thing wrong with a table.
    struct Problem {
        std::string file; // file name, e.g. "SpawnData.csv"
        int line = 0;     // 1-based line of the file; 0 for the file as a whole
        std::string message;
    };

    // What a check found.
    struct Report {
        std::vector<Problem> problems;
        // Facts worth a designer's eye that are not faults: row counts, when the table ends.
        std::vector<std::string> notes;
        bool ok() const { return problems.empty(); }
    };

    // Writes, as JSON, how the CSV reader reads the file: the column index, the line count and
    // the grid (one array per line, absent cells as null), plus the reader's log lines. Answers
    // the exit code: 0 when the text parsed, 1 when it did not, 2 when the file cannot be read
    // (then only a message goes to `err`).
    static int Dump(const std::filesystem::path& file, std::ostream& out, std::ostream& err);

    // Loads `tablesDir`/BulletData and `tablesDir`/SpawnData as the game does and checks them
    // (only that the folder is missing when it is);
    // bullet templates are looked up as `zibber sim --tables` plays them: in the game's
    // resources, then in `tablesDir`'s own (LevelTemplates). The game's tables hold the checked
    // content afterwards; the resource root and the template lookup are restored.
    static Report Check(const std::filesystem::path& tablesDir);

    // Why a table text loads an empty table for a row class that needs `columns`, in the words of
    // Check: no file (absent `text`; `folder` is where it was looked for), an empty file, a
    // header the reader cannot index, or columns the header lacks. Empty when the header is fine.
    static std::vector<Problem> WhyRefused(const std::string& file, const std::optional<std::string>& text,
                                           std::span<const char* const> columns,
                                           const std::filesystem::path& folder);

    // Prints a report as "file:line: message" lines, the notes, and a summary line.
    static void Print(const Report& report, std::ostream& out);

    // The folder `zibber tables check` reads without an argument: Tables under the resource root.
    static std::filesystem::path DefaultTablesDir();
};

} // namespace Zibber
