/*
 * Turns coupon rows into JSON and back and finds the row that accepts a typed code. GetValidCoupon
 * walks the table that TableData loads on first use, passes over excluded groups, and tries each
 * row's pattern and then its fixed code, so the first accepting row wins. Matching changes no row,
 * so callers that want a group left out have to name it on each call.
 */
#include "framework/online/InCouponData.h"

#include <algorithm>
#include <cctype>

namespace Tolvan {

namespace {

// Takes the first character of a text, or an integer as a character code: 90 gives 'Z', while 200
// is out of range and gives '\0'. CheckCharacter reads '\0' as "any digit".
char PatternCharacter(const nlohmann::json& value) {
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        return text.empty() ? '\0' : text[0];
    }
    if (value.is_number_integer()) {
        const auto code = value.get<long long>();
        return code >= 0 && code < 128 ? static_cast<char>(code) : '\0';
    }
    return '\0';
}

template <class T>
void Read(const nlohmann::json& tree, const char* key, T& field) {
    const auto found = tree.find(key);
    // A missing or null member leaves the field as it was, while a value of the wrong type makes
    // get throw.
    if (found != tree.end() && !found->is_null())
        field = found->get<T>();
}

} // namespace

void from_json(const nlohmann::json& tree, InCouponData& row) {
    Read(tree, "Key", row.Key);
    Read(tree, "Group", row.Group);
    for (std::size_t i = 0; i < InCouponData::CODE_LENGTH; ++i) {
        // JSON members count from 1 and the array from 0, so "v10" fills v[9]. Unlike Read, a null
        // here sets the slot to '\0'.
        const auto found = tree.find("v" + std::to_string(i + 1));
        if (found != tree.end())
            row.v[i] = PatternCharacter(*found);
    }
    Read(tree, "NoRandomValue", row.NoRandomValue);
    for (std::size_t i = 0; i < 3; ++i) {
        Read(tree, ("Reward_PriceType_" + std::to_string(i + 1)).c_str(), row.Reward_PriceType[i]);
        Read(tree, ("Reward_PriceCount_" + std::to_string(i + 1)).c_str(), row.Reward_PriceCount[i]);
    }
}

void to_json(nlohmann::json& tree, const InCouponData& row) {
    tree = nlohmann::json::object();
    tree["Key"] = row.Key;
    tree["Group"] = row.Group;
    for (std::size_t i = 0; i < InCouponData::CODE_LENGTH; ++i)
        tree["v" + std::to_string(i + 1)] = row.v[i] == '\0' ? std::string() : std::string(1, row.v[i]);
    tree["NoRandomValue"] = row.NoRandomValue;
    for (std::size_t i = 0; i < 3; ++i) {
        tree["Reward_PriceType_" + std::to_string(i + 1)] = row.Reward_PriceType[i];
        tree["Reward_PriceCount_" + std::to_string(i + 1)] = row.Reward_PriceCount[i];
    }
}

const InCouponData::Table& InCouponData::TableData() {
    if (table() == nullptr)
        LoadTable(TABLE_PATH, false);
    return *table();
}

std::shared_ptr<InCouponData> InCouponData::GetTableData(int argId) {
    // Called for its loading alone; the lookup by id needs the table in place.
    TableData();
    return GetTableDataInternal(argId);
}

bool InCouponData::CheckCharacter(char argKey, char argInput) {
    // A pattern digit is a wildcard, not itself: '7' accepts '3'. Letters must match in case, so
    // 'Z' refuses 'z'. The casts matter because isdigit is undefined for negative char values.
    if (argKey == '\0' || std::isdigit(static_cast<unsigned char>(argKey)))
        return std::isdigit(static_cast<unsigned char>(argInput)) != 0;
    return argKey == argInput;
}

bool InCouponData::IsValid(std::string_view argCoupon) const {
    if (argCoupon.size() < CODE_LENGTH)
        return false;
    for (std::size_t i = 0; i < CODE_LENGTH; ++i)
        if (!CheckCharacter(v[i], argCoupon[i]))
            return false;
    return true;
}

bool InCouponData::IsValidFixed(std::string_view argCoupon) const {
    // Sizes must agree before std::equal, which reads as many characters from NoRandomValue as
    // argCoupon holds. An empty NoRandomValue means the row has no fixed code.
    if (argCoupon.empty() || NoRandomValue.empty() || argCoupon.size() != NoRandomValue.size())
        return false;
    return std::equal(argCoupon.begin(), argCoupon.end(), NoRandomValue.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

std::shared_ptr<InCouponData> InCouponData::GetValidCoupon(std::string_view argCoupon,
                                                           const std::vector<int>* argExceptionGroups) {
    for (const auto& [key, row] : TableData()) {
        if (!row)
            continue;
        // A null list excludes nothing. An excluded row does not end the search, so a later row of
        // another group may still accept the code.
        if (argExceptionGroups != nullptr &&
            std::find(argExceptionGroups->begin(), argExceptionGroups->end(), row->Group) != argExceptionGroups->end())
            continue;
        if (row->IsValid(argCoupon) || row->IsValidFixed(argCoupon))
            return row;
    }
    return nullptr;
}

} // namespace Tolvan
