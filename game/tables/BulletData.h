#pragma once
// One row of the bullet table ("Tables/BulletData"): where a bullet starts, where it flies, how
// fast and for how long, and which object template it is made from. Rows with the same "Group"
// form a volley and are kept together, in file order. The table is global, lives for the process
// and is used on the main thread only.

#include "engine/math/Math.h"
#include "framework/tables/CSVData.h"
#include "framework/tables/MultiDictionaryData.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Zibber {

class BulletData : public Tolvan::MultiDictionaryData<int, BulletData> {
public:
    // The whole grouped table: volley number -> rows in file order.
    using TableType = Tolvan::MultiDictionary<int, std::shared_ptr<BulletData>>;

    // Resource path of the bullet table.
    static constexpr const char* TABLE_PATH = "Tables/BulletData";

    // Reloads the table from the resources; a missing resource leaves the table as it was.
    static void LoadTable();
    // Replaces the table with the rows of a table text (absent: an empty table). False when the
    // text cannot be read or a column is missing; the table is then empty.
    static bool LoadTable(std::optional<std::string_view> argText);

    // The header names the table needs, in column order. Static storage.
    static std::span<const char* const> ColumnNames();
    // Resolves every column's index, in the table's column order; false at the first missing one.
    static bool PrecacheData(const Tolvan::CSVData& argCsv);
    // Builds the row of data line `argRow`; needs a successful PrecacheData on the same table.
    static std::shared_ptr<BulletData> ParseData(const Tolvan::CSVData& argCsv, int argRow);

    // The rows of a volley in file order, or nullptr. Transient: valid until the next load; the
    // rows themselves are shared and may be kept.
    static const RowList* GetTableData(int group);
    // The whole table. Transient across loads.
    static const TableType& Table();

    // The volley number (the table key).
    int groupID() const { return m_iGroupID; }
    // Resource path of the bullet's object template; also the key of its idle pool.
    const std::string& bulletResource() const { return m_szBulletResource; }
    // Seconds of game time a bullet of this row flies.
    float lifeTime() const { return m_fLifeTime; }
    // The key this row is filed under: the volley number.
    int dataKey() const override { return m_iGroupID; }

    // World start position (z = 0). In circle placement `argAngleAdder` degrees are added to the
    // row's angle (clockwise); otherwise it is ignored. Random offsets come from Engine::Random.
    Engine::Vector3 GetStartPosition(float argAngleAdder) const;
    // Unit flight direction from `argStartPos`: the row's direction, or towards the hero's
    // current position when "MoveDirection" is negative, with the random spread applied. Zero when
    // the hero stands exactly on the start point.
    Engine::Vector3 GetForward(Engine::Vector3 argStartPos) const;
    // Flight speed in world units per second, with the random spread applied.
    float GetSpeed() const;

    // "Key": row identifier, not the table key.
    int m_iKey = 0;
    // "Group": volley number.
    int m_iGroupID = 0;
    // "isCircle" > 0: m_posStart is (radius, angle in degrees clockwise from up).
    bool m_bPosCircle = false;
    // "Pos_X", "Pos_Y": start in world units, or radius and angle.
    Engine::Vector2 m_posStart;
    // "PosRandomX_Min", "PosRandomX_Max": bounds of the random offset added to x (or radius).
    Engine::Vector2 m_posRandomX;
    // "PosRandomY_Min", "PosRandomY_Max": bounds of the random offset added to y (or angle).
    Engine::Vector2 m_posRandomY;
    // "MoveSpeed": world units per second.
    float m_fMoveSpeed = 0.0f;
    // "RandomSpeed": the speed varies by up to +- this when positive.
    float m_fRandomSpeedRange = 0.0f;
    // "MoveDirection": degrees clockwise from up; negative aims at the hero.
    float m_fMoveDirection = 0.0f;
    // "RandomDirection": the direction varies by up to +- this many degrees when positive.
    float m_fRandomDirectionRange = 0.0f;
    // "LifeTime": seconds of game time.
    float m_fLifeTime = 0.0f;
    // "BulletResource": template resource path ("Bullets/BulletSmall").
    std::string m_szBulletResource;
};

} // namespace Zibber
