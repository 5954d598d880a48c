/*
 * Turns the bullet table's text into rows grouped by volley, and works out the launch values of a
 * bullet from its row. Loading first resolves the header names into a shared array of column
 * indices, which the row parser then reads cells by. The start position, direction and speed draw
 * new random numbers on each call where the row has a spread. A caller should therefore ask for
 * the start position once and pass that same value on to get the direction.
 */
#include "game/tables/BulletData.h"
#include "game/tables/TableColumns.h"
#include "game/tables/TableNotice.h"

#include "engine/core/Resources.h"
#include "engine/device/Random.h"
#include "game/hero/Player.h"

#include <array>
#include <cmath>

namespace Zibber {

namespace {

// The columns in table order; PrecacheData resolves them into s_columns in this order.
enum Column {
    // The order must match kColumnNames entry for entry, because a name's place in that array
    // decides which index it fills; a swap would silently read the wrong cells.
    KEY,
    GROUP,
    IS_CIRCLE,
    POS_X,
    POS_Y,
    POS_RANDOM_X_MIN,
    POS_RANDOM_X_MAX,
    POS_RANDOM_Y_MIN,
    POS_RANDOM_Y_MAX,
    MOVE_SPEED,
    RANDOM_SPEED,
    MOVE_DIRECTION,
    RANDOM_DIRECTION,
    LIFE_TIME,
    BULLET_RESOURCE,
    // Must stay last, as it sizes both the name and the index arrays. A column added here without
    // a name leaves a null pointer at the end of kColumnNames.
    COLUMN_COUNT
};

constexpr std::array<const char*, COLUMN_COUNT> kColumnNames = {"Key",
                                                                "Group",
                                                                "isCircle",
                                                                "Pos_X",
                                                                "Pos_Y",
                                                                "PosRandomX_Min",
                                                                "PosRandomX_Max",
                                                                "PosRandomY_Min",
                                                                "PosRandomY_Max",
                                                                "MoveSpeed",
                                                                "RandomSpeed",
                                                                "MoveDirection",
                                                                "RandomDirection",
                                                                "LifeTime",
                                                                "BulletResource"};

// All zero until PrecacheData fills it, so parsing before that would read every field from column
// 0.
std::array<int, COLUMN_COUNT>& Columns() {
    static std::array<int, COLUMN_COUNT> columns{};
    return columns;
}

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// Rotates a 2D vector clockwise by `degrees` (the table's angles run clockwise from up).
Engine::Vector3 RotateClockwise(Engine::Vector3 v, float degrees) {
    const float s = std::sin(degrees * kDegToRad);
    const float c = std::cos(degrees * kDegToRad);
    // Up (0, 1) turned by 90 degrees has s = 1 and c = 0, which gives (1, 0), pointing right. The
    // z of the input is dropped.
    return {v.x * c + v.y * s, -v.x * s + v.y * c, 0.0f};
}

// The value plus a uniform random offset within `bounds`, unless both bounds are zero.
float WithOffset(float value, Engine::Vector2 bounds) {
    // Compares the squared length with a tiny limit, so bounds of (0, 0) draw no random number. A
    // value of 5 with bounds (-1, 2) ends up between 4 and 7.
    if (bounds.x * bounds.x + bounds.y * bounds.y < 1e-10f)
        return value;
    return value + Engine::Random::Range(bounds.x, bounds.y);
}

// A uniform value in [-range, +range] when range is positive, else 0.
float Spread(float range) {
    return range > 0.0f ? Engine::Random::Range(-range, range) : 0.0f;
}

} // namespace

void BulletData::LoadTable() {
    const auto text = Engine::Resources::LoadText(TABLE_PATH);
    if (text)
        LoadTable(*text);
    // Runs whether or not the resource was found, and judges emptiness by the table as it now
    // stands, which after a missing resource still holds the earlier rows.
    TableNotice::AfterLoad(TABLE_PATH, text, ColumnNames(), Table().CountKey() == 0, "no volley fires a bullet");
}

bool BulletData::LoadTable(std::optional<std::string_view> argText) {
    return LoadData(argText, &BulletData::ParseData, &BulletData::PrecacheData);
}

bool BulletData::PrecacheData(const Tolvan::CSVData& argCsv) {
    return detail::ResolveColumns(argCsv, kColumnNames, Columns());
}

std::shared_ptr<BulletData> BulletData::ParseData(const Tolvan::CSVData& argCsv, int argRow) {
    const auto& c = Columns();
    auto row = std::make_shared<BulletData>();
    row->m_iKey = argCsv.GetInt(argRow, c[KEY]);
    row->m_iGroupID = argCsv.GetInt(argRow, c[GROUP]);
    row->m_bPosCircle = argCsv.GetBoolFromInt(argRow, c[IS_CIRCLE]);
    row->m_posStart = {argCsv.GetFloat(argRow, c[POS_X]), argCsv.GetFloat(argRow, c[POS_Y])};
    row->m_posRandomX = {argCsv.GetFloat(argRow, c[POS_RANDOM_X_MIN]),
                         argCsv.GetFloat(argRow, c[POS_RANDOM_X_MAX])};
    row->m_posRandomY = {argCsv.GetFloat(argRow, c[POS_RANDOM_Y_MIN]),
                         argCsv.GetFloat(argRow, c[POS_RANDOM_Y_MAX])};
    row->m_fMoveSpeed = argCsv.GetFloat(argRow, c[MOVE_SPEED]);
    row->m_fRandomSpeedRange = argCsv.GetFloat(argRow, c[RANDOM_SPEED]);
    row->m_fMoveDirection = argCsv.GetFloat(argRow, c[MOVE_DIRECTION]);
    row->m_fRandomDirectionRange = argCsv.GetFloat(argRow, c[RANDOM_DIRECTION]);
    row->m_fLifeTime = argCsv.GetFloat(argRow, c[LIFE_TIME]);
    const auto& resource = argCsv.GetString(argRow, c[BULLET_RESOURCE]);
    // An absent cell becomes an empty path, so the row is still kept.
    row->m_szBulletResource = resource ? *resource : std::string();
    return row;
}

std::span<const char* const> BulletData::ColumnNames() {
    return kColumnNames;
}

const BulletData::RowList* BulletData::GetTableData(int group) {
    return GetDataInternal(group);
}

const BulletData::TableType& BulletData::Table() {
    return s_dicData();
}

Engine::Vector3 BulletData::GetStartPosition(float argAngleAdder) const {
    const float x = WithOffset(m_posStart.x, m_posRandomX);
    const float y = WithOffset(m_posStart.y, m_posRandomY);
    if (!m_bPosCircle)
        return {x, y, 0.0f};
    // Here x is the radius and y the angle, both with their random offsets already added. Radius
    // 5, angle 60 and an adder of 30 make 90 degrees, which gives (5, 0).
    const float angle = (y + argAngleAdder) * kDegToRad;
    return {x * std::sin(angle), x * std::cos(angle), 0.0f};
}

Engine::Vector3 BulletData::GetForward(Engine::Vector3 argStartPos) const {
    const float spread = Spread(m_fRandomDirectionRange);
    Engine::Vector3 v;
    // Any negative value aims at the hero, whatever its size, so a fixed leftward flight must be
    // written as 270, not -90. The spread turns the aimed direction as well.
    if (m_fMoveDirection < 0.0f)
        v = RotateClockwise(Player::position() - argStartPos, spread);
    else
        v = RotateClockwise(Engine::Vector3::up(), m_fMoveDirection + spread);
    // Normalising removes the distance to the hero, which would otherwise make bullets aimed from
    // afar faster.
    return v.normalized();
}

float BulletData::GetSpeed() const {
    // A speed of 3 with a range of 0.5 gives 2.5 to 3.5, drawn anew on each call.
    return m_fMoveSpeed + Spread(m_fRandomSpeedRange);
}

} // namespace Zibber
