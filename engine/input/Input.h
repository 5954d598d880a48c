#pragma once
// The engine's input state for one frame: keys, mouse buttons, touches and the accelerometer.
// Game code reads it through the static Input API; a backend (or a test) writes it through
// InputFeed. Positions are screen pixels with the origin at the bottom-left and y pointing up.
//
// Frames: events fed through InputFeed are queued and take effect together when the next frame
// begins, so events a backend polls at the start of a frame and events a test injects between
// two frames both show in the coming frame. The frame boundary is found from the frame loop's
// counter (Time::frameCount) at the first read in a frame; without a frame loop, call
// InputFeed::BeginFrame(). Events nobody reads are applied once 4096 wait, so memory stays
// bounded. Main thread only.

#include "engine/math/Math.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

// The keys the engine reports. The phone's back key arrives as Escape.
enum class KeyCode : std::uint8_t {
    None = 0,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Escape,
    Return,
    Space,
    F11,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Count // number of key codes, not a key
};

// Where a touch is in its life during the current frame.
enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

// One touch as seen in the current frame. A value copy: keep it only for this frame.
struct Touch {
    int fingerId = 0;      // stable for the life of the touch; reused by later touches
    Vector2 position;      // screen pixels, bottom-left origin
    Vector2 deltaPosition; // pixels moved since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// Read side: what game code asks each frame.
class Input {
public:
    // Mouse buttons: 0 left, 1 right, 2 middle.
    static constexpr int MouseButtonCount = 3;
    // Touches reported at once; further fingers are ignored until one lifts.
    static constexpr int MaxTouches = 10;

    // The key is held now.
    static bool GetKey(KeyCode key);
    // The key went down during this frame (a press and release within one frame counts).
    static bool GetKeyDown(KeyCode key);
    // The key went up during this frame.
    static bool GetKeyUp(KeyCode key);

    // Touches of this frame, in the order they began; touches that ended in the previous frame
    // are gone.
    static int touchCount();
    // The i-th touch of this frame; a default Touch for an index outside 0..touchCount()-1.
    static Touch GetTouch(int index);

    // The last known mouse position, screen pixels with a bottom-left origin (z is 0).
    static Vector3 mousePosition();
    // The button is held now; false for a button outside 0..2.
    static bool GetMouseButton(int button);
    // The button went down during this frame.
    static bool GetMouseButtonDown(int button);
    // The button went up during this frame.
    static bool GetMouseButtonUp(int button);

    // The device's acceleration in units of standard gravity, as the device reports it;
    // zero where there is no accelerometer.
    static Vector3 acceleration();

    // Text typed during this frame, UTF-8, in typing order; a backspace shows as '\b'. Empty when
    // nothing was typed. Transient: valid until the next frame.
    static const std::string& inputString();
};

// Write side: backends and tests turn their events into input state through these calls.
class InputFeed {
public:
    // Starts a frame now: clears the went-down/went-up flags, drops touches that ended or were
    // canceled, makes the remaining touches stationary, then applies the queued events in order.
    // The frame loop's frames do this by themselves; at most once per loop frame.
    static void BeginFrame();
    // Forgets every key, button, touch, reading and queued event (a lost window focus, or a
    // test's fresh start; also after Runtime::Reset, whose frame counter starts again).
    static void Reset();

    // The calls below queue an event for the next frame.

    // A key went down; an operating system's repeat of a held key is ignored.
    static void KeyDown(KeyCode key);
    // A key went up; ignored for a key that is not held.
    static void KeyUp(KeyCode key);

    // The mouse moved to `position` (screen pixels, bottom-left origin).
    static void MouseMove(Vector2 position);
    // A mouse button went down at `position`.
    static void MouseButtonDown(int button, Vector2 position);
    // A mouse button went up at `position`.
    static void MouseButtonUp(int button, Vector2 position);

    // A finger touched the screen. Ignored when that finger is already down or MaxTouches
    // fingers are.
    static void TouchDown(int fingerId, Vector2 position);
    // A finger moved; ignored for a finger that is not down.
    static void TouchMove(int fingerId, Vector2 position);
    // A finger lifted at `position`. A touch that began in this frame keeps Began for this
    // frame and reports Ended in the next, so no reader misses its start.
    static void TouchUp(int fingerId, Vector2 position);
    // The system took the touch away (a call, a gesture); reported as Canceled.
    static void TouchCancel(int fingerId);

    // The accelerometer's latest reading, units of standard gravity.
    static void Acceleration(Vector3 value);

    // Text the keyboard or an input method produced (UTF-8; '\b' for a backspace), appended to
    // the next frame's inputString(). Past 4096 bytes waiting, further text is dropped.
    static void TypedText(std::string_view utf8);
};

} // namespace Engine
