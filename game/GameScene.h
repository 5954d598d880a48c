#pragma once
// The assembly of the game scene from a list of values: the play manager, the hero, the spawner
// with its bullet parent, the "Screen" trigger area over the visible field, the play camera and
// the screen-event source. Runs the same headless and in a window; a window adds its drawing and
// controls through onBuilt. Also the project settings the scene relies on: the physics layer
// matrix and the component types that bullet template files use. Main thread only.

#include "engine/core/Object.h"
#include "engine/math/Math.h"

#include <functional>
#include <string>

namespace Engine {
class BoxCollider2D;
class Camera;
class Transform;
} // namespace Engine

namespace Tolvan {
class CloudManager;
class TimeManager;
class UIEventManager;
} // namespace Tolvan

namespace Zibber {

class PlayManager;
class Player;
class RunPause;
class SpawnManager;

// The scene's objects once built. Weak references: they answer nullptr once the scene is gone.
struct GameSceneObjects {
    Engine::Ref<PlayManager> playManager;          // advances the run's clock
    Engine::Ref<Player> hero;                      // on the "Player" layer, with its trigger
    Engine::Ref<SpawnManager> spawner;             // plays the spawn table
    Engine::Ref<Engine::Transform> bulletParent;   // where new bullets are created
    Engine::Ref<Engine::BoxCollider2D> screenArea; // the "Screen" trigger over the visible field
    Engine::Ref<Engine::Camera> camera;            // the play camera
    Engine::Ref<Tolvan::UIEventManager> uiEvents;  // none when the desc leaves it out
    Engine::Ref<Tolvan::TimeManager> timeManager;  // pause count and the server clock
    Engine::Ref<RunPause> runPause;                // holds a run while the player is away
    Engine::Ref<Tolvan::CloudManager> cloudManager; // the cloud save; none when the desc leaves it out
};

// Definition record of the game scene, with the game's defaults. World units and seconds.
struct GameSceneDesc {
    // Hero: speed at full input (units per second), range radius at the reference screen shape,
    // the reference shape (width, height), and whether contacts leave it unharmed.
    float heroMoveSpeed = 3.0f;
    float heroMoveRange = 2.0f;
    Engine::Vector2 heroMoveRangeRes{720.0f, 1280.0f};
    bool heroInvincible = false;
    // Hero trigger radius, kept a little inside the drawn sprite so grazes feel fair.
    float heroRadius = 0.12f;
    // Hero sprite: registered sprite name (empty: no sprite) and drawn size.
    std::string heroSprite = "Hero";
    Engine::Vector2 heroSpriteSize{0.36f, 0.36f};

    // Play camera: position (looking along +z) and orthographic half-height of the view.
    Engine::Vector3 cameraPosition{0.0f, 0.0f, -10.0f};
    float cameraSize = 5.0f;
    Engine::Color cameraBackground{0.06f, 0.07f, 0.12f, 1.0f};

    // Size of the "Screen" trigger area centred on the camera; (0, 0): the camera's view, followed
    // as the screen turns or the camera changes.
    Engine::Vector2 screenAreaSize{0.0f, 0.0f};

    // Whether to add the screen-event source (publishes orientation and size; the hero follows
    // the size). A window scene that brings its own UI root may leave it out.
    bool uiEventManager = true;

    // Whether to add the time manager and the run pause. The simulator leaves them out: its runs
    // are not the player's foreground time, which the time manager keeps in the preferences.
    bool timeManager = true;
    // Whether to add the cloud save with the best record (GameCloud). The simulator leaves it
    // out: its runs are not the player's.
    bool cloud = true;
    // Base address of the back end (`zibber serve`), e.g. "http://127.0.0.1:8787"; the time
    // manager asks its two time endpoints there. Empty: no server, the device clock is used.
    std::string servicesUrl;

    // Called with the built objects at the end of the build, for additions (drawing, labels,
    // keyboard). Empty: nothing.
    std::function<void(const GameSceneObjects&)> onBuilt;
};

class GameScene {
public:
    // Build index and name of the game scene.
    static constexpr int BUILD_INDEX = 0;
    static constexpr const char* SCENE_NAME = "Game";

    // Applies the project settings and registers scene 0, built from `desc` on every load.
    static void Register(GameSceneDesc desc = {});
    // Builds the scene's objects in the active scene now and answers them (also kept as
    // objects()).
    static GameSceneObjects Build(const GameSceneDesc& desc);
    // The objects of the last build. Transient references: check before use.
    static const GameSceneObjects& objects();

    // The layer matrix the contact rules need: the hero ("Player") and the field ("Screen")
    // touch only bullets ("Bullet"), and bullets do not touch each other. Project-wide.
    static void ApplyLayerSettings();
    // Registers the template-file component types "Bullet", "SpriteRenderer",
    // "CircleCollider2D" and "BoxCollider2D", leaving a type registered elsewhere as it is.
    static void RegisterComponentTypes();
    // The time manager's two endpoint addresses under a services base address (a trailing "/"
    // is dropped); both empty for an empty base.
    static void SetTimeEndpoints(Tolvan::TimeManager& manager, const std::string& servicesUrl);
};

} // namespace Zibber
