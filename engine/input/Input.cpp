/*
 * Turns events reported at any moment into input state that holds still for a whole frame.
 * InputFeed calls append to a queue; StartFrame then clears the last frame's one-frame flags,
 * applies the queue in order and publishes the typed text. That happens through
 * InputFeed::BeginFrame, on the first read in a new loop frame, or when the queue is full. Keys,
 * buttons and touches go through small state machines that ignore repeats and unmatched releases.
 */
#include "engine/input/Input.h"

#include "engine/core/Time.h"

#include <array>
#include <bitset>
#include <cstddef>
#include <vector>

namespace Engine {

namespace {

constexpr std::size_t KeyCount = static_cast<std::size_t>(KeyCode::Count);

// One touch as the game sees it, plus what is needed to carry it over to the next frame.
struct TouchEntry {
    Touch touch;
    Vector2 frameStart;      // position at the start of this frame, for deltaPosition
    bool endPending = false; // lifted in the frame it began: report the end next frame
    // Ended or Canceled; read only while endPending is set.
    TouchPhase pendingPhase = TouchPhase::Ended;

    // A touch waiting to report its end still shows Began but no longer counts as live, so the
    // same finger can land again under a new entry.
    bool IsLive() const {
        return !endPending && touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled;
    }
};

// A finger that lifts and lands again in one frame shows twice (its end and its new start), so
// the store holds twice the number of fingers reported at once.
constexpr std::size_t TouchStore = static_cast<std::size_t>(Input::MaxTouches) * 2;

// The down and up sets last one frame, while held keys and buttons, the mouse position and the
// acceleration persist until an event changes them.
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
    std::string typed; // this frame's inputString()
};

enum class EventKind : std::uint8_t {
    KeyDown,
    KeyUp,
    MouseMove,
    MouseDown,
    MouseUp,
    TouchDown,
    TouchMove,
    TouchUp,
    TouchCancel,
    Acceleration,
};

// The value holds a point in x and y for mouse and touch events, all three axes for acceleration,
// and nothing of use for keys.
struct Event {
    EventKind kind;
    int code; // key, button or finger
    Vector3 value;
};

struct Feed {
    InputState state;
    std::vector<Event> queue; // events for the next frame; its capacity is kept
    std::string pendingText;  // typed text for the next frame
    int frame = -1;           // the loop frame the state belongs to
};

Feed& TheFeed() {
    static Feed feed;
    return feed;
}

// None and Count are both excluded, so an accepted key is a valid bitset index.
bool IsKey(int key) {
    return key > static_cast<int>(KeyCode::None) && key < static_cast<int>(KeyCode::Count);
}
bool IsKey(KeyCode key) {
    return IsKey(static_cast<int>(key));
}
std::size_t KeyIndex(int key) {
    return static_cast<std::size_t>(key);
}
bool IsButton(int button) {
    return button >= 0 && button < Input::MouseButtonCount;
}

// An id can appear twice in the store, once ended and once live; only the live entry may take
// further events.
TouchEntry* FindLive(InputState& s, int fingerId) {
    for (std::size_t i = 0; i < s.touchCount; ++i)
        if (s.touches[i].touch.fingerId == fingerId && s.touches[i].IsLive())
            return &s.touches[i];
    return nullptr;
}

// Moves the touches on by one frame and closes gaps in place. Kept never runs ahead of i, so no
// unread entry is overwritten.
void RetireFrame(InputState& s) {
    s.down.reset();
    s.up.reset();
    s.mouseDown.fill(false);
    s.mouseUp.fill(false);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < s.touchCount; ++i) {
        TouchEntry entry = s.touches[i];
        // The end was visible during the frame now closing, so the entry can go.
        if (entry.touch.phase == TouchPhase::Ended || entry.touch.phase == TouchPhase::Canceled)
            continue;
        // The frame now closing showed Began; the new one shows the delayed end, and the next call
        // drops the entry.
        if (entry.endPending) {
            entry.touch.phase = entry.pendingPhase;
            entry.endPending = false;
        } else {
            entry.touch.phase = TouchPhase::Stationary;
        }
        entry.touch.deltaPosition = Vector2::zero();
        // Later moves measure their delta from here.
        entry.frameStart = entry.touch.position;
        s.touches[kept++] = entry;
    }
    s.touchCount = kept;
}

void SetKey(InputState& s, int key, bool down) {
    if (!IsKey(key) || s.held.test(KeyIndex(key)) == down)
        return; // a repeat of a held key, or the release of a key that is not held
    // A tap that fits in one frame leaves held false but sets both down and up, so it is not lost.
    s.held.set(KeyIndex(key), down);
    (down ? s.down : s.up).set(KeyIndex(key));
}

void SetButton(InputState& s, int button, bool down, Vector2 position) {
    // The position is taken even when the button is out of range or did not change.
    s.mouse = position;
    if (!IsButton(button) || s.mouseHeld[button] == down)
        return;
    s.mouseHeld[button] = down;
    (down ? s.mouseDown : s.mouseUp)[button] = true;
}

void TouchBegins(InputState& s, int fingerId, Vector2 position) {
    if (FindLive(s, fingerId) != nullptr)
        return; // a second down without an up: the finger is already down
    int live = 0;
    for (std::size_t i = 0; i < s.touchCount; ++i)
        live += s.touches[i].IsLive() ? 1 : 0;
    // A touch beyond the limit is dropped entirely: its later moves and its end find no live entry
    // and do nothing.
    if (live >= Input::MaxTouches || s.touchCount >= s.touches.size())
        return;
    TouchEntry& entry = s.touches[s.touchCount++];
    // The slot may still hold an entry from an earlier frame, endPending included.
    entry = TouchEntry{};
    entry.touch.fingerId = fingerId;
    entry.touch.position = position;
    entry.touch.phase = TouchPhase::Began;
    entry.frameStart = position;
}

void TouchMoves(InputState& s, int fingerId, Vector2 position) {
    TouchEntry* entry = FindLive(s, fingerId);
    if (entry == nullptr || entry->touch.position == position)
        return;
    entry->touch.position = position;
    // Measured from the start of the frame, not from the last event: moves from x 10 to 14 and
    // then 20 give a delta of 10.
    entry->touch.deltaPosition = position - entry->frameStart;
    // Began must survive moves in the same frame, or the game would miss the start of the touch.
    if (entry->touch.phase != TouchPhase::Began)
        entry->touch.phase = TouchPhase::Moved;
}

void TouchEnds(InputState& s, int fingerId, const Vector2* position, TouchPhase phase) {
    TouchEntry* entry = FindLive(s, fingerId);
    if (entry == nullptr)
        return;
    // A cancel carries no position, so the touch keeps its last one.
    if (position != nullptr) {
        entry->touch.position = *position;
        entry->touch.deltaPosition = *position - entry->frameStart;
    }
    // One entry can show only one phase per frame, so a touch that began in this frame keeps Began
    // and its end waits.
    if (entry->touch.phase == TouchPhase::Began) {
        entry->endPending = true;
        entry->pendingPhase = phase;
    } else {
        entry->touch.phase = phase;
    }
}

void Apply(InputState& s, const Event& e) {
    const Vector2 point = e.value.xy();
    switch (e.kind) {
    case EventKind::KeyDown:
        SetKey(s, e.code, true);
        break;
    case EventKind::KeyUp:
        SetKey(s, e.code, false);
        break;
    case EventKind::MouseMove:
        s.mouse = point;
        break;
    case EventKind::MouseDown:
        SetButton(s, e.code, true, point);
        break;
    case EventKind::MouseUp:
        SetButton(s, e.code, false, point);
        break;
    case EventKind::TouchDown:
        TouchBegins(s, e.code, point);
        break;
    case EventKind::TouchMove:
        TouchMoves(s, e.code, point);
        break;
    case EventKind::TouchUp:
        TouchEnds(s, e.code, &point, TouchPhase::Ended);
        break;
    case EventKind::TouchCancel:
        TouchEnds(s, e.code, nullptr, TouchPhase::Canceled);
        break;
    case EventKind::Acceleration:
        s.acceleration = e.value;
        break;
    }
}

// The old frame must be retired before the queue is applied, otherwise the new down and up flags
// would be cleared at once.
void StartFrame(Feed& feed) {
    feed.frame = Time::frameCount();
    RetireFrame(feed.state);
    for (const Event& event : feed.queue)
        Apply(feed.state, event);
    feed.queue.clear();
    // The swap lets both strings reuse their buffers; the clear then removes last frame's text
    // from the pending side.
    feed.state.typed.swap(feed.pendingText);
    feed.pendingText.clear();
}

// The state of the current frame: the first access in a new loop frame starts that frame.
const InputState& State() {
    Feed& feed = TheFeed();
    // InputFeed::BeginFrame has to run after the frame count has advanced. If it ran before, the
    // first read would start a second frame and wipe the down and up flags just set.
    if (feed.frame != Time::frameCount())
        StartFrame(feed);
    return feed.state;
}

// Events kept for a frame that nobody reads; past this the queue is applied at once, so a run
// that never reads input (a headless soak) does not grow without bound.
constexpr std::size_t MaxQueued = 4096;

void Queue(EventKind kind, int code, Vector3 value = {}) {
    Feed& feed = TheFeed();
    // Only the events already waiting are applied; the new one goes into the emptied queue.
    if (feed.queue.size() >= MaxQueued)
        StartFrame(feed);
    feed.queue.push_back(Event{kind, code, value});
}

} // namespace

bool Input::GetKey(KeyCode key) {
    // The check comes first because bitset::test throws on an index out of range.
    return IsKey(key) && State().held.test(KeyIndex(static_cast<int>(key)));
}
bool Input::GetKeyDown(KeyCode key) {
    return IsKey(key) && State().down.test(KeyIndex(static_cast<int>(key)));
}
bool Input::GetKeyUp(KeyCode key) {
    return IsKey(key) && State().up.test(KeyIndex(static_cast<int>(key)));
}

int Input::touchCount() {
    // Can exceed Input::MaxTouches, since ended touches stay listed beside the ones that replaced
    // them.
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
const std::string& Input::inputString() {
    // Refers to the live buffer, whose content is replaced when the next frame starts; copy it to
    // keep it longer.
    return State().typed;
}

void InputFeed::BeginFrame() {
    StartFrame(TheFeed());
}

void InputFeed::Reset() {
    Feed& feed = TheFeed();
    feed.state = InputState{};
    feed.queue.clear();
    feed.pendingText.clear();
    // Marks the current frame as started, so events fed after a reset wait for the next frame or a
    // BeginFrame call.
    feed.frame = Time::frameCount();
}

void InputFeed::KeyDown(KeyCode key) {
    // Codes are queued unchecked; SetKey and SetButton reject bad ones when the queue is applied.
    Queue(EventKind::KeyDown, static_cast<int>(key));
}
void InputFeed::KeyUp(KeyCode key) {
    Queue(EventKind::KeyUp, static_cast<int>(key));
}
void InputFeed::MouseMove(Vector2 position) {
    Queue(EventKind::MouseMove, 0, position);
}
void InputFeed::MouseButtonDown(int button, Vector2 position) {
    Queue(EventKind::MouseDown, button, position);
}
void InputFeed::MouseButtonUp(int button, Vector2 position) {
    Queue(EventKind::MouseUp, button, position);
}
void InputFeed::TouchDown(int fingerId, Vector2 position) {
    Queue(EventKind::TouchDown, fingerId, position);
}
void InputFeed::TouchMove(int fingerId, Vector2 position) {
    Queue(EventKind::TouchMove, fingerId, position);
}
void InputFeed::TouchUp(int fingerId, Vector2 position) {
    Queue(EventKind::TouchUp, fingerId, position);
}
void InputFeed::TouchCancel(int fingerId) {
    Queue(EventKind::TouchCancel, fingerId);
}
void InputFeed::Acceleration(Vector3 value) {
    Queue(EventKind::Acceleration, 0, value);
}
void InputFeed::TypedText(std::string_view utf8) {
    constexpr std::size_t MaxPendingText = 4096;
    std::string& pending = TheFeed().pendingText;
    // Text that does not fit is dropped whole, so no UTF-8 character is cut in half. With 4000
    // bytes waiting, a piece of 100 is refused but a later one of 96 still fits.
    if (pending.size() + utf8.size() <= MaxPendingText)
        pending.append(utf8);
}

} // namespace Engine
