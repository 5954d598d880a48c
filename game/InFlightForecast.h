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
    // passed over) against the bullet table as it is now. `longestFrame` is the longest game-time
    // step, in seconds: a table event fires on the first frame at or after its second, and a
    // bullet returns on the first frame past its lifetime, each up to one step late. The bound
    // holds however late the frames come, as a repetition is scheduled from its actual firing.
    static InFlightPeak Predict(const std::vector<std::shared_ptr<BulletSpawnData>>& rows,
                                float longestFrame);
};

} // namespace Zibber
