#pragma once
// How many bullets the loaded tables can have in flight at one time while the hero is never hit:
// an upper bound, per bullet resource path and in all, worked out from the rows alone. The
// spawner makes that many idle bullets before a run needs them, so a run never grows a pool
// mid-flight, and `zibber tables check` prints it for the level designer. Main thread only: it
// reads the game's global bullet table.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Zibber {

class BulletSpawnData;

// The most bullets in flight at once.
struct InFlightPeak {
    std::map<std::string, std::size_t> byResource; // per "BulletResource" path
    std::size_t total = 0;                         // all paths together
};

class InFlightForecast {
public:
    // The bound for the spawn rows `rows` (the spawn table's rows; none and repetitions are
    // passed over) against the bullet table as it is now, for frames of `frame` seconds of game
    // time: a row fires at most once a frame, and a table event or a bullet's return comes up to
    // a frame late. Frames that come late only spread the firings (a repetition is scheduled from
    // its actual firing); frames longer than `frame` keep bullets up to that much longer, and
    // shorter ones let a row that repeats faster than the frames fire more often.
    static InFlightPeak Predict(const std::vector<std::shared_ptr<BulletSpawnData>>& rows, float frame);
};

} // namespace Zibber
