// The JSON tables reader: a text read as the rows of a keyed table whose row class has fields of
// the usual kinds (integers of two widths, an unsigned count, a float, a text, a list).
#include "framework/tables/JsonData.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

class FuzzRow : public Tolvan::JsonData<int, FuzzRow> {
public:
    int Id() const override { return Key; }
    void Id(int value) override { Key = value; }

    int Key = 0;
    std::int64_t Stamp = 0;
    unsigned Count = 0;
    float Weight = 0.0f;
    std::string Text;
    std::vector<int> Items;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(FuzzRow, Key, Stamp, Count, Weight, Text, Items)

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto rows = FuzzRow::getJsonArray(text))
        (void)FuzzRow::arrayToJson(*rows);
    return 0;
}
