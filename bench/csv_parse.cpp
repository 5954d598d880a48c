// Parse speed of a table text: our cell scanner (CSVData::ParseCSV, grid and column index
// included) against the std::regex form of the cell grammar, over the same generated 1 MB table.
// And the memory a parsed table holds for a text of one wide header and many short lines, which
// must follow the size of the text rather than its widest line times its number of lines.

#include "framework/tables/CSVData.h"
#include "tests/framework/tables/CsvRegexReference.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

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

// Heap bytes in use (arena and separately mapped blocks), from the C library's allocator.
double HeapBytesInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks) + static_cast<double>(info.hblkhd);
}

// 16 KB: a header naming 1000 columns, then 10000 empty lines.
std::string WideTallText() {
    std::string text;
    for (int column = 0; column < 1000; ++column) {
        text += 'c';
        text += std::to_string(column);
        text += ',';
    }
    text += "\r\n";
    text.append(16384 - text.size(), '\n');
    return text;
}

void BM_ScannerWideTallText(benchmark::State& state) {
    const std::string text = WideTallText();
    double held = 0.0;
    for (auto _ : state) {
        const double before = HeapBytesInUse();
        Tolvan::CSVData csv;
        benchmark::DoNotOptimize(csv.ParseCSV(text));
        held = HeapBytesInUse() - before;
        benchmark::DoNotOptimize(csv.GetLineCount());
    }
    state.counters["held_bytes"] = held;
    state.counters["held_per_text_byte"] = held / static_cast<double>(text.size());
}
BENCHMARK(BM_ScannerWideTallText)->Unit(benchmark::kMillisecond);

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
