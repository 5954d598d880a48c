#include "game/tables/BulletSpawnData.h"
#include "game/tables/TableColumns.h"
#include "game/tables/TableNotice.h"

#include "engine/core/Resources.h"
#include "engine/device/Random.h"
#include "framework/behaviour/StaticReset.h"
#include "framework/diagnostics/DebugEmpty.h"
#include "game/tables/BulletData.h"

#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

namespace Zibber {

namespace {

// The columns in table order; PrecacheData resolves them into Columns() in this order.
enum Column {
    KEY,
    GROUP_ID,
    SPAWN_TIMING,
    LOOP_INTERVAL,
    LOOP_END,
    LOOP_ANGLE_ADDER,
    RANDOM_GROUP_ID,
    COLUMN_COUNT
};

constexpr std::array<const char*, COLUMN_COUNT> kColumnNames = {
    "key", "GroupID", "SpawnTiming", "LoopInterval", "LoopEnd", "LoopAngleAdder", "RandomGroupID"};

std::array<int, COLUMN_COUNT>& Columns() {
    static std::array<int, COLUMN_COUNT> columns{};
    return columns;
}

// Whether the table has been loaded once; the first use of the table loads it. A fresh world
// (the behaviour statics' reset) forgets the rows and the flag, so its first use loads the
// resources again as a new process would, instead of keeping whatever the last world left.
bool& Loaded() {
    static bool loaded = [] {
        Tolvan::RegisterStaticReset([] {
            BulletSpawnData::LoadTable(std::nullopt);
            Loaded() = false;
        });
        return false;
    }();
    return loaded;
}

BulletSpawnData::BulletLauncher& Launcher() {
    static BulletSpawnData::BulletLauncher launcher;
    return launcher;
}

// One part of a "RandomGroupID" cell: an optionally signed decimal integer, spaces around allowed.
int ParseGroupPart(std::string_view part) {
    std::string_view text = part;
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    // from_chars reads a minus itself but no plus, so a plus is stripped first; a minus right
    // after it ("+-5") would then pass for the only sign.
    const bool plus = !text.empty() && text.front() == '+';
    if (plus)
        text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || (plus && text.front() == '-') || error != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument("RandomGroupID part [" + std::string(part) + "] is not an integer");
    return value;
}

// The angle offset wrapped into (0, 360] when positive and [-360, 0) when negative. fmod gives
// the value repeated subtraction of 360 would, in bounded time for any input.
float WrapAngleAdder(float sum) {
    if (sum > 0.0f) {
        const float wrapped = std::fmod(sum, 360.0f);
        return wrapped == 0.0f ? 360.0f : wrapped;
    }
    if (sum < 0.0f) {
        const float wrapped = std::fmod(sum, 360.0f);
        return wrapped == 0.0f ? -360.0f : wrapped;
    }
    return 0.0f;
}

} // namespace

void BulletSpawnData::LoadTable() {
    const auto text = Engine::Resources::LoadText(TABLE_PATH);
    if (text) {
        LoadTable(*text);
    } else {
        Loaded() = true;
        DictionaryData::LoadData(std::nullopt, &BulletSpawnData::ParseData, &BulletSpawnData::PrecacheData);
    }
    TableNotice::AfterLoad(TABLE_PATH, text, ColumnNames(), s_dicData().empty(), "every run ends at once");
}

bool BulletSpawnData::LoadTable(std::optional<std::string_view> argText) {
    Loaded() = true;
    return LoadData(argText, &BulletSpawnData::ParseData, &BulletSpawnData::PrecacheData);
}

bool BulletSpawnData::PrecacheData(const Tolvan::CSVData& argCsv) {
    return detail::ResolveColumns(argCsv, kColumnNames, Columns());
}

std::shared_ptr<BulletSpawnData> BulletSpawnData::ParseData(const Tolvan::CSVData& argCsv, int argRow) {
    const auto& c = Columns();
    auto row = std::make_shared<BulletSpawnData>();
    row->m_iKey = argCsv.GetInt(argRow, c[KEY]);
    // A table row under the repetition key would be taken for a repetition and rewritten in place
    // by CreateLoopData, corrupting the shared row for every later run.
    if (row->m_iKey == LOOP_DATA_KEY)
        throw std::invalid_argument("key " + std::to_string(LOOP_DATA_KEY) + " is reserved for repetitions");
    row->m_iBulletGroupID = argCsv.GetInt(argRow, c[GROUP_ID]);
    row->m_fSpawnTiming = argCsv.GetFloat(argRow, c[SPAWN_TIMING]);
    row->m_fLoopInterval = argCsv.GetFloat(argRow, c[LOOP_INTERVAL]);
    row->m_fLoopEnd = argCsv.GetFloat(argRow, c[LOOP_END]);
    row->m_fLoopAngleAdder = argCsv.GetFloat(argRow, c[LOOP_ANGLE_ADDER]);
    const auto& groups = argCsv.GetString(argRow, c[RANDOM_GROUP_ID]);
    if (groups && !groups->empty()) {
        std::vector<int> list;
        std::string_view rest = *groups;
        for (;;) {
            const std::size_t colon = rest.find(':');
            list.push_back(ParseGroupPart(rest.substr(0, colon)));
            if (colon == std::string_view::npos)
                break;
            rest.remove_prefix(colon + 1);
        }
        row->m_iRandomGroupID = std::move(list);
    }
    return row;
}

std::span<const char* const> BulletSpawnData::ColumnNames() {
    return kColumnNames;
}

std::shared_ptr<BulletSpawnData> BulletSpawnData::GetTableData(int key) {
    if (!Loaded())
        LoadTable();
    return GetDataInternal(key);
}

const BulletSpawnData::TableType& BulletSpawnData::Table() {
    if (!Loaded())
        LoadTable();
    return s_dicData();
}

void BulletSpawnData::SetBulletLauncher(BulletLauncher launcher) {
    Launcher() = std::move(launcher);
}

const BulletSpawnData::BulletLauncher& BulletSpawnData::bulletLauncher() {
    return Launcher();
}

void BulletSpawnData::SpawnBullet(Engine::Transform* argParent) {
    int group = m_iBulletGroupID;
    if (m_iRandomGroupID && m_iRandomGroupID->size() >= 2) {
        // The candidates are the entries other than the last pick; counted and then walked to,
        // so a volley in the middle of a run allocates nothing.
        int candidates = 0;
        for (int entry : *m_iRandomGroupID)
            if (entry != m_iLastRandomGroupID)
                ++candidates;
        int pick = 0;
        if (candidates > 0) {
            int remaining = Engine::Random::Range(0, candidates);
            for (int entry : *m_iRandomGroupID) {
                if (entry == m_iLastRandomGroupID)
                    continue;
                if (remaining-- == 0) {
                    pick = entry;
                    break;
                }
            }
        }
        m_iLastRandomGroupID = pick;
        group = pick;
    }
    const auto* rows = BulletData::GetTableData(group);
    if (rows == nullptr)
        return;
    const BulletLauncher& launch = Launcher();
    if (!launch) {
        Tolvan::DebugEmpty::LogWarningFormat(
            "BulletSpawnData.SpawnBullet() - no bullet launcher, group = {0}", group);
        return;
    }
    for (const auto& row : *rows)
        launch(row, argParent, this);
}

std::shared_ptr<BulletSpawnData> BulletSpawnData::CreateLoopData(float argPlayTime) {
    if (m_fLoopInterval <= 0.0f)
        return nullptr;
    if (m_fLoopEnd > 0.0f && m_fLoopEnd < argPlayTime)
        return nullptr;
    std::shared_ptr<BulletSpawnData> next;
    if (m_iKey == LOOP_DATA_KEY)
        next = weak_from_this().lock();
    if (!next) {
        next = std::make_shared<BulletSpawnData>();
        next->m_iKey = LOOP_DATA_KEY;
        next->m_iBulletGroupID = m_iBulletGroupID;
        next->m_fLoopInterval = m_fLoopInterval;
        next->m_fLoopEnd = m_fLoopEnd;
        next->m_fLoopAngleAdder = m_fLoopAngleAdder;
        next->m_iLastRandomGroupID = m_iLastRandomGroupID;
        next->m_iRandomGroupID = m_iRandomGroupID;
    }
    next->m_fSpawnTiming = argPlayTime + m_fLoopInterval;
    next->m_fLastAngleAdder = WrapAngleAdder(m_fLastAngleAdder + m_fLoopAngleAdder);
    return next;
}

} // namespace Zibber
