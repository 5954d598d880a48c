#pragma once
// One event of the spawn timeline ("Tables/SpawnData"): at a second of play time it fires one
// volley of the bullet table, or one picked at random from a list, and may repeat at an interval
// with a rotating circle angle. Table rows are global, shared by all runs and live for the
// process; repetition records (key LOOP_DATA_KEY) are made during a run and owned by the
// spawner. Main thread only.
//
// Launching a bullet goes through the launcher hook: the bullet component installs its
// Bullet::SpawnBullet(row, parent, spawn) with SetBulletLauncher, for example
//     BulletSpawnData::SetBulletLauncher([](const std::shared_ptr<BulletData>& row,
//         Engine::Transform* parent, const BulletSpawnData* spawn) { Bullet::SpawnBullet(row, parent, spawn);
//         });
// from the spawner's creation step. Without a launcher a volley launches nothing.

#include "framework/tables/CSVData.h"
#include "framework/tables/DictionaryData.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Engine {
class Transform;
}

namespace Zibber {

class BulletData;

class BulletSpawnData : public Tolvan::DictionaryData<int, BulletSpawnData>,
                        public std::enable_shared_from_this<BulletSpawnData> {
public:
    // The whole table: key -> row, in file order.
    using TableType = Tolvan::OrderedMap<int, std::shared_ptr<BulletSpawnData>>;
    // Launches one bullet of `row` under `parent` (may be null: scene root) for `spawn`, which
    // the bullet reads during the call only. Pointers are transient.
    using BulletLauncher = std::function<void(const std::shared_ptr<BulletData>& row,
                                              Engine::Transform* parent, const BulletSpawnData* spawn)>;

    // Key of repetition records made at run time.
    static constexpr int LOOP_DATA_KEY = -1;
    // Resource path of the spawn table.
    static constexpr const char* TABLE_PATH = "Tables/SpawnData";

    // Reloads the table from the resources; a missing resource leaves it empty. The first use of
    // Table() or GetTableData() does this once.
    static void LoadTable();
    // Replaces the table with the rows of a table text (absent: an empty table). False when the
    // text cannot be read or a column is missing; the table is then empty.
    static bool LoadTable(std::optional<std::string_view> argText);

    // The header names the table needs, in column order. Static storage.
    static std::span<const char* const> ColumnNames();
    // Resolves every column's index, in the table's column order; false at the first missing one.
    static bool PrecacheData(const Tolvan::CSVData& argCsv);
    // Builds the row of data line `argRow`. Throws, failing the row, for a "RandomGroupID" part
    // that is no integer and for the key LOOP_DATA_KEY, which only repetitions may carry.
    static std::shared_ptr<BulletSpawnData> ParseData(const Tolvan::CSVData& argCsv, int argRow);

    // The row under `key`, or nullptr. Rows are shared and may be kept.
    static std::shared_ptr<BulletSpawnData> GetTableData(int key);
    // The whole table. Transient across loads.
    static const TableType& Table();

    // Installs the bullet launcher (empty: none); lives for the process.
    static void SetBulletLauncher(BulletLauncher launcher);
    // The installed launcher; empty when none is.
    static const BulletLauncher& bulletLauncher();

    // The row key, LOOP_DATA_KEY for a repetition.
    int ID() const { return m_iKey; }
    // The volley ("GroupID") fired when no random list applies.
    int bulletGroupID() const { return m_iBulletGroupID; }
    // Second of play time at which this record fires.
    float spawnTiming() const { return m_fSpawnTiming; }
    // Circle-angle offset in degrees used by this record's firing.
    float lastAngleAdder() const { return m_fLastAngleAdder; }
    // The key this row is filed under.
    int dataKey() const override { return m_iKey; }

    // Fires this record's volley (or a random pick of its list) under `argParent` (transient).
    void SpawnBullet(Engine::Transform* argParent);
    // The record of the next repetition after firing at `argPlayTime` seconds, or nullptr. A
    // table row gives a new record; a repetition record is changed in place and returned.
    std::shared_ptr<BulletSpawnData> CreateLoopData(float argPlayTime);

    // "key": unique row key.
    int m_iKey = 0;
    // "GroupID": the volley fired.
    int m_iBulletGroupID = 0;
    // "SpawnTiming": second of play time.
    float m_fSpawnTiming = 0.0f;
    // "LoopInterval": seconds between repetitions; <= 0 means none.
    float m_fLoopInterval = 0.0f;
    // "LoopEnd": second of play time after which no repetition is scheduled; <= 0 means never.
    float m_fLoopEnd = 0.0f;
    // "LoopAngleAdder": degrees added to the circle angle per repetition.
    float m_fLoopAngleAdder = 0.0f;
    // "RandomGroupID": volleys to pick from (absent for an empty cell); used with 2+ entries.
    std::optional<std::vector<int>> m_iRandomGroupID;

    // Run time: the angle offset of this record's firing, degrees.
    float m_fLastAngleAdder = 0.0f;
    // Run time: the volley of the last random pick.
    int m_iLastRandomGroupID = 0;
};

} // namespace Zibber
