#pragma once
// One bullet: flies in a straight line at a fixed speed, disappears when its lifetime (game
// time) runs out, when it touches the hero or when the run is reset, and plays its sound when it
// enters the visible field. Bullets are never destroyed by the game: an ended flight returns the
// bullet to the idle stack of its template's resource path, and the next launch of that path
// reuses it. Main thread only.
//
// The flights are stepped together: every bullet has a record in one dense array, in the order
// the bullets were made, and one Update hook of the frame walks it after the components' Update,
// moving each flying bullet's transform and returning those whose lifetime ran out, in that
// order. With many bullets the step then reads the records and each transform, not the
// components, which lie far apart in memory.

#include "framework/behaviour/CachedBehaviour.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/math/Math.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Collider2D;
class Transform;
} // namespace Engine

namespace Zibber {

class BulletData;
class BulletSpawnData;

class Bullet : public Tolvan::CachedBehaviour {
public:
    // Idle bullets of one resource path; the top of the stack is the back.
    using BulletStack = std::vector<Engine::Ref<Bullet>>;

    // The bullet-table row that launched the bullet; none until first launched. Shared with the
    // table, so it survives a reload.
    std::shared_ptr<BulletData> m_bulletData;
    // Speed of the current flight, world units per second. Set at launch; the flight reads its
    // own copy, so read only.
    float m_fMoveSpeed = 0.0f;
    // Game time, in seconds, at which the current flight ends; 0 while idle. Set at launch and
    // return, read only like m_fMoveSpeed.
    float m_fLifeTime = 0.0f;
    // Played through the sound manager's effect group when the bullet enters the visible field.
    // Template setting (or resolved from m_szShootClip on first use).
    Engine::AudioClipRef m_acShoot;
    // Name of m_acShoot in the game's sound bank; looked up while m_acShoot is unset. Template
    // setting.
    std::string m_szShootClip;

    // One bullet's record among the flights (defined where they are stepped).
    struct Flight;

    // Launches one bullet of `row` under `parent` (nullptr: scene root), reading the angle offset
    // of `spawn` (may be null) during the call: an idle bullet of the row's resource path is
    // reused, or a new copy of its template is made. Answers the bullet (transient), or nullptr
    // without a row, with an empty path or when the template cannot be loaded.
    static Bullet* SpawnBullet(const std::shared_ptr<BulletData>& row, Engine::Transform* parent,
                               const BulletSpawnData* spawn);
    // Ends the bullet's flight and pushes it onto its idle stack; nothing for nullptr, for a
    // bullet without a row or resource path (it stays as it is), or one already idle.
    static void DespawnBullet(Bullet* bullet);
    // The object template of a resource path, loaded on first request and cached, failures too
    // (logged once); nullptr for an empty path or a missing template.
    static std::shared_ptr<const Engine::Template> GetTemplate(const std::string& path);
    // Makes idle bullets under `parent` (nullptr: scene root) until each resource path of
    // `counts` has that many, idle or in flight, and sizes the stacks and the flying list for
    // them: launching up to that many at once then makes nothing. A path that is empty or whose
    // template cannot be loaded is passed over.
    static void WarmBulletStacks(const std::map<std::string, std::size_t>& counts, Engine::Transform* parent);
    // The idle stack of a resource path, created on first request; nullptr for an empty path.
    // Lives until the statics are reset; read only: launches and returns keep it consistent.
    static const BulletStack* GetBulletStack(const std::string& path);

    // Bullets in flight now, in no particular order. Transient: launches and returns reorder it.
    static const std::vector<Engine::Ref<Bullet>>& flyingBullets();
    // Successful launches since start-up (or the last statics reset).
    static std::uint64_t launchCount();

    // The row's "BulletResource"; nullptr without a row. Transient.
    const std::string* resourcePath() const;
    // Whether the bullet is in flight (launched and not yet returned).
    bool isFlying() const { return m_iFlyingIndex >= 0; }
    // World direction of the current flight (the transform's up axis).
    Engine::Vector3 flightDirection();

    // Bullet components are made and torn down by the engine (AddComponent, templates).
    Bullet();
    ~Bullet() override;
    Bullet(const Bullet&) = delete;
    Bullet& operator=(const Bullet&) = delete;

    // Sets the row when one is given.
    void Initialzie(std::shared_ptr<BulletData> row);
    // Starts a flight from the row's start position, pointing along its direction, with its
    // speed and lifetime, and activates the object.
    void OnSpawn(const BulletSpawnData* spawn);
    // Ends a flight: the lifetime drops to 0 and the object is deactivated.
    void OnDespawn();
    // Returns this bullet to its idle stack (DespawnBullet); it is not destroyed.
    void Destroy();
    // Handler of PlayManager::onClearPlay: Destroy().
    void OnClearPlay();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(Engine::Collider2D* other) override;

private:
    // Steps every flight (the Update hook).
    static void FlyAll();
    // The bullet's record; made again (last) when the statics were reset under it.
    Flight& OwnFlight();
    void JoinFlying();
    void LeaveFlying();

    std::size_t m_flightSlot = 0;     // place of its record among the flights

    std::ptrdiff_t m_iFlyingIndex = -1; // place in flyingBullets(), -1 when idle
    bool m_bStacked = false;            // in its idle stack now
};

} // namespace Zibber
