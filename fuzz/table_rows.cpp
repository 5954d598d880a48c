// The game's two bullet tables loaded from arbitrary text, as the keyed-table loader does it:
// loading must never fail other than by refusing the text or skipping rows, and what it loads
// must hold together (every key's rows filed under it, repetitions wrapped within one turn).
//
// The first byte steers the input: bit 0 puts the bullet table's header before the rest, bit 1
// the spawn table's, so the fuzzer reaches the rows instead of stopping at the header.

#include "game/tables/BulletData.h"
#include "game/tables/BulletSpawnData.h"

#include "engine/device/Random.h"
#include "tests/game/TableText.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

void Fail(const char* what) {
    std::fprintf(stderr, "table_rows: %s\n", what);
    std::abort();
}

void CheckBulletTable() {
    for (const auto& [group, rows] : Zibber::BulletData::Table()) {
        if (rows.empty())
            Fail("a volley without rows");
        for (const auto& row : rows) {
            if (row->groupID() != group)
                Fail("a row filed under another volley");
            (void)row->GetStartPosition(90.0f);
            (void)row->GetSpeed();
        }
    }
}

void CheckSpawnTable() {
    int launched = 0;
    Zibber::BulletSpawnData::SetBulletLauncher(
        [&](const std::shared_ptr<Zibber::BulletData>& row, Engine::Transform*, const Zibber::BulletSpawnData* spawn) {
            (void)row->GetStartPosition(spawn->lastAngleAdder());
            ++launched;
        });
    for (const auto& [key, row] : Zibber::BulletSpawnData::Table()) {
        if (row->ID() != key || key == Zibber::BulletSpawnData::LOOP_DATA_KEY)
            Fail("a spawn row filed under another key");
        row->SpawnBullet(nullptr);
        std::shared_ptr<Zibber::BulletSpawnData> loop = row->CreateLoopData(row->spawnTiming());
        for (int i = 0; loop && i < 4; ++i) {
            const float angle = loop->lastAngleAdder();
            if (!(angle >= -360.0f && angle <= 360.0f))
                Fail("a repetition's angle offset is outside one turn");
            loop->SpawnBullet(nullptr);
            loop = loop->CreateLoopData(loop->spawnTiming());
        }
    }
    Zibber::BulletSpawnData::SetBulletLauncher({});
    (void)launched;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::uint8_t steer = data[0];
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    Engine::Random::InitState(1u);
    const auto withHeader = [&](bool header, const char* line) {
        return (header ? std::string(line) + "\r\n" : std::string()) + std::string(rest);
    };
    const std::string bullets = withHeader(steer & 1, TestSupport::kBulletHeader);
    const std::string spawns = withHeader(steer & 2, TestSupport::kSpawnHeader);
    if (!Zibber::BulletData::LoadTable(bullets) && Zibber::BulletData::Table().CountKey() != 0)
        Fail("a refused bullet table kept rows");
    if (!Zibber::BulletSpawnData::LoadTable(spawns) && !Zibber::BulletSpawnData::Table().empty())
        Fail("a refused spawn table kept rows");
    CheckBulletTable();
    CheckSpawnTable();
    return 0;
}
