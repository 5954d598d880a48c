// Arbitrary bytes read as a few record types by the binary serializer: every input either reads
// as a value that writes back to the same bytes' tree, or answers the default; nothing crashes.

#include "engine/math/Math.h"
#include "framework/persistence/PrefsData.h"
#include "framework/persistence/Serializer.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Spot {
    std::string name;
    Engine::Vector3 position;
    std::vector<std::int32_t> counts;
    std::uint8_t level = 0;
    float share = 0.0f;
    double total = 0.0;
    bool operator==(const Spot&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Spot, name, position, counts, level, share, total)

enum class Mode { OFF = 0, ON = 1 };

template <class T> void ReadAs(std::span<const std::uint8_t> bytes, const T& fallback) {
    const Tolvan::BinaryFormatter& formatter = Tolvan::PrefsData<T>::defaultBinaryFormatter();
    const T value = Tolvan::Serializer::DeSerialize<T>(bytes, &formatter, fallback);
    // Whatever was read writes and reads back equal.
    const std::vector<std::uint8_t> again = formatter.Serialize(value);
    const T back = formatter.Deserialize<T>(again);
    if (!Tolvan::detail::SameTree(formatter.ToJson(back), formatter.ToJson(value)))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    ReadAs<std::int32_t>(bytes, -1);
    ReadAs<std::uint8_t>(bytes, 7);
    ReadAs<float>(bytes, 0.5f);
    ReadAs<Mode>(bytes, Mode::OFF);
    ReadAs<std::string>(bytes, "fallback");
    ReadAs<Spot>(bytes, Spot{});
    ReadAs<std::shared_ptr<Spot>>(bytes, nullptr);
    ReadAs<std::map<std::string, std::vector<double>>>(bytes, {});
    return 0;
}
