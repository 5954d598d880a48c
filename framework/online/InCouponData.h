#pragma once
// The in-game coupon table "tables/InCouponTable.json": each row accepts either a fixed code
// (NoRandomValue, any letter case) or codes of ten characters that follow its pattern v1 ... v10
// (a letter stands for itself; a digit or the empty character for any digit). A code typed by
// the player is only compared with the rows, never used to build anything. Main thread only.

#include "framework/tables/JsonData.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tolvan {

class InCouponData : public JsonData<int, InCouponData> {
public:
    static constexpr const char* TABLE_PATH = "tables/InCouponTable.json";
    static constexpr std::size_t CODE_LENGTH = 10;

    int Key = 0;
    int Group = 0;
    std::array<char, CODE_LENGTH> v{}; // v1 ... v10; '\0' is the empty character
    std::string NoRandomValue;
    std::array<int, 3> Reward_PriceType{};
    std::array<double, 3> Reward_PriceCount{};

    int Id() const override { return Key; }
    void Id(int value) override { Key = value; }
    int groupID() const { return Group; }
    int RewardType(int index) const { return index >= 1 && index <= 3 ? Reward_PriceType[index - 1] : 0; }
    double RewardAmount(int index) const { return index >= 1 && index <= 3 ? Reward_PriceCount[index - 1] : 0.0; }

    // The table, loaded from TABLE_PATH on first use.
    static const Table& TableData();
    static std::shared_ptr<InCouponData> GetTableData(int argId);

    bool IsValid(std::string_view argCoupon) const;
    static bool CheckCharacter(char argKey, char argInput);
    bool IsValidFixed(std::string_view argCoupon) const;
    // The first row, in table order, outside argExceptionGroups that accepts the code.
    static std::shared_ptr<InCouponData> GetValidCoupon(std::string_view argCoupon,
                                                        const std::vector<int>* argExceptionGroups = nullptr);
};

// Rows as JSON: {"Key": 1, "Group": 1, "v1": "Z" ... "v10": "0", "NoRandomValue": "",
// "Reward_PriceType_1": 1, "Reward_PriceCount_1": 100, ...}; a pattern character may also be a
// character code. Missing members keep their defaults.
void from_json(const nlohmann::json& tree, InCouponData& row);
void to_json(nlohmann::json& tree, const InCouponData& row);

} // namespace Tolvan
