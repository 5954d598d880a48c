/*
 * Checks the forecast of how many bullets can fly at once in two ways. A table of small cases
 * compares the predicted peak, overall and per template, with counts worked out by hand. Then a
 * simulated run is played and the prediction is held against the most bullets seen flying. Both
 * tests first load the static bullet and spawn tables, and the helper turns those tables into a
 * prediction, so loading has to come before predicting.
 */
#include "GameplayFixture.h"

#include "game/bullets/InFlightForecast.h"
#include "game/bullets/SpawnManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace GameplayTest;
using Zibber::InFlightForecast;
using Zibber::InFlightPeak;

constexpr float kFrame = 1.0f / 60.0f;

// Reads the static spawn table as it stands at the call, so the bullet and spawn rows must be
// loaded first. The frame length matters to the result: with 0.09 s bullets due every millisecond,
// 0.09 s plus a frame spans 6.4 frames, which gives 6 + 1 = 7 firings.
InFlightPeak PredictLoaded() {
    std::vector<std::shared_ptr<Zibber::BulletSpawnData>> rows;
    for (const auto& entry : Zibber::BulletSpawnData::Table())
        rows.push_back(entry.second);
    return InFlightForecast::Predict(rows, kFrame);
}

class InFlightForecastTest : public GameplayFixture {};

TEST_F(InFlightForecastTest, BoundsTheBulletsInFlightAtOnce) {
    struct Case {
        const char* what;
        // An initializer_list does not own its strings. They live as long as the cases array
        // because it is brace-initialized in place; a Case copied out of it would still point into
        // that array's storage.
        std::initializer_list<std::string> bullets;
        std::initializer_list<std::string> spawns;
        std::size_t total;
        std::map<std::string, std::size_t> byResource;
    };
    const Case cases[] = {
        {"a volley of three fired once",
         {BulletRow(1, 1, 0, 0, 1, 0, 5), BulletRow(2, 1, 0, 0, 1, 0, 5), BulletRow(3, 1, 0, 0, 1, 0, 5)},
         {"1,1,0,0,0,0,"},
         3,
         {{kTemplate, 3}}},
        // Firings at least 0.5 s apart within a lifetime of 2 s and a frame: five volleys of two.
        {"a repetition",
         {BulletRow(1, 1, 0, 0, 1, 0, 2), BulletRow(2, 1, 0, 0, 1, 0, 2)},
         {"1,1,0,0.5,0,0,"},
         10,
         {{kTemplate, 10}}},
        {"rows far apart in time count one at a time",
         {BulletRow(1, 1, 0, 0, 1, 0, 1), BulletRow(2, 2, 0, 0, 1, 0, 1), BulletRow(3, 2, 0, 0, 1, 0, 1)},
         {"1,1,0,0,0,0,", "2,2,10,0,0,0,"},
         2,
         {{kTemplate, 2}}},
        {"rows at the same time add up",
         {BulletRow(1, 1, 0, 0, 1, 0, 1), BulletRow(2, 2, 0, 0, 1, 0, 1), BulletRow(3, 2, 0, 0, 1, 0, 1)},
         {"1,1,0,0,0,0,", "2,2,0.5,0,0,0,"},
         3,
         {{kTemplate, 3}}},
        // Repeats until 3 s, the last one up to an interval later, then its bullets are gone
        // before the second row starts at 6.
        {"a repetition ends at its end",
         {BulletRow(1, 1, 0, 0, 1, 0, 1), BulletRow(2, 2, 0, 0, 1, 0, 1)},
         {"1,1,0,1,3,0,", "2,2,6,0,0,0,"},
         2,
         {{kTemplate, 2}}},
        {"a random pick counts its largest volley",
         {BulletRow(1, 2, 0, 0, 1, 0, 1), BulletRow(2, 5, 0, 0, 1, 0, 1), BulletRow(3, 5, 0, 0, 1, 0, 1),
          BulletRow(4, 5, 0, 0, 1, 0, 1)},
         {"1,9,0,0,0,0,2:5"},
         3,
         {{kTemplate, 3}}},
        {"each template on its own",
         {BulletRow(1, 1, 0, 0, 1, 0, 1), BulletRow(2, 1, 0, 0, 1, 0, 1, false, "Other"),
          BulletRow(3, 1, 0, 0, 1, 0, 1, false, "")},
         {"1,1,0,0,0,0,"},
         2,
         {{kTemplate, 1}, {"Other", 1}}},
        // Due every millisecond, but fired at most once a frame: seven firings within 0.09 s and a frame.
        {"a repetition faster than the frames",
         {BulletRow(1, 1, 0, 0, 1, 0, 0.09f)},
         {"1,1,0,0.001,0,0,"},
         7,
         {{kTemplate, 7}}},
        {"a volley without rows", {BulletRow(1, 1, 0, 0, 1, 0, 1)}, {"1,4,0,0.5,0,0,"}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases reuse the same row ids, so the expected counts hold only if each load replaces
        // the rows of the case before.
        LoadBullets(c.bullets);
        LoadSpawns(c.spawns);
        const InFlightPeak peak = PredictLoaded();
        EXPECT_EQ(peak.total, c.total);
        EXPECT_EQ(peak.byResource, c.byResource);
    }
}

// Counted as in the table above, the overlap is 6 single shots, 4 volleys of two and the one-off
// bullet: 6 + 8 + 1 = 15.
TEST_F(InFlightForecastTest, IsNeverBelowWhatARunFlies) {
    // Two overlapping repetitions of different lifetimes and a one-off volley in their midst.
    LoadBullets({BulletRow(1, 1, 0, 9, 0, 0, 1.5f), BulletRow(2, 2, 0, 9, 0, 0, 0.7f),
                 BulletRow(3, 2, 0, 9, 0, 0, 0.7f), BulletRow(4, 3, 0, 9, 0, 0, 3)});
    LoadSpawns({"1,1,0,0.3,6,0,", "2,2,1,0.2,0,0,", "3,3,2,0,0,0,"});
    const InFlightPeak peak = PredictLoaded();
    Engine::SceneObject::Create("SpawnManager")->AddComponent<Zibber::SpawnManager>();
    // Gives the new spawn manager a frame before the run is requested.
    Frames(1);
    Zibber::PlayManager::ReqStartPlay();
    std::size_t most = 0;
    for (int i = 0; i < 60 * 10; ++i) {
        Frames(1);
        most = std::max(most, Zibber::Bullet::flyingBullets().size());
    }
    EXPECT_GE(peak.total, most);
    // Integer division rounds the allowance down: a run that peaks at 13 accepts a bound of up to
    // 13 + 6 = 19.
    EXPECT_LE(peak.total, most + most / 2)
        << "a bound far above the runs would make idle bullets for nothing";
}

} // namespace
