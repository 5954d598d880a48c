#pragma once
// Engine-owned objects and the generational handles everything else keeps to them.
// The engine's registry owns every scene object and component; a Ref<T> is a slot index and a
// generation and resolves to nullptr once its object has been torn down. Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace Engine {

class Object;

namespace detail {

// One registry slot: the owner of an object and the generation that handles must match.
struct Slot {
    std::unique_ptr<Object> owner;
    uint32_t generation = 1;
};

// The process-wide slot table. Slots are reused; a slot's generation rises each time it is freed.
// Never destroyed: objects still alive at exit are not torn down behind the game's back while
// other statics are already gone (Runtime::Reset tears down in order).
struct Registry {
    static std::vector<Slot>& Slots() {
        static auto* slots = new std::vector<Slot>();
        return *slots;
    }
    static std::vector<uint32_t>& FreeSlots() {
        static auto* free = new std::vector<uint32_t>();
        return *free;
    }

    static Object* Resolve(uint32_t slot, uint32_t generation) {
        const std::vector<Slot>& slots = Slots();
        if (generation == 0 || slot >= slots.size())
            return nullptr;
        const Slot& entry = slots[slot];
        return entry.generation == generation ? entry.owner.get() : nullptr;
    }
};

} // namespace detail

// Identity of an engine object: slot and generation; generation 0 means none.
struct Handle {
    uint32_t slot = 0;
    uint32_t generation = 0;

    constexpr bool operator==(const Handle&) const = default;
    constexpr explicit operator bool() const { return generation != 0; }
};

// Base of everything the engine owns and tears down (scene objects and components).
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // This object's registry handle; valid from creation until teardown.
    Handle handle() const { return m_handle; }
    // True from Destroy until teardown at the end of the frame.
    bool isDestroying() const { return m_destroying; }

private:
    friend class World;
    Handle m_handle;
    bool m_destroying = false;
};

// A weak reference to an engine object of type T: answers nullptr once the object is gone.
// Cheap to copy (8 bytes); never keeps the object alive.
template <class T>
class Ref {
public:
    constexpr Ref() = default;
    constexpr Ref(std::nullptr_t) {} // NOLINT: none converts implicitly, like a null pointer
    // A reference to a live object (or none for nullptr).
    Ref(T* object) : m_handle(object ? static_cast<const Object*>(object)->handle() : Handle{}) {} // NOLINT
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : m_handle(other.m_handle) {} // NOLINT: upcasts are implicit

    // The object, or nullptr once it has been torn down. Transient: do not keep the pointer.
    T* Get() const { return static_cast<T*>(detail::Registry::Resolve(m_handle.slot, m_handle.generation)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // The same object as a U, or none when it is gone or not a U.
    template <class U>
    Ref<U> As() const { return Ref<U>(dynamic_cast<U*>(Get())); }

    // The handle this reference was made from (stays the same after the object is gone).
    Handle handle() const { return m_handle; }
    bool operator==(const Ref& other) const { return m_handle == other.m_handle; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    template <class>
    friend class Ref;
    Handle m_handle;
};

} // namespace Engine

namespace std {
// Refs hash by handle, so they can key unordered containers.
template <class T>
struct hash<Engine::Ref<T>> {
    size_t operator()(const Engine::Ref<T>& ref) const noexcept {
        const auto h = ref.handle();
        return std::hash<uint64_t>{}((uint64_t{h.generation} << 32) | h.slot);
    }
};
} // namespace std
