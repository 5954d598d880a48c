/*
 * Turns spawn rows into bullet launches as play time advances. The play-start event leads to
 * StartSpawn, which copies and sorts the table, drops old repetitions and makes idle bullets ahead
 * of need. From then on each frame's UpdateSpawn walks an index through the sorted rows, while
 * repetitions wait in a separate list that UpdateLoops rebuilds through a second one. Awake
 * registers LaunchBullet as the spawn rows' launcher, so it has to run before the first row fires.
 */
#include "game/bullets/SpawnManager.h"

#include "game/bullets/Bullet.h"
#include "game/tables/BulletData.h"
#include "game/tables/BulletSpawnData.h"
#include "game/bullets/InFlightForecast.h"
#include "game/run/PlayManager.h"

#include "framework/behaviour/StaticReset.h"

#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"

#include <algorithm>

namespace Zibber {

namespace {

struct SpawnEvents {
    Tolvan::EventEx::Type<> onTimelineEnd;
};

SpawnEvents& Events() {
    // A statics reset assigns a fresh value into the same heap object, which drops the handlers
    // but keeps references handed out by onTimelineEnd() valid.
    static SpawnEvents* events = [] {
        Tolvan::RegisterStaticReset([] { Events() = SpawnEvents{}; });
        return new SpawnEvents();
    }();
    return *events;
}

void LaunchBullet(const std::shared_ptr<BulletData>& row, Engine::Transform* parent,
                  const BulletSpawnData* spawn) {
    Bullet::SpawnBullet(row, parent, spawn);
}

} // namespace

Tolvan::EventEx::Type<>& SpawnManager::onTimelineEnd() {
    return Events().onTimelineEnd;
}

BulletSpawnData* SpawnManager::nextSpawnData() const {
    if (m_iSpawnIndex < 0 || static_cast<std::size_t>(m_iSpawnIndex) >= m_lstSpawnData.size())
        return nullptr;
    return m_lstSpawnData[static_cast<std::size_t>(m_iSpawnIndex)].get();
}

void SpawnManager::StartSpawn() {
    m_iSpawnIndex = 0;
    m_bPlaySpawn = true;
    m_lstSpawnData.clear();
    // Null entries are left out here because the sort and the count below dereference every row.
    for (const auto& entry : BulletSpawnData::Table()) // the first read loads the table
        if (entry.second)
            m_lstSpawnData.push_back(entry.second);
    // SpawnNext looks only at the row under the index, so a late row placed ahead of an earlier
    // one would hold it back.
    std::stable_sort(m_lstSpawnData.begin(), m_lstSpawnData.end(),
                     [](const auto& a, const auto& b) { return a->spawnTiming() < b->spawnTiming(); });
    m_lstLoopSpawnWaitings.clear();
    m_lstLoopContinues.clear();
    // A row keeps at most one repetition pending, so the lists never grow during the run.
    const auto repeating =
        static_cast<std::size_t>(std::count_if(m_lstSpawnData.begin(), m_lstSpawnData.end(),
                                               [](const auto& row) { return row->m_fLoopInterval > 0.0f; }));
    m_lstLoopSpawnWaitings.reserve(repeating);
    m_lstLoopContinues.reserve(repeating);
    // Idle bullets for the most this timeline can have in flight at the frame rate of now (before
    // any frame, at the longest step), made now rather than on the frame that first needs each.
    const float last = Engine::Time::unscaledDeltaTime();
    const float longest = Engine::Time::maximumDeltaTime();
    // The cap keeps one slow frame from inflating the forecast: with a maximum step of 0.1 s, a
    // last frame of 0.5 s counts as 0.1, and one of 0.016 s stays 0.016.
    const float frame = last > 0.0f ? std::min(last, longest) : longest;
    const InFlightPeak peak = InFlightForecast::Predict(m_lstSpawnData, frame);
    Bullet::WarmBulletStacks(peak.byResource, m_tfBulletParent.Get());
    // Every bullet in flight has a trigger; the hero, the field and the panels have a few more.
    Engine::Physics2D::Reserve(Engine::Physics2D::colliderCount() + peak.total);
}

// Leaves the index alone: the caller has to advance it after a true result, or the same row fires
// again.
bool SpawnManager::SpawnNext(float argTiming) {
    BulletSpawnData* next = nextSpawnData();
    if (next == nullptr || argTiming < next->spawnTiming())
        return false;
    next->SpawnBullet(m_tfBulletParent.Get());
    if (std::shared_ptr<BulletSpawnData> loop = next->CreateLoopData(argTiming))
        m_lstLoopSpawnWaitings.push_back(std::move(loop));
    return true;
}

void SpawnManager::UpdateSpawn() {
    if (!m_bPlaySpawn)
        return;
    const float playTime = PlayManager::playTime().Value();
    // Loops so that rows sharing a second, or several passed in one long frame, all fire in this
    // step.
    while (SpawnNext(playTime))
        ++m_iSpawnIndex;
    if (!m_lstLoopSpawnWaitings.empty())
        UpdateLoops(playTime);
    // Bullets still in flight don't delay the end, and an empty table ends on the first step.
    if (nextSpawnData() == nullptr && m_lstLoopSpawnWaitings.empty()) {
        onTimelineEnd().Call();
        PlayManager::ReqResultPlay();
    }
}

// Each waiting repetition fires at most once per call, since its successor goes to the other list
// and is first examined on the next frame. Pushing there also keeps the reference to the current
// element valid.
void SpawnManager::UpdateLoops(float playTime) {
    m_lstLoopContinues.clear();
    const std::size_t count = m_lstLoopSpawnWaitings.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::shared_ptr<BulletSpawnData>& waiting = m_lstLoopSpawnWaitings[i];
        if (!waiting)
            continue;
        if (playTime < waiting->spawnTiming()) {
            m_lstLoopContinues.push_back(waiting);
            continue;
        }
        waiting->SpawnBullet(m_tfBulletParent.Get());
        if (std::shared_ptr<BulletSpawnData> loop = waiting->CreateLoopData(playTime))
            m_lstLoopContinues.push_back(std::move(loop));
    }
    // Swapping keeps both lists' capacity, so a steady timeline allocates nothing here.
    m_lstLoopSpawnWaitings.swap(m_lstLoopContinues);
    m_lstLoopContinues.clear();
}

void SpawnManager::OnPlayStarted() {
    StartSpawn();
}

void SpawnManager::OnPlayFinished() {
    m_bPlaySpawn = false;
}

void SpawnManager::Awake() {
    // The forecast in StartSpawn reads this table, so it is loaded before Start subscribes to the
    // play events.
    BulletData::LoadTable();
    BulletSpawnData::SetBulletLauncher(&LaunchBullet);
}

void SpawnManager::Start() {
    PlayManager::onPlayStarted().Add(Tolvan::EventEx::Bind<&SpawnManager::OnPlayStarted>(this));
    PlayManager::onPlayExit().Add(Tolvan::EventEx::Bind<&SpawnManager::OnPlayFinished>(this));
}

// The bindings must name the same methods and object as in Start to match; a handler left behind
// would be called on a destroyed spawner.
void SpawnManager::OnDestroy() {
    PlayManager::onPlayStarted().Delete(Tolvan::EventEx::Bind<&SpawnManager::OnPlayStarted>(this));
    PlayManager::onPlayExit().Delete(Tolvan::EventEx::Bind<&SpawnManager::OnPlayFinished>(this));
    CachedBehaviour::OnDestroy();
}

} // namespace Zibber
