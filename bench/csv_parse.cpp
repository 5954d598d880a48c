// Parse speed of a table text: our cell scanner (CSVData::ParseCSV, grid and column index
// included) against the std::regex form of the cell grammar, over the same generated 1 MB table.

#include "framework/tables/CSVData.h"
#include "tests/framework/tables/CsvRegexReference.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

// A bullet-table-like text of about `bytes` bytes: CRLF line breaks and a final one, numbers,
// resource paths, some empty cells and quoted cells holding commas and doubled quotes.
std::string GenerateTable(std::size_t bytes) {
    std::mt19937 random(7u);
    std::uniform_int_distribution<int> number(-500, 5000);
    std::uniform_int_distribution<int> kind(0, 9);
    std::string text = "Key,Group,isCircle,Pos_X,Pos_Y,MoveSpeed,MoveDirection,LifeTime,Note,BulletResource\r\n";
    char number_text[32];
    for (int key = 1; text.size() < bytes; ++key) {
        std::snprintf(number_text, sizeof number_text, "%d,%d,%d,", key, key / 4, key % 2);
        text.append(number_text);
        for (int i = 0; i < 5; ++i) {
            std::snprintf(number_text, sizeof number_text, "%.2f,", number(random) / 100.0);
            text.append(number_text);
        }
        switch (kind(random)) {
        case 0: text.append("\"fast, then slow\","); break;
        case 1: text.append("\"the \"\"ring\"\" volley\","); break;
        case 2: text.append(","); break;
        default: text.append("plain note,"); break;
        }
        std::snprintf(number_text, sizeof number_text, "Bullets/Bullet_%d\r\n", key % 7);
        text.append(number_text);
    }
    return text;
}

const std::string& Table() {
    static const std::string text = GenerateTable(1u << 20);
    return text;
}

// Both sides must read the same grid, or the comparison means nothing.
void CheckSameGrid() {
    Tolvan::CSVData csv;
    const auto reference = CsvRegexReference::SplitTable(Table());
    bool same = csv.ParseCSV(Table()) && csv.gridLineCount() == static_cast<int>(reference.size());
    for (int line = 0; same && line < csv.gridLineCount(); ++line) {
        const auto& cells = reference[static_cast<std::size_t>(line)];
        for (int column = 0; same && column < csv.columnCount(); ++column) {
            const auto& cell = csv.GetString(line, column);
            same = column < static_cast<int>(cells.size()) ? cell == cells[static_cast<std::size_t>(column)] : !cell;
        }
    }
    if (!same) {
        std::fprintf(stderr, "csv_parse: the scanner and the regex reference disagree\n");
        std::abort();
    }
}

void BM_ScannerParseCSV(benchmark::State& state) {
    const std::string& text = Table();
    for (auto _ : state) {
        Tolvan::CSVData csv;
        benchmark::DoNotOptimize(csv.ParseCSV(text));
        benchmark::DoNotOptimize(csv.GetLineCount());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ScannerParseCSV)->Unit(benchmark::kMillisecond);

void BM_RegexReferenceSplit(benchmark::State& state) {
    const std::string& text = Table();
    for (auto _ : state) {
        auto lines = CsvRegexReference::SplitTable(text);
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_RegexReferenceSplit)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    CheckSameGrid();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
