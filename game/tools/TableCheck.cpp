#include "game/tools/TableCheck.h"

#include "game/tables/BulletData.h"
#include "game/tables/BulletSpawnData.h"
#include "game/bullets/InFlightForecast.h"
#include "game/tools/LevelTemplates.h"

#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "framework/diagnostics/DebugEmpty.h"
#include "framework/tables/CSVData.h"
#include "platform/culture/Culture.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>

namespace Zibber {

namespace {

constexpr const char* kBulletFile = "BulletData.csv";
constexpr const char* kSpawnFile = "SpawnData.csv";

// Log lines of the table code while a tool runs, passed on to the sink that was installed.
// Captures nest: an inner one keeps passing lines to the outer one's sink.
struct LogCapture {
    LogCapture() : previous(Tolvan::DebugEmpty::sink()) {
        Lines().clear();
        if (previous != &Sink)
            Previous() = previous;
        Tolvan::DebugEmpty::SetSink(&Sink);
    }
    ~LogCapture() { Tolvan::DebugEmpty::SetSink(previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Takes the lines logged since the last call.
    static std::vector<std::string> Take() { return std::exchange(Lines(), {}); }

private:
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    static Tolvan::LogSink& Previous() {
        static Tolvan::LogSink sink = nullptr;
        return sink;
    }
    static void Sink(Tolvan::LogLevel level, std::string_view line) {
        Lines().emplace_back(line);
        if (Previous() != nullptr)
            Previous()(level, line);
    }

    Tolvan::LogSink previous;
};

// Points the resource root somewhere else for one scope.
struct RootOverride {
    explicit RootOverride(std::filesystem::path root) : previous(Engine::Resources::Root()) {
        Engine::Resources::SetRoot(std::move(root));
    }
    ~RootOverride() { Engine::Resources::SetRoot(previous); }
    RootOverride(const RootOverride&) = delete;
    RootOverride& operator=(const RootOverride&) = delete;
    std::filesystem::path previous;
};

// JSON text of a value; bytes that are not UTF-8 show as U+FFFD instead of failing the dump.
std::string Json(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string Quote(std::string_view text) {
    return Json(std::string(text));
}

// The number inside "<label>[" ... "]" of a log line, if there is one.
std::optional<int> Bracketed(std::string_view line, std::string_view label) {
    const std::size_t at = line.rfind(label);
    if (at == std::string_view::npos)
        return std::nullopt;
    int value = 0;
    bool any = false;
    for (std::size_t i = at + label.size(); i < line.size() && line[i] >= '0' && line[i] <= '9';
         ++i, any = true)
        value = value * 10 + (line[i] - '0');
    return any ? std::optional<int>(value) : std::nullopt;
}

std::string CellText(const Tolvan::CSVData& csv, int line, int column) {
    try {
        const auto& cell = csv.GetString(line, column);
        return cell ? Quote(*cell) : std::string("(none)");
    } catch (const std::exception&) {
        return "(none)";
    }
}

// One table's load, watched row by row.
struct TableRun {
    std::string file;
    std::optional<std::string> text;
    bool loaded = false;
    // Data line -> the row its parser built (rows that threw are absent), kept alive here
    // because rows that lose to an earlier key are dropped by the table.
    std::map<int, std::shared_ptr<const void>> built;
    // Row -> its data line, for the rows that made it into the table.
    std::map<const void*, int> lineOf;
};

void Add(TableCheck::Report& report, const std::string& file, int line, std::string message) {
    report.problems.push_back({file, line, std::move(message)});
}

std::string MissingMessage(const std::filesystem::path& folder) {
    return "missing in " + folder.generic_string() + ": the table stays empty";
}

// What a header cell that is not `name` may have been meant as: `name` behind a byte-order mark,
// or in other letter case or with spaces around it. Empty when it looks like another column, or
// is `name` itself: the last header cell, which the reader leaves unnamed without a CR.
std::string LookAlike(std::string_view cell, std::string_view name) {
    if (cell == name)
        return {};
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (cell.substr(0, kByteOrderMark.size()) == kByteOrderMark && cell.substr(kByteOrderMark.size()) == name)
        return Quote(name) + " behind a byte-order mark (save the file as UTF-8 without BOM)";
    const std::size_t first = cell.find_first_not_of(" \t");
    const std::size_t last = cell.find_last_not_of(" \t");
    const std::string_view trimmed = first == std::string_view::npos ? std::string_view() : cell.substr(first, last - first + 1);
    const bool sameLetters =
        trimmed.size() == name.size() && std::equal(trimmed.begin(), trimmed.end(), name.begin(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    if (!sameLetters)
        return {};
    return Quote(cell) + (trimmed.size() == cell.size() ? " (names are case-sensitive)" : " (names are not trimmed)");
}

// Reports why a table text gave an empty table; a missing file is reported by the caller.
void ExplainRefusedLoad(TableCheck::Report& report, const TableRun& run, std::span<const char* const> names) {
    if (!run.text)
        return;
    for (TableCheck::Problem& problem : TableCheck::WhyRefused(run.file, run.text, names, {}))
        report.problems.push_back(std::move(problem));
}

// Reports the header names and cells that are not UTF-8 text, each on its line.
void ReportNonUtf8Cells(TableCheck::Report& report, const std::string& file, const Tolvan::CSVData& csv) {
    for (int line = 0; line < csv.GetLineCount(); ++line) {
        for (int column = 0; column < csv.columnCount(); ++column) {
            const auto& cell = csv.GetString(line, column);
            if (!cell || Platform::Culture::IsValidUtf8(*cell))
                continue;
            Add(report, file, line + 1,
                (line == 0 ? "header name " + Quote(*cell) : CellText(csv, 0, column) + " cell " + Quote(*cell)) +
                    " is not UTF-8 text (bad bytes shown as U+FFFD)");
        }
    }
}

// Names every line with an odd number of double quotes. A quoted cell ends with its line, so such
// a quote is read as text or closes a cell early; the row rarely holds what was meant.
void ReportUnbalancedQuotes(TableCheck::Report& report, const TableRun& run) {
    if (!run.text)
        return;
    int line = 1;
    bool open = false;
    const auto endLine = [&] {
        if (open)
            Add(report, run.file, line,
                "unbalanced double quote: a quoted cell never runs on to the next line, so this line's "
                "quote is read as part of a cell");
        open = false;
        ++line;
    };
    for (const char c : *run.text) {
        if (c == '"')
            open = !open;
        else if (c == '\n')
            endLine();
    }
    endLine();
}

// Reports the cells that did not read as numbers, from the reader's log lines of one row.
void ReportCellFailures(TableCheck::Report& report, const std::string& file, const Tolvan::CSVData& csv,
                        int line, const std::vector<std::string>& log) {
    for (const auto& entry : log) {
        const auto column = Bracketed(entry, "ColIndex = [");
        if (entry.rfind("CSVData Get", 0) != 0 || !column)
            continue;
        const bool integer = entry.rfind("CSVData GetInt", 0) == 0;
        Add(report, file, line + 1,
            CellText(csv, 0, *column) + " cell " + CellText(csv, line, *column) + " is not " +
                (integer ? "an integer" : "a number") + ": it reads as 0");
    }
}

// Loads the table through `loadTable` (the game's own path), then once more through LoadData
// with the row class's parser and precache watched, so every row is traced to its line.
template <class Row, class Load> void RunTable(TableCheck::Report& report, TableRun& run, Load loadTable) {
    loadTable(run.text);
    LogCapture capture;
    const auto parser = [&](const Tolvan::CSVData& csv, int line) {
        LogCapture::Take();
        try {
            auto row = Row::ParseData(csv, line);
            ReportCellFailures(report, run.file, csv, line, LogCapture::Take());
            run.built[line] = row;
            return row;
        } catch (const std::exception& error) {
            LogCapture::Take();
            Add(report, run.file, line + 1, std::string("row failed and is skipped: ") + error.what());
            throw;
        }
    };
    const auto precache = [&](const Tolvan::CSVData& csv) {
        // A blank line reads as a row of zeros; the designer rarely means that.
        for (int line = 1; line < csv.GetLineCount(); ++line) {
            bool blank = true;
            for (int column = 0; column < csv.columnCount() && blank; ++column) {
                const auto& cell = csv.GetString(line, column);
                blank = !cell || cell->empty() || *cell == "\r";
            }
            if (blank)
                Add(report, run.file, line + 1, "blank line: it loads as a row of zeros");
        }
        ReportNonUtf8Cells(report, run.file, csv);
        return Row::PrecacheData(csv);
    };
    run.loaded = Row::LoadData(run.text, parser, precache);
    LogCapture::Take();
    if (!run.loaded)
        ExplainRefusedLoad(report, run, Row::ColumnNames());
}

// The volleys a spawn row can fire: its random list when that has two or more entries, else
// its "GroupID".
std::vector<int> VolleysOf(const BulletSpawnData& row) {
    if (row.m_iRandomGroupID && row.m_iRandomGroupID->size() >= 2)
        return *row.m_iRandomGroupID;
    return {row.bulletGroupID()};
}

// The play time of a row's last firing, or nullopt when it repeats forever. Firings come on the
// first frame at or after their time, a little late, so one due exactly at "LoopEnd" is already
// past it and schedules no more.
std::optional<float> LastFiring(const BulletSpawnData& row) {
    if (row.m_fLoopInterval <= 0.0f)
        return row.spawnTiming();
    if (row.m_fLoopEnd <= 0.0f)
        return std::nullopt;
    const float steps = std::max(0.0f, std::ceil((row.m_fLoopEnd - row.spawnTiming()) / row.m_fLoopInterval));
    return row.spawnTiming() + steps * row.m_fLoopInterval;
}

std::string Seconds(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

void CheckSpawnRows(TableCheck::Report& report, const TableRun& run) {
    std::optional<float> end = 0.0f;
    std::vector<int> endless;
    for (const auto& [key, row] : BulletSpawnData::Table()) {
        const auto found = run.lineOf.find(row.get());
        const int line = found == run.lineOf.end() ? 0 : found->second + 1;
        std::set<int> reported;
        for (int volley : VolleysOf(*row)) {
            if (BulletData::GetTableData(volley) == nullptr && reported.insert(volley).second)
                Add(report, run.file, line,
                    "volley " + std::to_string(volley) + " has no rows in " + kBulletFile +
                        ": it fires nothing");
        }
        const auto& list = row->m_iRandomGroupID;
        if (list && list->size() >= 2 &&
            std::count(list->begin(), list->end(), list->front()) ==
                static_cast<std::ptrdiff_t>(list->size()))
            Add(report, run.file, line,
                "\"RandomGroupID\" names only volley " + std::to_string(list->front()) +
                    ": after each pick nothing else is left, so every other firing picks volley 0");
        if (row->m_fLoopInterval > 0.0f && row->m_fLoopEnd > 0.0f && row->m_fLoopEnd <= row->spawnTiming())
            Add(report, run.file, line,
                "\"LoopEnd\" " + Seconds(row->m_fLoopEnd) + " is not after \"SpawnTiming\" " +
                    Seconds(row->spawnTiming()) + ": the row never repeats");
        const auto last = LastFiring(*row);
        if (!last)
            endless.push_back(key);
        else if (end)
            end = std::max(*end, *last);
    }
    if (!endless.empty()) {
        std::string keys;
        for (int key : endless)
            keys += (keys.empty() ? "" : ", ") + std::to_string(key);
        report.notes.push_back("the timeline repeats endlessly (rows with key " + keys +
                               "): a run ends only when the hero is hit");
    } else if (!BulletSpawnData::Table().empty()) {
        report.notes.push_back("the timeline ends after its last firing at about " + Seconds(*end) +
                               " s: a run that survives it ends with a result there");
    } else if (run.loaded) {
        Add(report, run.file, 0, "the table has no rows: every run ends at once");
    }
}

// The most bullets the timeline can have in flight at once at 60 frames a second, which the
// spawner makes ahead of a run.
void NoteInFlightPeak(TableCheck::Report& report) {
    std::vector<std::shared_ptr<BulletSpawnData>> rows;
    for (const auto& entry : BulletSpawnData::Table())
        rows.push_back(entry.second);
    const InFlightPeak peak = InFlightForecast::Predict(rows, 1.0f / 60.0f);
    if (peak.total == 0)
        return;
    std::string paths;
    for (const auto& [path, count] : peak.byResource)
        paths += (paths.empty() ? "" : ", ") + Quote(path) + " " + std::to_string(count);
    report.notes.push_back("at most " + std::to_string(peak.total) +
                           " bullets in flight at once at 60 frames a second (per template: " + paths +
                           "): the spawner makes them before a run");
}

// Why a bullet template cannot be made: a file that does not read as a template, or no file.
std::string TemplateProblem(const std::string& path, const std::filesystem::path& levelDir) {
    if (const auto file = Engine::Templates::FindFile(path)) {
        std::string error = "the file cannot be read";
        if (const auto text = Engine::Resources::ReadFile(*file))
            Engine::Template::Parse(*text, &error);
        return "bullet template " + Quote(path) + " is malformed (" + file->generic_string() + "): " + error;
    }
    return "bullet template " + Quote(path) + " does not exist (no " + Quote(path + ".json") + " under " +
           Engine::Resources::Root().generic_string() + " or " + levelDir.generic_string() +
           ", and none registered)";
}

// Templates are looked up as the game plays the level: see LevelTemplates.
void CheckTemplates(TableCheck::Report& report, const TableRun& run, const std::filesystem::path& levelDir) {
    const LevelTemplates level(levelDir);
    std::map<std::string, int> firstLine; // resource path -> first line naming it
    for (const auto& [group, rows] : BulletData::Table()) {
        for (const auto& row : rows) {
            const auto found = run.lineOf.find(row.get());
            const int line = found == run.lineOf.end() ? 0 : found->second + 1;
            const std::string& path = row->bulletResource();
            if (path.empty()) {
                Add(report, run.file, line, "empty \"BulletResource\": the row fires nothing");
                continue;
            }
            const auto [at, added] = firstLine.emplace(path, line);
            if (added && Engine::Templates::Find(path) == nullptr)
                Add(report, run.file, line, TemplateProblem(path, levelDir));
            (void)at;
        }
    }
}

} // namespace

std::vector<TableCheck::Problem> TableCheck::WhyRefused(const std::string& file, const std::optional<std::string>& text,
                                                        std::span<const char* const> columns,
                                                        const std::filesystem::path& folder) {
    if (!text)
        return {{file, 0, MissingMessage(folder)}};
    if (text->empty())
        return {{file, 0, "the file is empty: the table stays empty"}};
    std::string expected;
    for (const char* name : columns)
        expected += (expected.empty() ? "" : ",") + std::string(name);
    std::vector<Problem> problems;
    LogCapture capture;
    Tolvan::CSVData csv;
    if (!csv.ParseCSV(*text)) {
        for (std::string line : LogCapture::Take()) {
            const std::size_t cut = line.find("table = [], ");
            if (cut != std::string::npos)
                line.erase(0, cut + 12);
            for (std::size_t at = line.find('\n'); at != std::string::npos; at = line.find('\n', at))
                line.replace(at, 1, ", ");
            problems.push_back({file, 1,
                                "the header cannot be read: " + line + "; it must name the columns " + expected +
                                    ", each once; the table stays empty"});
        }
        return problems;
    }
    std::string missing;
    for (const char* name : columns) {
        int index = -1;
        if (csv.TryParseColumnIndex(name, index))
            continue;
        missing += (missing.empty() ? "" : ", ") + Quote(name);
        for (int column = 0; column < csv.columnCount(); ++column) {
            const auto& cell = csv.GetString(0, column);
            const std::string lookAlike = cell ? LookAlike(*cell, name) : std::string();
            if (!lookAlike.empty()) {
                missing += " (it has " + lookAlike + ")";
                break;
            }
        }
    }
    LogCapture::Take();
    if (missing.empty())
        return problems;
    std::string message = "precache failed: the header lacks " + missing + "; it must name the columns " +
                          expected + "; the table stays empty";
    if (text->find('\r') == std::string::npos)
        message += " (the file has LF line breaks: the reader needs CRLF, or the last column has no name)";
    problems.push_back({file, 1, message});
    return problems;
}

int TableCheck::Dump(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        err << "zibber tables dump: cannot read " << file.generic_string() << "\n";
        return 2;
    }
    LogCapture capture;
    const Tolvan::CSVData csv(file.string());
    const bool parsed = csv.dataPath().has_value();

    nlohmann::ordered_json columns = nlohmann::ordered_json::object();
    if (parsed) {
        // The reader names every header cell but the last; ask it for each one's index.
        for (int column = 0; column + 1 < csv.columnCount(); ++column) {
            const auto& name = csv.GetString(0, column);
            if (name)
                columns[*name] = csv.GetColumnIndex(*name);
        }
    }
    nlohmann::ordered_json head = nlohmann::ordered_json::object();
    head["path"] = file.generic_string();
    head["parsed"] = parsed;
    head["columnIndex"] = columns;
    head["lineCount"] = csv.GetLineCount();
    head["columnCount"] = csv.columnCount();
    head["gridLineCount"] = csv.gridLineCount();

    // One compact line per grid line keeps a table readable; the whole is still one JSON value.
    out << "{\n";
    for (auto it = head.begin(); it != head.end(); ++it)
        out << "  " << Quote(it.key()) << ": " << Json(it.value()) << ",\n";
    // Cells that are not UTF-8 show with U+FFFD and are listed by file line (1-based) and column.
    nlohmann::json notUtf8 = nlohmann::json::array();
    out << "  \"grid\": [";
    for (int line = 0; line < csv.gridLineCount(); ++line) {
        nlohmann::json cells = nlohmann::json::array();
        for (int column = 0; column < csv.columnCount(); ++column) {
            const auto& cell = csv.GetString(line, column);
            cells.push_back(cell ? nlohmann::json(*cell) : nlohmann::json(nullptr));
            if (cell && !Platform::Culture::IsValidUtf8(*cell))
                notUtf8.push_back({{"line", line + 1}, {"column", column}});
        }
        out << (line == 0 ? "\n    " : ",\n    ") << Json(cells);
    }
    out << (csv.gridLineCount() > 0 ? "\n  ],\n" : "],\n");
    out << "  \"notUtf8\": " << notUtf8.dump() << ",\n";
    out << "  \"log\": " << Json(LogCapture::Take()) << "\n}\n";
    return parsed ? 0 : 1;
}

TableCheck::Report TableCheck::Check(const std::filesystem::path& tablesDir) {
    Report report;
    std::filesystem::path dir = std::filesystem::absolute(tablesDir).lexically_normal();
    if (dir.filename().empty())
        dir = dir.parent_path();

    std::error_code error;
    if (!std::filesystem::is_directory(dir, error)) {
        Add(report, dir.generic_string(), 0,
            std::string(std::filesystem::exists(dir, error) ? "not a folder" : "no such folder") +
                ": expected a folder holding " + kBulletFile + " and " + kSpawnFile);
        return report;
    }

    TableRun bullets{kBulletFile, {}, false, {}, {}};
    TableRun spawns{kSpawnFile, {}, false, {}, {}};
    {
        RootOverride root(dir);
        bullets.text = Engine::Resources::LoadText("BulletData");
        spawns.text = Engine::Resources::LoadText("SpawnData");
    }
    for (TableRun* run : {&bullets, &spawns}) {
        if (!run->text)
            Add(report, run->file, 0, MissingMessage(dir));
        else if (!run->text->empty() && run->text->back() != '\n')
            report.notes.push_back(run->file + " has no final line break");
    }

    ReportUnbalancedQuotes(report, bullets);
    ReportUnbalancedQuotes(report, spawns);
    RunTable<BulletData>(report, bullets, [](const auto& text) { return BulletData::LoadTable(text); });
    RunTable<BulletSpawnData>(report, spawns,
                              [](const auto& text) { return BulletSpawnData::LoadTable(text); });

    // Rows that the parser built but the table does not hold lost to an earlier row's key.
    for (const auto& [line, row] : bullets.built)
        bullets.lineOf[row.get()] = line;
    for (const auto& [line, row] : spawns.built) {
        const auto* kept =
            BulletSpawnData::GetTableData(static_cast<const BulletSpawnData*>(row.get())->ID()).get();
        if (kept == row.get())
            spawns.lineOf[row.get()] = line;
    }
    for (const auto& [line, row] : spawns.built) {
        if (spawns.lineOf.count(row.get()) == 0) {
            const int key = static_cast<const BulletSpawnData*>(row.get())->ID();
            const auto* kept = BulletSpawnData::GetTableData(key).get();
            const auto first = spawns.lineOf.find(kept);
            Add(report, spawns.file, line + 1,
                "row failed and is skipped: key " + std::to_string(key) + " is already used on line " +
                    std::to_string(first == spawns.lineOf.end() ? 0 : first->second + 1));
        }
    }

    CheckSpawnRows(report, spawns);
    NoteInFlightPeak(report);
    CheckTemplates(report, bullets, dir);

    std::stable_sort(report.problems.begin(), report.problems.end(), [](const Problem& a, const Problem& b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
    std::size_t volleys = BulletData::Table().CountKey(), bulletRows = bullets.lineOf.size();
    report.notes.insert(report.notes.begin(),
                        std::to_string(bulletRows) + " bullet rows in " + std::to_string(volleys) +
                            " volleys, " + std::to_string(BulletSpawnData::Table().size()) + " spawn rows");
    return report;
}

void TableCheck::Print(const Report& report, std::ostream& out) {
    for (const Problem& problem : report.problems) {
        out << problem.file;
        if (problem.line > 0)
            out << ":" << problem.line;
        out << ": " << problem.message << "\n";
    }
    for (const std::string& note : report.notes)
        out << "note: " << note << "\n";
    if (report.ok())
        out << "ok\n";
    else
        out << report.problems.size() << (report.problems.size() == 1 ? " problem\n" : " problems\n");
}

std::filesystem::path TableCheck::DefaultTablesDir() {
    return Engine::Resources::Root() / "Tables";
}

} // namespace Zibber
