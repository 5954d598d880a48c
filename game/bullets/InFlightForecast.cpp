#include "game/bullets/InFlightForecast.h"

#include "game/tables/BulletData.h"
#include "game/tables/BulletSpawnData.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Zibber {

namespace {

// What one spawn row can have in flight at once, and the play seconds during which it can.
struct RowBound {
    float start = 0.0f;
    float end = 0.0f; // infinity for a row that repeats until the run ends
    std::map<std::string, std::size_t> byResource;
    std::size_t total = 0;
};

// The volleys a firing of the row can pick: its random list when that has two or more entries
// (with volley 0 when every entry is the same, since a pick then finds nothing left after the
// first), else its "GroupID".
std::vector<int> CandidateVolleys(const BulletSpawnData& row) {
    const auto& list = row.m_iRandomGroupID;
    if (!list || list->size() < 2)
        return {row.bulletGroupID()};
    std::vector<int> volleys = *list;
    if (std::all_of(list->begin(), list->end(), [&](int volley) { return volley == list->front(); }))
        volleys.push_back(0);
    return volleys;
}

// The most firings of the row that fall within `span` seconds: a repetition is scheduled an
// interval after the actual firing of the one before and fires on a later frame, so firings are
// at least an interval and a frame apart.
std::size_t FiringsWithin(const BulletSpawnData& row, float span, float frame) {
    if (row.m_fLoopInterval <= 0.0f)
        return 1;
    const float apart = std::max(row.m_fLoopInterval, frame);
    return static_cast<std::size_t>(std::floor(std::max(span, 0.0f) / apart)) + 1;
}

RowBound BoundOf(const BulletSpawnData& row, float frame) {
    struct PerResource {
        std::size_t perFiring = 0;
        float life = 0.0f;
    };
    std::map<std::string, PerResource> resources;
    std::size_t perFiring = 0;
    float life = 0.0f;
    for (int volley : CandidateVolleys(row)) {
        const BulletData::RowList* rows = BulletData::GetTableData(volley);
        if (rows == nullptr)
            continue;
        std::map<std::string, std::size_t> counts;
        std::size_t count = 0;
        for (const auto& bullet : *rows) {
            if (!bullet || bullet->bulletResource().empty())
                continue; // launches nothing
            const float lifeTime = std::max(bullet->lifeTime(), 0.0f);
            PerResource& resource = resources[bullet->bulletResource()];
            resource.life = std::max(resource.life, lifeTime);
            life = std::max(life, lifeTime);
            ++counts[bullet->bulletResource()];
            ++count;
        }
        for (const auto& [path, n] : counts)
            resources[path].perFiring = std::max(resources[path].perFiring, n);
        perFiring = std::max(perFiring, count);
    }

    RowBound bound;
    // A bullet flies until the first frame past its lifetime.
    for (const auto& [path, resource] : resources)
        bound.byResource[path] = resource.perFiring * FiringsWithin(row, resource.life + frame, frame);
    bound.total = perFiring * FiringsWithin(row, life + frame, frame);

    const float first = std::max(row.spawnTiming(), 0.0f);
    bound.start = first;
    // The last firing: a repetition is made only by a firing at or before "LoopEnd", and fires
    // an interval later, up to a frame late.
    float last = first;
    if (row.m_fLoopInterval > 0.0f)
        last = row.m_fLoopEnd > 0.0f ? std::max(first, row.m_fLoopEnd + row.m_fLoopInterval)
                                     : std::numeric_limits<float>::infinity();
    bound.end = last + frame + life + frame;
    return bound;
}

} // namespace

InFlightPeak InFlightForecast::Predict(const std::vector<std::shared_ptr<BulletSpawnData>>& rows,
                                       float frame) {
    frame = std::max(frame, 0.0f);
    std::vector<RowBound> bounds;
    for (const auto& row : rows)
        if (row && row->ID() != BulletSpawnData::LOOP_DATA_KEY)
            bounds.push_back(BoundOf(*row, frame));

    // The sum over the rows that can fly at one moment only grows at a row's start, so the
    // starts are the moments to add up.
    InFlightPeak peak;
    for (const RowBound& at : bounds) {
        std::map<std::string, std::size_t> byResource;
        std::size_t total = 0;
        for (const RowBound& row : bounds) {
            if (row.start > at.start || row.end < at.start)
                continue;
            total += row.total;
            for (const auto& [path, n] : row.byResource)
                byResource[path] += n;
        }
        peak.total = std::max(peak.total, total);
        for (const auto& [path, n] : byResource)
            peak.byResource[path] = std::max(peak.byResource[path], n);
    }
    return peak;
}

} // namespace Zibber
