#include "engine/input/Input.h"

#include <array>
#include <bitset>
#include <cstddef>

namespace Engine {

namespace {

constexpr std::size_t KeyCount = static_cast<std::size_t>(KeyCode::Count);

struct TouchEntry {
    Touch touch;
    Vector2 frameStart;      // position at the start of this frame, for deltaPosition
    bool endPending = false; // lifted in the frame it began: report the end next frame
    TouchPhase pendingPhase = TouchPhase::Ended;

    bool IsLive() const {
        return !endPending && touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled;
    }
};

// A finger that lifts and lands again in one frame shows twice (its end and its new start), so
// the store holds twice the number of fingers reported at once.
constexpr std::size_t TouchStore = static_cast<std::size_t>(Input::MaxTouches) * 2;

struct InputState {
    std::bitset<KeyCount> held;
    std::bitset<KeyCount> down;
    std::bitset<KeyCount> up;
    std::array<bool, Input::MouseButtonCount> mouseHeld{};
    std::array<bool, Input::MouseButtonCount> mouseDown{};
    std::array<bool, Input::MouseButtonCount> mouseUp{};
    Vector2 mouse;
    std::array<TouchEntry, TouchStore> touches{};
    std::size_t touchCount = 0;
    Vector3 acceleration;
};

InputState& State() {
    static InputState state;
    return state;
}

bool IsKey(KeyCode key) {
    return key > KeyCode::None && key < KeyCode::Count;
}
std::size_t KeyIndex(KeyCode key) {
    return static_cast<std::size_t>(key);
}
bool IsButton(int button) {
    return button >= 0 && button < Input::MouseButtonCount;
}

TouchEntry* FindLive(int fingerId) {
    InputState& s = State();
    for (std::size_t i = 0; i < s.touchCount; ++i)
        if (s.touches[i].touch.fingerId == fingerId && s.touches[i].IsLive())
            return &s.touches[i];
    return nullptr;
}

void EndTouch(int fingerId, const Vector2* position, TouchPhase phase) {
    TouchEntry* entry = FindLive(fingerId);
    if (entry == nullptr)
        return;
    if (position != nullptr) {
        entry->touch.position = *position;
        entry->touch.deltaPosition = *position - entry->frameStart;
    }
    if (entry->touch.phase == TouchPhase::Began) {
        entry->endPending = true;
        entry->pendingPhase = phase;
    } else {
        entry->touch.phase = phase;
    }
}

} // namespace

bool Input::GetKey(KeyCode key) {
    return IsKey(key) && State().held.test(KeyIndex(key));
}
bool Input::GetKeyDown(KeyCode key) {
    return IsKey(key) && State().down.test(KeyIndex(key));
}
bool Input::GetKeyUp(KeyCode key) {
    return IsKey(key) && State().up.test(KeyIndex(key));
}

int Input::touchCount() {
    return static_cast<int>(State().touchCount);
}

Touch Input::GetTouch(int index) {
    const InputState& s = State();
    if (index < 0 || static_cast<std::size_t>(index) >= s.touchCount)
        return Touch{};
    return s.touches[static_cast<std::size_t>(index)].touch;
}

Vector3 Input::mousePosition() {
    return Vector3{State().mouse};
}
bool Input::GetMouseButton(int button) {
    return IsButton(button) && State().mouseHeld[button];
}
bool Input::GetMouseButtonDown(int button) {
    return IsButton(button) && State().mouseDown[button];
}
bool Input::GetMouseButtonUp(int button) {
    return IsButton(button) && State().mouseUp[button];
}
Vector3 Input::acceleration() {
    return State().acceleration;
}

void InputFeed::BeginFrame() {
    InputState& s = State();
    s.down.reset();
    s.up.reset();
    s.mouseDown.fill(false);
    s.mouseUp.fill(false);

    std::size_t kept = 0;
    for (std::size_t i = 0; i < s.touchCount; ++i) {
        TouchEntry entry = s.touches[i];
        if (entry.touch.phase == TouchPhase::Ended || entry.touch.phase == TouchPhase::Canceled)
            continue;
        if (entry.endPending) {
            entry.touch.phase = entry.pendingPhase;
            entry.endPending = false;
        } else {
            entry.touch.phase = TouchPhase::Stationary;
        }
        entry.touch.deltaPosition = Vector2::zero();
        entry.frameStart = entry.touch.position;
        s.touches[kept++] = entry;
    }
    s.touchCount = kept;
}

void InputFeed::Reset() {
    State() = InputState{};
}

void InputFeed::KeyDown(KeyCode key) {
    if (!IsKey(key))
        return;
    InputState& s = State();
    if (s.held.test(KeyIndex(key)))
        return;
    s.held.set(KeyIndex(key));
    s.down.set(KeyIndex(key));
}

void InputFeed::KeyUp(KeyCode key) {
    if (!IsKey(key))
        return;
    InputState& s = State();
    if (!s.held.test(KeyIndex(key)))
        return;
    s.held.reset(KeyIndex(key));
    s.up.set(KeyIndex(key));
}

void InputFeed::MouseMove(Vector2 position) {
    State().mouse = position;
}

void InputFeed::MouseButtonDown(int button, Vector2 position) {
    InputState& s = State();
    s.mouse = position;
    if (!IsButton(button) || s.mouseHeld[button])
        return;
    s.mouseHeld[button] = true;
    s.mouseDown[button] = true;
}

void InputFeed::MouseButtonUp(int button, Vector2 position) {
    InputState& s = State();
    s.mouse = position;
    if (!IsButton(button) || !s.mouseHeld[button])
        return;
    s.mouseHeld[button] = false;
    s.mouseUp[button] = true;
}

void InputFeed::TouchDown(int fingerId, Vector2 position) {
    InputState& s = State();
    if (FindLive(fingerId) != nullptr)
        return; // a second down without an up: the finger is already down
    int live = 0;
    for (std::size_t i = 0; i < s.touchCount; ++i)
        live += s.touches[i].IsLive() ? 1 : 0;
    if (live >= Input::MaxTouches || s.touchCount >= s.touches.size())
        return;
    TouchEntry& entry = s.touches[s.touchCount++];
    entry = TouchEntry{};
    entry.touch.fingerId = fingerId;
    entry.touch.position = position;
    entry.touch.phase = TouchPhase::Began;
    entry.frameStart = position;
}

void InputFeed::TouchMove(int fingerId, Vector2 position) {
    TouchEntry* entry = FindLive(fingerId);
    if (entry == nullptr || entry->touch.position == position)
        return;
    entry->touch.position = position;
    entry->touch.deltaPosition = position - entry->frameStart;
    if (entry->touch.phase != TouchPhase::Began)
        entry->touch.phase = TouchPhase::Moved;
}

void InputFeed::TouchUp(int fingerId, Vector2 position) {
    EndTouch(fingerId, &position, TouchPhase::Ended);
}

void InputFeed::TouchCancel(int fingerId) {
    EndTouch(fingerId, nullptr, TouchPhase::Canceled);
}

void InputFeed::Acceleration(Vector3 value) {
    State().acceleration = value;
}

} // namespace Engine
