#pragma once
// A weighted reward table read from CSV: each row (columns "Key", "Group", "Weight", "RewardID",
// "RewardCount") belongs to a group, and a group picks one of its rows at random with a chance in
// proportion to its weight. TData is the row class itself, derived from TreasureData<TData> and
// made with a constructor without arguments. Groups are built on demand and cached until the
// next LoadData. Main thread only. Header only; users link Zibber::tolvan_persistence (or
// engine_device for the random source).

#include "engine/device/Random.h"
#include "framework/diagnostics/DebugEmpty.h"
#include "framework/tables/CSVData.h"
#include "framework/tables/DictionaryData.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tolvan {

template <class TData> class TreasureData : public DictionaryData<int, TData> {
    using Base = DictionaryData<int, TData>;

public:
    // The rows of one group in table order, with the sum of their weights.
    class GroupData {
    public:
        explicit GroupData(int iGroupID) : m_iGroupID(iGroupID) {}

        // Appends a row of this group and adds its weight; absent rows and rows of other groups
        // are ignored.
        void AddTreasure(const std::shared_ptr<TData>& argTreasure) {
            if (argTreasure == nullptr || argTreasure->groupID() != m_iGroupID)
                return;
            m_fTotalWeight += argTreasure->weight();
            m_lstTreasures.push_back(argTreasure);
        }

        // A row drawn with a chance in proportion to its weight; nullptr for an empty group.
        std::shared_ptr<TData> PickRandom() const {
            if (m_lstTreasures.empty())
                return nullptr;
            return PickAt(Engine::Random::Range(0.0f, m_fTotalWeight));
        }

        // The pick for a draw `fRandom` in [0, totalWeight]: the first row at which the running
        // sum of weights reaches the draw; the last row when rounding keeps every sum below it.
        // nullptr for an empty group.
        std::shared_ptr<TData> PickAt(float fRandom) const {
            if (m_lstTreasures.empty())
                return nullptr;
            float fSum = 0.0f;
            for (const std::shared_ptr<TData>& treasure : m_lstTreasures) {
                fSum += treasure->weight();
                if (fSum >= fRandom) {
                    LogPick(fRandom, fSum);
                    return treasure;
                }
            }
            LogPick(fRandom, fSum);
            return m_lstTreasures.back();
        }

        int groupID() const { return m_iGroupID; }
        // The sum of the rows' weights.
        float totalWeight() const { return m_fTotalWeight; }
        // The rows in the order added. Transient across AddTreasure.
        const std::vector<std::shared_ptr<TData>>& treasureList() const { return m_lstTreasures; }

    private:
        void LogPick(float fRandom, float fSum) const {
            DebugEmpty::LogFormat(
                "TreasureData.GroupData.PickRandom() - Total = {0}, Random value = {1}, cur weight = {2}",
                m_fTotalWeight, fRandom, fSum);
        }

        int m_iGroupID = 0;
        float m_fTotalWeight = 0.0f;
        std::vector<std::shared_ptr<TData>> m_lstTreasures;
    };

    // Column indexes, resolved by PrecacheData (0 until then).
    static inline int COL_INDEX_DATA_KEY = 0;
    static inline int COL_INDEX_GROUP = 0;
    static inline int COL_INDEX_WEIGHT = 0;
    static inline int COL_INDEX_REWARD_ID = 0;
    static inline int COL_INDEX_REWARD_COUNT = 0;

    // Replaces the table with the rows of a table text and empties the group cache, so no group
    // keeps rows of the previous table. False as DictionaryData::LoadData.
    static bool LoadData(std::optional<std::string_view> argData) {
        s_dicGroups().clear();
        return Base::LoadData(
            argData, [](const CSVData& csv, int row) { return ParseData(&csv, row); },
            [](const CSVData& csv) { return PrecacheData(&csv); });
    }

    // Resolves the five columns in the order Key, Group, Weight, RewardID, RewardCount; false at
    // the first missing one (logged with the table path and the column) and for an absent table.
    static bool PrecacheData(const CSVData* argCsvData) {
        if (argCsvData == nullptr)
            return false;
        const std::pair<const char*, int*> columns[] = {{"Key", &COL_INDEX_DATA_KEY},
                                                        {"Group", &COL_INDEX_GROUP},
                                                        {"Weight", &COL_INDEX_WEIGHT},
                                                        {"RewardID", &COL_INDEX_REWARD_ID},
                                                        {"RewardCount", &COL_INDEX_REWARD_COUNT}};
        for (const auto& [name, index] : columns) {
            if (!argCsvData->TryParseColumnIndex(name, *index)) {
                DebugEmpty::LogErrorFormat("load col failed. table = [{0}], col = [{1}]",
                                           argCsvData->dataPath().value_or(std::string()), name);
                return false;
            }
        }
        return true;
    }

    // A new row of data line `argRowIndex`; empty cells read as 0. nullptr for an absent table.
    static std::shared_ptr<TData> ParseData(const CSVData* argCsvData, int argRowIndex) {
        if (argCsvData == nullptr)
            return nullptr;
        auto row = std::make_shared<TData>();
        row->m_iKey = argCsvData->GetInt(argRowIndex, COL_INDEX_DATA_KEY, 0, true);
        row->m_iGroup = argCsvData->GetInt(argRowIndex, COL_INDEX_GROUP, 0, true);
        row->m_fWeight = argCsvData->GetFloat(argRowIndex, COL_INDEX_WEIGHT, 0.0f, true);
        row->m_iRewardID = argCsvData->GetInt(argRowIndex, COL_INDEX_REWARD_ID, 0, true);
        row->m_iRewardCount = argCsvData->GetInt(argRowIndex, COL_INDEX_REWARD_COUNT, 0, true);
        return row;
    }

    // The group's rows in table order; built from the table on the first request and cached.
    // Never null; a group without rows is empty.
    static std::shared_ptr<GroupData> GetGroupData(int argGroupID) {
        auto& groups = s_dicGroups();
        const auto found = groups.find(argGroupID);
        if (found != groups.end())
            return found->second;
        auto group = std::make_shared<GroupData>(argGroupID);
        for (const auto& entry : Base::s_dicData())
            if (entry.second->groupID() == argGroupID)
                group->AddTreasure(entry.second);
        groups.emplace(argGroupID, group);
        return group;
    }

    // A weighted pick of the group; nullptr for a group without rows.
    static std::shared_ptr<TData> PickRandomTreasure(int argGroupID) {
        return GetGroupData(argGroupID)->PickRandom();
    }

    int dataKey() const override { return m_iKey; }
    int groupID() const { return m_iGroup; }
    float weight() const { return m_fWeight; }
    int rewardID() const { return m_iRewardID; }
    int rewardCount() const { return m_iRewardCount; }

    int m_iKey = 0;
    int m_iGroup = 0;
    float m_fWeight = 0.0f;
    int m_iRewardID = 0;
    int m_iRewardCount = 0;

private:
    // Group id -> group; lives for the process.
    static std::map<int, std::shared_ptr<GroupData>>& s_dicGroups() {
        static std::map<int, std::shared_ptr<GroupData>> groups;
        return groups;
    }
};

} // namespace Tolvan
