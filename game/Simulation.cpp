/*
 * Plays a series of seeded runs without a window and reports how long each lasted. Run reads the
 * tables once, then calls PlayOne for each seed, which builds a new world, starts a run and steps
 * it until it ends or reaches the time limit. Before each step DodgeStep may steer the hero
 * through the same requests a player's input uses. The collected times go to Summarize for the
 * closing line. The game's state is global, so runs must follow one another and never overlap.
 */
#include "game/Simulation.h"

#include "game/Bullet.h"
#include "game/BulletData.h"
#include "game/BulletSpawnData.h"
#include "game/GameScene.h"
#include "game/LevelTemplates.h"
#include "game/PlayManager.h"
#include "game/Player.h"
#include "game/SpawnManager.h"

#include "framework/behaviour/StaticReset.h"

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/TextFile.h"
#include "engine/device/Random.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <iomanip>
#include <ostream>
#include <random>
#include <sstream>

namespace Zibber {

namespace {

using Dir = Player::MOVE_DIRECTION;

void FreshWorld() {
    Engine::Runtime::Reset();
    Tolvan::ResetBehaviourStatics();
}

// Holds exactly the directions in `want` on the current hero, through the player's requests.
void HoldOnly(const std::array<bool, 4>& want) {
    Player* hero = Player::currentInstance();
    if (hero == nullptr)
        return;
    // Sends a request only where the wanted state differs from the hero's, so a direction held
    // over many steps is asked for once.
    for (int i = 0; i < 4; ++i) {
        const auto dir = static_cast<Dir>(i);
        if (want[static_cast<std::size_t>(i)] && !hero->IsMoving(dir))
            Player::ReqAddMove(dir);
        else if (!want[static_cast<std::size_t>(i)] && hero->IsMoving(dir))
            Player::ReqDelMove(dir);
    }
}

nlohmann::ordered_json ToJson(const Simulation::RunResult& r) {
    return {{"run", r.index},
            {"seed", r.seed},
            {"time", r.time},
            {"end", r.end},
            {"bullets_fired", r.bulletsFired},
            {"max_in_flight", r.maxInFlight}};
}

std::string Seconds(float value) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(2) << value;
    return text.str();
}

} // namespace

void Simulation::DodgeStep() {
    // Each bullet that will pass close within the look-ahead pushes the hero away from the point
    // of its closest approach, the closer and the sooner the harder; the edge of the range pulls
    // the hero back towards the centre so it does not get pinned there.
    constexpr float kHorizon = 0.7f; // seconds looked ahead
    constexpr float kDanger = 0.9f;  // world units of closest approach that count as a threat
    // A summed push of at most this much on an axis releases both of its directions, so weak
    // threats do not make the hero twitch.
    constexpr float kDeadZone = 0.12f;
    const Engine::Vector3 hero = Player::position();
    Engine::Vector2 push;
    for (const Engine::Ref<Bullet>& ref : Bullet::flyingBullets()) {
        Bullet* bullet = ref.Get();
        if (bullet == nullptr)
            continue;
        const Engine::Vector3 p = bullet->transform()->position();
        const Engine::Vector3 v = bullet->flightDirection() * bullet->m_fMoveSpeed;
        // Position relative to the hero, who is taken as standing still for the whole look-ahead.
        const Engine::Vector2 rel{p.x - hero.x, p.y - hero.y};
        const Engine::Vector2 vel{v.x, v.y};
        const float speed2 = vel.x * vel.x + vel.y * vel.y;
        // The time at which rel + vel * t is shortest. With rel (2, 0.3) and vel (-4, 0), t is 8 /
        // 16 = 0.5 and the closest point is (0, 0.3). A bullet that hardly moves gets 0, which
        // also avoids dividing by almost nothing.
        float t = speed2 > 1e-6f ? -(rel.x * vel.x + rel.y * vel.y) / speed2 : 0.0f;
        // A negative time means the bullet is already moving away, so it is judged by where it is
        // now; a late one is judged by where it is at the horizon.
        t = std::clamp(t, 0.0f, kHorizon);
        const Engine::Vector2 closest{rel.x + vel.x * t, rel.y + vel.y * t};
        const float distance = closest.magnitude();
        if (distance >= kDanger)
            continue;
        Engine::Vector2 away{-closest.x, -closest.y};
        if (distance < 1e-3f) // dead on: step sideways to the flight
            away = {-vel.y, vel.x};
        away = away.normalized();
        // Runs from 1 for a hit right now down towards 0 at the danger distance, and the time
        // factor halves it at most. In the example above: 0.6 / 0.9 * (1 - 0.5 * 0.5 / 0.7), about
        // 0.43 downwards, enough to hold down.
        const float weight = (kDanger - distance) / kDanger * (1.0f - 0.5f * t / kHorizon);
        push.x += away.x * weight;
        push.y += away.y * weight;
    }
    if (const Player* player = Player::currentInstance()) {
        const float range = player->adjustMoveRange();
        const float r = std::sqrt(hero.x * hero.x + hero.y * hero.y);
        // With a positive range this also keeps r above zero for the divisions below.
        if (range > 0.0f && r > 0.6f * range) {
            // Grows from 0 at 60% of the range to 0.6 at its edge. Along one axis it passes the
            // dead zone at 68%: 0.08 * 1.5 = 0.12.
            const float pull = (r / range - 0.6f) * 1.5f;
            push.x -= hero.x / r * pull;
            push.y -= hero.y / r * pull;
        }
    }
    // The entries stand in MOVE_DIRECTION order (left, right, up, down), because HoldOnly turns
    // the index into the direction. Opposite directions cannot both be wanted.
    HoldOnly({push.x<-kDeadZone, push.x> kDeadZone, push.y > kDeadZone, push.y < -kDeadZone});
}

Simulation::RunResult Simulation::PlayOne(const Options& options, int index, std::uint32_t seed,
                                          const std::optional<std::string>& bulletTable,
                                          const std::optional<std::string>& spawnTable) {
    FreshWorld();
    Engine::HeadlessBackend::Install();
    GameSceneDesc desc;
    desc.heroInvincible = options.invincible;
    desc.timeManager = false;
    desc.cloud = false;
    GameScene::Register(desc);
    Engine::SceneManager::LoadScene(GameScene::BUILD_INDEX);
    // After the scene: the spawner's creation step loads the resources' bullet table. Fresh
    // spawn rows each run, so no run inherits the last one's random picks.
    if (bulletTable)
        BulletData::LoadTable(*bulletTable);
    if (spawnTable)
        BulletSpawnData::LoadTable(*spawnTable);
    else
        BulletSpawnData::LoadTable();

    bool tableEnded = false;
    // The listener refers to a local of this function, so the event must not fire once PlayOne has
    // returned. The status test leaves out signals that come when the run is no longer playing.
    SpawnManager::onTimelineEnd().Add([&tableEnded] {
        if (PlayManager::playStatus().value() == PLAY_STATUS::PLAYING)
            tableEnded = true;
    });

    // Seeded after the scene and tables are loaded, so random numbers drawn while loading do not
    // shift the run's sequence.
    Engine::Random::InitState(static_cast<std::int32_t>(seed));
    Engine::Runtime::Step(); // every component starts
    PlayManager::ReqStartPlay();

    RunResult result;
    result.index = index;
    result.seed = seed;
    const auto maxSeconds = static_cast<float>(options.maxSeconds);
    while (PlayManager::playStatus().value() == PLAY_STATUS::PLAYING) {
        // Tested before a step, so the reported time can pass the limit by up to one step.
        if (PlayManager::playTime().Value() >= maxSeconds)
            break;
        if (options.bot == BOT::DODGE)
            DodgeStep();
        Engine::Runtime::Step();
        result.maxInFlight = std::max(result.maxInFlight, Bullet::flyingBullets().size());
    }
    // The time, the ending and the launch count are all read before FreshWorld clears the world
    // they come from.
    result.time = PlayManager::playTime().Value();
    if (PlayManager::playStatus().value() == PLAY_STATUS::PLAYING) {
        result.end = "time limit";
        PlayManager::ReqExitPlay();
    } else {
        result.end = tableEnded ? "end of table" : "hit";
    }
    result.bulletsFired = Bullet::launchCount();
    FreshWorld();
    return result;
}

Simulation::Summary Simulation::Summarize(std::vector<float> times) {
    Summary summary;
    summary.runs = static_cast<int>(times.size());
    if (times.empty())
        return summary;
    std::sort(times.begin(), times.end());
    auto at = [&times](float q) {
        // A fractional place in the sorted times, interpolated between its neighbours. For 2, 4, 6
        // and 10 the 0.9 rank is 2.7, giving 6 + 4 * 0.7 = 8.8. With a single time both neighbours
        // are that time.
        const float rank = q * static_cast<float>(times.size() - 1);
        const auto low = static_cast<std::size_t>(std::floor(rank));
        const std::size_t high = std::min(low + 1, times.size() - 1);
        return times[low] + (times[high] - times[low]) * (rank - static_cast<float>(low));
    };
    summary.median = at(0.5f);
    summary.p10 = at(0.1f);
    summary.p90 = at(0.9f);
    return summary;
}

int Simulation::Run(const Options& options, std::ostream& out, std::ostream& err) {
    std::optional<std::string> bulletTable;
    std::optional<std::string> spawnTable;
    if (options.tables) {
        // The texts are kept for the whole series: PlayOne loads them again for each run, so edits
        // to the files meanwhile have no effect.
        bulletTable = Engine::TextFile::Read(*options.tables / "BulletData.csv");
        spawnTable = Engine::TextFile::Read(*options.tables / "SpawnData.csv");
        if (!bulletTable || !spawnTable) {
            err << "zibber sim: cannot read BulletData.csv and SpawnData.csv in " << options.tables->string()
                << "\n";
            return 2;
        }
        // Refused headers would silently make every run end at once.
        if (!BulletData::LoadTable(*bulletTable) || !BulletSpawnData::LoadTable(*spawnTable)) {
            err << "zibber sim: the tables in " << options.tables->string()
                << " do not load (see `zibber tables check`)\n";
            return 2;
        }
    }
    // A level in its own folder may bring bullet templates the resources lack.
    std::optional<LevelTemplates> levelTemplates;
    if (options.tables)
        levelTemplates.emplace(*options.tables);
    // Without a given seed the series starts at a random one. Later runs count up from it, and
    // each line prints its own seed, so a single run can be asked for again.
    const std::uint32_t firstSeed = options.seed ? *options.seed : std::random_device{}();
    const int runs = std::max(1, options.runs);
    // From 20 runs on, a note about every tenth of the series: 25 runs give a step of 2. Shorter
    // series get 0, which the test in the loop takes as no notes.
    const int progressEvery = runs >= 20 ? runs / 10 : 0;

    std::vector<float> times;
    times.reserve(static_cast<std::size_t>(runs));
    for (int i = 0; i < runs; ++i) {
        const RunResult r =
            PlayOne(options, i + 1, firstSeed + static_cast<std::uint32_t>(i), bulletTable, spawnTable);
        times.push_back(r.time);
        if (options.json)
            out << ToJson(r).dump() << "\n";
        else
            out << "run " << r.index << " (seed " << r.seed << "): " << Seconds(r.time) << " s, " << r.end
                << ", " << r.bulletsFired << " bullets fired, at most " << r.maxInFlight << " in flight\n";
        // Progress goes to the error stream, so the results on `out` stay one JSON object per line
        // when JSON is asked for.
        if (options.progress && progressEvery > 0 && (i + 1) % progressEvery == 0)
            err << "zibber sim: " << (i + 1) << "/" << runs << " runs\n";
    }
    const Summary s = Summarize(times);
    if (options.json)
        out << nlohmann::ordered_json{{"summary",
                                       {{"runs", s.runs},
                                        {"median", s.median},
                                        {"p10", s.p10},
                                        {"p90", s.p90}}}}
                   .dump()
            << "\n";
    else
        out << "summary: " << s.runs << " runs, median " << Seconds(s.median) << " s, 10th percentile "
            << Seconds(s.p10) << " s, 90th percentile " << Seconds(s.p90) << " s\n";
    out.flush();
    return 0;
}

} // namespace Zibber
