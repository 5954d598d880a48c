#pragma once
// Table texts for the bullet-table tests, written the way the game's files are.

#include <string>
#include <vector>

namespace TestSupport {

// The bullet and spawn tables' headers, every column in the game's order.
inline constexpr const char* kBulletHeader =
    "Key,Group,isCircle,Pos_X,Pos_Y,PosRandomX_Min,PosRandomX_Max,PosRandomY_Min,PosRandomY_Max,MoveSpeed,"
    "RandomSpeed,MoveDirection,RandomDirection,LifeTime,BulletResource";
inline constexpr const char* kSpawnHeader =
    "key,GroupID,SpawnTiming,LoopInterval,LoopEnd,LoopAngleAdder,RandomGroupID";

// The lines joined with CRLF line breaks and a final one.
inline std::string Crlf(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    return text;
}

} // namespace TestSupport
