#pragma once
// Plays the spawn table as a timeline against the run's play time: fires each table event once
// when its second has come, keeps the events' repetitions, and ends the run when nothing is left
// to fire. One in the game scene. Main thread only.

#include "framework/behaviour/CachedBehaviour.h"
#include "framework/events/EventEx.h"

#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace Engine {
class Transform;
}

namespace Zibber {

class BulletSpawnData;

class SpawnManager : public Tolvan::CachedBehaviour {
public:
    // Spawn records: shared table rows, or repetitions owned by the spawner.
    using SpawnList = std::vector<std::shared_ptr<BulletSpawnData>>;

    // Parent under which new bullets are created; none: the scene root. Scene setting.
    Engine::Ref<Engine::Transform> m_tfBulletParent;

    // Raised when the timeline has nothing left to fire, just before the spawner asks the play
    // manager for the result; while the play time stands still on the result screen it is raised
    // again each frame (the request is refused then).
    static Tolvan::EventEx::Type<>& onTimelineEnd();

    // Whether the timeline runs.
    bool isPlaySpawn() const { return m_bPlaySpawn; }
    // Index of the next table event in spawnData().
    int spawnIndex() const { return m_iSpawnIndex; }
    // The spawn table's rows sorted by "SpawnTiming" (stable). Transient.
    const SpawnList& spawnData() const { return m_lstSpawnData; }
    // Pending repetitions, in order of creation. Transient.
    const SpawnList& loopSpawnWaitings() const { return m_lstLoopSpawnWaitings; }
    // The row at spawnIndex(), or nullptr past the end. Transient.
    BulletSpawnData* nextSpawnData() const;

    // Starts the timeline from its beginning with the spawn table as it is now.
    void StartSpawn();
    // Stops the timeline; it stays where it is until the next start.
    void StopSpawn() { m_bPlaySpawn = false; }
    // Fires the next table event if it is due at `argTiming` seconds of play time, scheduling
    // its repetition; answers whether it fired.
    bool SpawnNext(float argTiming);
    // The per-frame step: due table events, then due repetitions, then the end of the timeline.
    void UpdateSpawn();

    // Handler of PlayManager::onPlayStarted: StartSpawn().
    void OnPlayStarted();
    // Handler of PlayManager::onPlayExit: stops the timeline.
    void OnPlayFinished();

protected:
    void Awake() override;
    void Start() override;
    void Update() override { UpdateSpawn(); }
    void OnDestroy() override;

private:
    void UpdateLoops(float playTime);

    bool m_bPlaySpawn = false;
    int m_iSpawnIndex = 0;
    SpawnList m_lstSpawnData;
    SpawnList m_lstLoopSpawnWaitings;
    SpawnList m_lstLoopContinues;
};

} // namespace Zibber
