#pragma once
// The framework's typed event hub. Events are small values kept as fields (mostly static) of the
// class that raises them; there is no global registry.
//
//   EventEx::Handler<R(Args...)>  one callable with an identity (target, function)
//   EventEx::Delegate<R(Args...)> an immutable, shared, ordered list of handlers (absent = empty)
//   EventEx::On<Args...>          a handler list returning nothing
//   EventEx::Check<TResult, Args...> a handler list returning TResult (Check<> returns bool)
//   EventEx::Type<Args...>, TypeCheck<TResult, Args...>, Value<T>, ValueThreadSafe<T>, EventToggle
//
// Lists are copy-on-write: Add and Delete build a new list, so a running Call keeps walking the list
// it started with and Call itself allocates nothing. Everything except ValueThreadSafe<T>::value(v)
// belongs to the main thread.

#include <atomic>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Tolvan::EventEx {

// A weak "is the target still alive" check that needs no engine header: `isAlive(handle)` answers
// for the object the handler is bound to. An untracked target (isAlive == nullptr) is always alive.
struct Liveness {
    bool (*isAlive)(std::uint64_t handle) = nullptr; // static function; must not throw
    std::uint64_t handle = 0;                         // e.g. the packed slot and generation of a Ref

    // True when the target can still be called.
    bool alive() const { return isAlive == nullptr || isAlive(handle); }
};

namespace detail {

// The text after "F = " / "T = " in a compiler's pretty function name; the whole text otherwise.
std::string ExtractTemplateArgument(const char* prettyFunction);

// Readable name of a type, computed once per type. Static storage.
template <class T> const std::string& TypeName() {
    static const std::string name = ExtractTemplateArgument(__PRETTY_FUNCTION__);
    return name;
}

// Readable name of a function given as a template argument, e.g. "&Player::OnMove". Static storage.
template <auto F> const std::string& FunctionName() {
    static const std::string name = ExtractTemplateArgument(__PRETTY_FUNCTION__);
    return name;
}

// One distinct address per bound function or closure type: the function half of a handler's identity.
template <auto F> inline constexpr char kFunctionTag = 0;
template <class T> inline constexpr char kTypeTag = 0;

template <class T> struct Identity { using type = T; };
template <class T> using NonDeduced = typename Identity<T>::type;

// A target type opts into liveness tracking with these two members (the engine's object base
// provides them over its Ref handles):
//   std::uint64_t EventTargetHandle() const;           a handle that outlives the object
//   static bool IsEventTargetAlive(std::uint64_t);     false once that object is gone
template <class C>
concept TracksLiveness = requires(const C& target, std::uint64_t handle) {
    static_cast<std::uint64_t>(target.EventTargetHandle());
    static_cast<bool>(C::IsEventTargetAlive(handle));
};

template <class C> bool IsTargetAlive(std::uint64_t handle) { return C::IsEventTargetAlive(handle); }

template <class C> Liveness LivenessOf(const C* target) {
    if constexpr (TracksLiveness<C>) {
        if (target != nullptr)
            return Liveness{&IsTargetAlive<C>, static_cast<std::uint64_t>(target->EventTargetHandle())};
    }
    return Liveness{};
}

template <class C>
concept HasToString = requires(const C& target) { std::string(target.ToString()); };

// Log text of a live target: its ToString() when it has one, else its type name.
template <class C> std::string TargetText(const void* target) {
    if constexpr (HasToString<C>)
        return std::string(static_cast<const C*>(target)->ToString());
    else
        return TypeName<C>();
}

std::string FreeFunctionText(const void* address);

// How a handler describes itself in log lines.
struct HandlerInfo {
    std::string (*target)(const void* target); // nullptr: the handler has no target
    std::string (*method)(const void* key);    // key: the bound function's identity
};

template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// A reference-counted pointer for data that only one thread shares, the main thread's handler
// lists: a plain counter in place of std::shared_ptr's atomic one, which would otherwise be most
// of the cost of calling an event with one handler.
template <class T> class LocalShared {
public:
    LocalShared() = default;
    LocalShared(std::nullptr_t) {}
    // A new block holding T(args...), counted once.
    template <class... A> static LocalShared Make(A&&... args) {
        LocalShared result;
        result.m_block = new Block(std::forward<A>(args)...);
        return result;
    }
    LocalShared(const LocalShared& other) noexcept : m_block(other.m_block) {
        if (m_block != nullptr)
            ++m_block->count;
    }
    LocalShared(LocalShared&& other) noexcept : m_block(std::exchange(other.m_block, nullptr)) {}
    LocalShared& operator=(LocalShared other) noexcept {
        std::swap(m_block, other.m_block); // the old block is released by `other`
        return *this;
    }
    ~LocalShared() { reset(); }

    void reset() noexcept {
        Block* block = std::exchange(m_block, nullptr);
        if (block != nullptr && --block->count == 0)
            Destroy(block);
    }
    T* get() const noexcept { return m_block != nullptr ? &m_block->value : nullptr; }
    T& operator*() const noexcept { return m_block->value; }
    T* operator->() const noexcept { return &m_block->value; }
    explicit operator bool() const noexcept { return m_block != nullptr; }
    friend bool operator==(const LocalShared& a, const LocalShared& b) noexcept { return a.m_block == b.m_block; }
    friend bool operator==(const LocalShared& a, std::nullptr_t) noexcept { return a.m_block == nullptr; }

private:
    struct Block {
        template <class... A> explicit Block(A&&... args) : value(std::forward<A>(args)...) {}
        T value;
        long count = 1;
    };
    // Out of line: with the delete inlined into a caller that holds two references to one block,
    // GCC 12 cannot see that only the last release frees it and warns of a use after free.
    [[gnu::noinline]] static void Destroy(Block* block) noexcept { delete block; }

    Block* m_block = nullptr;
};

} // namespace detail

// A member function bound to an object, made by Bind<&C::Method>(object). Converts to any handler
// whose arguments the function accepts. The object is not owned.
template <auto F, class C> struct MemberBinding {
    C* target = nullptr;
    Liveness liveness{};
};

// Binds member function F (a template argument, so handler equality is exact and cheap) to
// `target`. The target must outlive the registration unless it tracks liveness (see Liveness).
template <auto F, class C> MemberBinding<F, C> Bind(C* target) { return {target, detail::LivenessOf(target)}; }

// As above with an explicit liveness check, for targets that cannot provide the two hooks.
template <auto F, class C> MemberBinding<F, C> Bind(C* target, Liveness liveness) { return {target, liveness}; }

template <class Sig> class Handler;
template <class Sig> class Delegate;

// One callable. Equal handlers have the same target and the same function: a member function bound
// again to the same object, the same free function, or a copy sharing the same closure object.
// Default-constructed, it is absent. Copies are cheap and never throw.
template <class R, class... Args> class Handler<R(Args...)> {
public:
    using Invoker = R (*)(const Handler&, const Args&...);

    // Absent.
    Handler() = default;
    Handler(std::nullptr_t) {}

    // A member function bound by Bind<&C::Method>(object); absent when the object is null.
    template <auto F, class C>
        requires std::is_invocable_v<decltype(F), C*, const Args&...>
    Handler(MemberBinding<F, C> binding) {
        if (binding.target == nullptr)
            return;
        m_invoke = &InvokeMember<F, C>;
        m_target = const_cast<void*>(static_cast<const void*>(binding.target));
        m_key = &detail::kFunctionTag<F>;
        m_liveness = binding.liveness;
        m_info = &kMemberInfo<F, C>;
    }

    // A free or static function, compared by address; absent when null.
    template <class FR, class... P>
        requires std::is_invocable_v<FR (*)(P...), const Args&...>
    Handler(FR (*function)(P...)) {
        if (function == nullptr)
            return;
        m_invoke = &InvokeFree<FR, P...>;
        m_free = reinterpret_cast<void (*)()>(function);
        m_info = &kFreeInfo;
    }

    // A closure shared by every copy of this handler; compared by the identity of that object.
    template <class F>
        requires std::is_invocable_v<F&, const Args&...>
    explicit Handler(std::shared_ptr<F> closure) {
        if (!closure)
            return;
        m_invoke = &InvokeClosure<F>;
        m_target = const_cast<void*>(static_cast<const void*>(closure.get()));
        m_key = &detail::kTypeTag<F>;
        m_closure = std::move(closure);
        m_info = &kClosureInfo<F>;
    }

    // A closure made from a callable object: a new identity, shared by the copies of this handler.
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, Handler> && !std::is_pointer_v<std::decay_t<F>> &&
                 !detail::IsSharedPtr<std::decay_t<F>>::value && !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
                 std::is_class_v<std::decay_t<F>> && std::is_invocable_v<std::decay_t<F>&, const Args&...>)
    Handler(F&& closure) : Handler(std::make_shared<std::decay_t<F>>(std::forward<F>(closure))) {}

    // True unless absent.
    explicit operator bool() const { return m_invoke != nullptr; }

    // Calls the function, whether or not the target is alive (see isAlive()). Must not be absent.
    R operator()(const Args&... args) const { return m_invoke(*this, args...); }

    // False once a tracked target has been destroyed; true for untracked and targetless handlers.
    bool isAlive() const { return m_liveness.alive(); }

    // The bound object or closure; nullptr for free functions. Not owned; do not dereference
    // after the target has gone.
    const void* target() const { return m_target; }

    // Log text of the target: "" when there is none, "null" when it has been destroyed.
    std::string TargetText() const {
        if (m_info == nullptr || m_info->target == nullptr)
            return {};
        if (!isAlive())
            return "null";
        return m_info->target(m_target);
    }

    // Log text of the function ("&Player::OnMove", "function 0x...", "closure <type>"); "" when absent.
    std::string MethodText() const {
        if (m_info == nullptr)
            return {};
        return m_info->method(m_key != nullptr ? m_key : reinterpret_cast<const void*>(m_free));
    }

    // Identity: same target (and target handle) and same function.
    friend bool operator==(const Handler& a, const Handler& b) {
        return a.m_target == b.m_target && a.m_key == b.m_key && a.m_free == b.m_free &&
               a.m_liveness.handle == b.m_liveness.handle && (a.m_invoke == nullptr) == (b.m_invoke == nullptr);
    }

private:
    template <auto F, class C> static R InvokeMember(const Handler& h, const Args&... args) {
        if constexpr (std::is_void_v<R>)
            std::invoke(F, static_cast<C*>(h.m_target), args...);
        else
            return static_cast<R>(std::invoke(F, static_cast<C*>(h.m_target), args...));
    }
    template <class FR, class... P> static R InvokeFree(const Handler& h, const Args&... args) {
        auto function = reinterpret_cast<FR (*)(P...)>(h.m_free);
        if constexpr (std::is_void_v<R>)
            function(args...);
        else
            return static_cast<R>(function(args...));
    }
    template <class F> static R InvokeClosure(const Handler& h, const Args&... args) {
        F& closure = *static_cast<F*>(h.m_target);
        if constexpr (std::is_void_v<R>)
            std::invoke(closure, args...);
        else
            return static_cast<R>(std::invoke(closure, args...));
    }

    template <auto F> static std::string MemberMethodText(const void*) { return detail::FunctionName<F>(); }
    template <class F> static std::string ClosureMethodText(const void*) {
        return "closure " + detail::TypeName<F>();
    }
    template <auto F, class C>
    static constexpr detail::HandlerInfo kMemberInfo{&detail::TargetText<C>, &MemberMethodText<F>};
    static constexpr detail::HandlerInfo kFreeInfo{nullptr, &detail::FreeFunctionText};
    template <class F> static constexpr detail::HandlerInfo kClosureInfo{nullptr, &ClosureMethodText<F>};

    Invoker m_invoke = nullptr;
    void* m_target = nullptr;                  // not owned (closures: owned through m_closure)
    const void* m_key = nullptr;               // function identity of members and closures
    void (*m_free)() = nullptr;                // free function, cast back by its invoker
    Liveness m_liveness{};
    const detail::HandlerInfo* m_info = nullptr;
    std::shared_ptr<void> m_closure;           // keeps a closure alive for every copy
};

// An ordered, immutable list of handlers shared by its copies; absent when it holds none. Changing
// a list means building a new one, so copies taken earlier keep what they held.
template <class R, class... Args> class Delegate<R(Args...)> {
public:
    using HandlerType = Handler<R(Args...)>;
    using List = std::vector<HandlerType>;

    // Absent.
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    // A list of one handler (absent when the handler is absent).
    Delegate(const HandlerType& handler) {
        if (handler)
            m_list = detail::LocalShared<const List>::Make(1, handler);
    }

    // A list of one handler made from anything a handler is made from (Bind, a function, a closure).
    template <class T>
        requires(!std::is_same_v<std::decay_t<T>, Delegate> && !std::is_same_v<std::decay_t<T>, HandlerType> &&
                 !std::is_same_v<std::decay_t<T>, std::nullptr_t> && std::is_constructible_v<HandlerType, T>)
    Delegate(T&& source) : Delegate(HandlerType(std::forward<T>(source))) {}

    // A list of several handlers in this order; absent entries are left out.
    Delegate(std::initializer_list<HandlerType> handlers) {
        List list;
        for (const HandlerType& handler : handlers)
            if (handler)
                list.push_back(handler);
        Assign(std::move(list));
    }

    // True when the list is absent.
    bool isEmpty() const { return m_list == nullptr; }
    explicit operator bool() const { return m_list != nullptr; }
    std::size_t size() const { return m_list ? m_list->size() : 0; }
    const HandlerType& operator[](std::size_t index) const { return (*m_list)[index]; }
    const HandlerType* begin() const { return m_list ? m_list->data() : nullptr; }
    const HandlerType* end() const { return m_list ? m_list->data() + m_list->size() : nullptr; }

    // The last entry (absent when the list is): what a list reports as its target and function.
    HandlerType Last() const { return m_list ? m_list->back() : HandlerType(); }

    // True when some entry of this list equals `single`, a list of exactly one handler.
    bool Contains(const Delegate& single) const {
        if (!m_list || single.size() != 1)
            return false;
        for (const HandlerType& handler : *m_list)
            if (handler == single[0])
                return true;
        return false;
    }

    // This list followed by `other`.
    Delegate Combined(const Delegate& other) const {
        if (!other.m_list)
            return *this;
        if (!m_list)
            return other;
        List list;
        list.reserve(m_list->size() + other.m_list->size());
        list.insert(list.end(), m_list->begin(), m_list->end());
        list.insert(list.end(), other.m_list->begin(), other.m_list->end());
        return FromList(std::move(list));
    }

    // This list without the last occurrence of `other` as a run of entries; unchanged when absent.
    Delegate WithoutLast(const Delegate& other) const {
        if (!m_list || !other.m_list || other.size() > size())
            return *this;
        const List& mine = *m_list;
        const List& theirs = *other.m_list;
        for (std::size_t start = mine.size() - theirs.size() + 1; start-- > 0;) {
            bool match = true;
            for (std::size_t i = 0; i < theirs.size() && match; ++i)
                match = mine[start + i] == theirs[i];
            if (!match)
                continue;
            List list;
            list.reserve(mine.size() - theirs.size());
            list.insert(list.end(), mine.begin(), mine.begin() + static_cast<std::ptrdiff_t>(start));
            list.insert(list.end(), mine.begin() + static_cast<std::ptrdiff_t>(start + theirs.size()), mine.end());
            return FromList(std::move(list));
        }
        return *this;
    }

    // Calls every entry in order on the list as it is now, skipping entries whose target has gone.
    // Gives the last result (the type's default when nothing ran). A throwing handler ends the call
    // and the exception passes to the caller. Allocates nothing.
    R Invoke(const Args&... args) const {
        const detail::LocalShared<const List> pinned = m_list; // a handler may replace the stored list
        if constexpr (std::is_void_v<R>) {
            if (!pinned)
                return;
            for (const HandlerType& handler : *pinned)
                if (handler.isAlive())
                    handler(args...);
        } else {
            R result{};
            if (!pinned)
                return result;
            for (const HandlerType& handler : *pinned)
                if (handler.isAlive())
                    result = handler(args...);
            return result;
        }
    }

    // Same entries in the same order.
    friend bool operator==(const Delegate& a, const Delegate& b) {
        if (a.m_list == b.m_list)
            return true;
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!((*a.m_list)[i] == (*b.m_list)[i]))
                return false;
        return true;
    }

private:
    static Delegate FromList(List list) {
        Delegate result;
        result.Assign(std::move(list));
        return result;
    }
    void Assign(List list) {
        if (list.empty())
            m_list.reset();
        else
            m_list = detail::LocalShared<const List>::Make(std::move(list));
    }

    detail::LocalShared<const List> m_list; // never empty when present
};

// A handler list returning nothing, called with 0 to 4 arguments.
template <class... Args> using On = Delegate<void(Args...)>;
// A handler list returning TResult (bool when omitted), called with 0 to 3 arguments.
template <class TResult = bool, class... TArgs> using Check = Delegate<TResult(TArgs...)>;

// --- Static helpers over bare handler lists ---------------------------------------------------

// Over an array of handler lists: false when empty; true when some element equals newCallback.
template <class Sig>
bool isAlreadyAdded(const std::vector<Delegate<Sig>>& arrayCallbacks, const detail::NonDeduced<Delegate<Sig>>& newCallback) {
    for (const Delegate<Sig>& callback : arrayCallbacks)
        if (callback == newCallback)
            return true;
    return false;
}

// Over a handler list: false when the list is absent; true when newCallback is absent or equals
// one of the entries.
template <class Sig>
bool isAlreadyAdded(const Delegate<Sig>& callbackList, const detail::NonDeduced<Delegate<Sig>>& newCallback) {
    if (callbackList.isEmpty())
        return false;
    if (newCallback.isEmpty())
        return true;
    return callbackList.Contains(newCallback);
}

// Appends newDelegate to the list in `func` unless it is absent (while func is not) or already an
// entry. True when it was appended. A repeated registration is refused silently.
template <class Sig> bool Combine(Delegate<Sig>& func, const detail::NonDeduced<Delegate<Sig>>& newDelegate) {
    if (!func.isEmpty() && newDelegate.isEmpty())
        return false;
    if (func.Contains(newDelegate))
        return false;
    func = func.Combined(newDelegate);
    return true;
}

// Removes the last occurrence of newDelegate from the list in `func`; silent when it is not there.
template <class Sig> void Remove(Delegate<Sig>& func, const detail::NonDeduced<Delegate<Sig>>& newDelegate) {
    func = func.WithoutLast(newDelegate);
}

// Combine with the arguments the other way round.
template <class Sig> bool AddTo(const detail::NonDeduced<Delegate<Sig>>& newDelegate, Delegate<Sig>& targetList) {
    return Combine(targetList, newDelegate);
}

// Remove with the arguments the other way round.
template <class Sig> void DelFrom(const detail::NonDeduced<Delegate<Sig>>& newDelegate, Delegate<Sig>& targetList) {
    Remove(targetList, newDelegate);
}

// Calls `call` once for each element of `targets`, in order; nothing when either is empty.
template <class Range, class T> void BroadcastCall(const Range& targets, const On<T>& call) {
    if (call.isEmpty())
        return;
    for (const auto& target : targets)
        call.Invoke(target);
}

namespace detail {
std::string ToLogString(const std::string& target, const std::string& method, const std::string* typeNames,
                        std::size_t count);
} // namespace detail

// "'EventOn<int> : Target = [{0}], Method = [{1}]'" for a handler list (its last entry), "null" when absent.
template <class... Args> std::string ToLogString(const On<Args...>& source) {
    if (source.isEmpty())
        return "null";
    const Handler<void(Args...)> last = source.Last();
    if constexpr (sizeof...(Args) == 0) {
        return detail::ToLogString(last.TargetText(), last.MethodText(), nullptr, 0);
    } else {
        const std::string names[] = {detail::TypeName<Args>()...};
        return detail::ToLogString(last.TargetText(), last.MethodText(), names, sizeof...(Args));
    }
}

// --- Events -------------------------------------------------------------------------------------

// A plain event: an ordered handler list returning nothing, with 0 to 4 arguments.
namespace detail {
// What plain and check events share: the stored list and its registration.
template <class D> class EventBase {
public:
    using DelegateType = D;

    // Empty.
    EventBase() = default;
    // Starts with `initial` as its list.
    explicit EventBase(DelegateType initial) : m_delegate(std::move(initial)) {}

    // True when no handler is registered.
    bool isEmpty() const { return m_delegate.isEmpty(); }
    // The stored list as it is (possibly absent).
    const DelegateType& Get() const { return m_delegate; }
    // Replaces the whole list; no duplicate check.
    void Set(DelegateType newDelegate) { m_delegate = std::move(newDelegate); }
    // Appends unless absent or already registered; true when appended.
    bool Add(const DelegateType& newDelegate) { return Combine(m_delegate, newDelegate); }
    // Removes the handler if present.
    void Delete(const DelegateType& newDelegate) { Remove(m_delegate, newDelegate); }
    // Removes every handler.
    void DeleteAll() { m_delegate = nullptr; }

protected:
    DelegateType m_delegate;
};
} // namespace detail

template <class... Args> class Type : public detail::EventBase<On<Args...>> {
    static_assert(sizeof...(Args) <= 4, "a plain event takes at most four arguments");

public:
    using Base = detail::EventBase<On<Args...>>;
    using Base::Base;
    using Base::m_delegate;

    // Calls the handlers registered when the call begins, in order; false when there are none.
    // A throwing handler ends the call and the exception passes to the caller.
    bool Call(const Args&... args) const {
        if (m_delegate.isEmpty())
            return false;
        m_delegate.Invoke(args...);
        return true;
    }

    // Calls the list once per element of `values`, re-reading the list before each element;
    // false when the list is absent.
    template <class Range>
        requires(sizeof...(Args) == 1)
    bool BatchCall(const Range& values) const {
        if (m_delegate.isEmpty())
            return false;
        for (const auto& value : values)
            m_delegate.Invoke(value);
        return true;
    }
};

// A check event: an ordered handler list whose call gives the last handler's result.
template <class TResult = bool, class... TArgs> class TypeCheck : public detail::EventBase<Check<TResult, TArgs...>> {
    static_assert(sizeof...(TArgs) <= 3, "a check event takes at most three arguments");

public:
    using Base = detail::EventBase<Check<TResult, TArgs...>>;
    using Base::Base;
    using Base::m_delegate;

    // The result of the last handler; TResult{} (false, 0, null) when there is none.
    TResult Call(const TArgs&... args) const { return m_delegate.Invoke(args...); }
};

namespace detail {
// The type's own equality; object references (pointers) are equal when both are null or the
// pointees compare equal (or, without an equality, when they are the same object).
template <class T> bool ValueEquals(const T& a, const T& b) {
    if constexpr (std::is_pointer_v<T> || IsSharedPtr<T>::value) {
        if (a == nullptr || b == nullptr)
            return a == nullptr && b == nullptr;
        if constexpr (std::equality_comparable<std::remove_cvref_t<decltype(*a)>>)
            return *a == *b;
        else
            return a == b;
    } else {
        return a == b;
    }
}
} // namespace detail

// A value with a change notification: the updater runs first, then the observers with the value.
template <class T> class Value {
public:
    explicit Value(T initValue = T{}) : m_value(std::move(initValue)) {}

    // The current value.
    const T& value() const { return m_value; }

    // Stores a different value, then calls the updater and the observers; an equal value calls nobody.
    void value(const T& newValue) {
        if (detail::ValueEquals(m_value, newValue))
            return;
        m_value = newValue;
        m_updater.Call();
        const T current = m_value; // as the updater left it; observers may set it again
        m_callback.Call(current);
    }

    // Replaces the updater list; with bUpdateNow calls it at once.
    void SetUpdater(const On<>& newUpdater, bool bUpdateNow = false) {
        m_updater.Set(newUpdater);
        if (bUpdateNow)
            m_updater.Call();
    }
    void DelUpdater() { m_updater.DeleteAll(); }

    // Adds an observer (refused silently when present); with bCallbackNow calls it alone at once with
    // the current value, even when the add was refused. An absent callback is ignored.
    void AddObserver(const On<T>& callback, bool bCallbackNow = false) {
        if (callback.isEmpty())
            return;
        m_callback.Add(callback);
        if (bCallbackNow) {
            const T current = m_value;
            callback.Invoke(current);
        }
    }
    void DelObserver(const On<T>& callback) { m_callback.Delete(callback); }

private:
    T m_value;
    Type<> m_updater;
    Type<T> m_callback;
};

namespace detail {
// Whether std::atomic<T> exists and needs no lock. std::atomic<T> is only asked about for a
// trivially copyable T: for any other type (std::string) merely naming it fails to compile.
template <class T, bool = std::is_trivially_copyable_v<T>> inline constexpr bool kLockFreeAtomic = false;
template <class T> inline constexpr bool kLockFreeAtomic<T, true> = std::atomic<T>::is_always_lock_free;

// The pending value of a ValueThreadSafe: a lock-free atomic where the type allows one (bool,
// numbers, raw pointers), else a tiny lock around the slot (std::shared_ptr, std::string).
template <class T, bool = kLockFreeAtomic<T>> class PendingSlot {
public:
    explicit PendingSlot(const T& value) : m_slot(value) {}
    T Load() const { return m_slot.load(std::memory_order_acquire); }
    void StoreIfDifferent(const T& value) {
        if (!ValueEquals(m_slot.load(std::memory_order_relaxed), value))
            m_slot.store(value, std::memory_order_release);
    }

private:
    std::atomic<T> m_slot;
};

template <class T> class PendingSlot<T, false> {
public:
    explicit PendingSlot(const T& value) : m_slot(value) {}
    T Load() const {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_slot;
    }
    void StoreIfDifferent(const T& value) {
        T previous;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (ValueEquals(m_slot, value))
                return;
            previous = std::exchange(m_slot, value);
        }
        // `previous` is released here, outside the lock: its destructor may run arbitrary code.
    }

private:
    mutable std::mutex m_lock;
    T m_slot;
};
} // namespace detail

// A value event whose value may be set from any thread; Update() publishes it on the main thread.
template <class T> class ValueThreadSafe {
public:
    explicit ValueThreadSafe(T initValue = T{}) : m_valueThread(initValue), m_value(std::move(initValue)) {}

    // The pending value (the last one set, from any thread). Thread-safe.
    T value() const { return m_valueThread.Load(); }
    // Stores a different pending value; calls no handler. Thread-safe.
    void value(const T& newValue) { m_valueThread.StoreIfDifferent(newValue); }
    // The published value. Main thread.
    const T& valueSync() const { return m_value.value(); }

    // Publishes the pending value: a real change runs the updater and the observers on this thread.
    // Main thread, once per frame.
    void Update() { m_value.value(m_valueThread.Load()); }

    // As for Value<T>, on the published value. Main thread.
    void SetUpdater(const On<>& newUpdater, bool bUpdateNow = false) { m_value.SetUpdater(newUpdater, bUpdateNow); }
    void DelUpdater() { m_value.DelUpdater(); }
    void AddObserver(const On<T>& callback, bool bCallbackNow = false) { m_value.AddObserver(callback, bCallbackNow); }
    void DelObserver(const On<T>& callback) { m_value.DelObserver(callback); }

private:
    detail::PendingSlot<T> m_valueThread;
    Value<T> m_value;
};

// An event with one bool argument whose listeners a scene binds to its components.
class UEventBool {
public:
    // Adds a listener (refused when present); true when added.
    bool AddListener(const On<bool>& listener) { return m_listeners.Add(listener); }
    void RemoveListener(const On<bool>& listener) { m_listeners.Delete(listener); }
    void RemoveAllListeners() { m_listeners.DeleteAll(); }
    // Calls every listener with `value`.
    void Invoke(bool value) const { m_listeners.Call(value); }

private:
    Type<bool> m_listeners;
};

// A pair of scene-bound bool events.
struct EventToggle {
    UEventBool enabled;
    UEventBool disabled;

    // Raises `enabled` with bOn, then `disabled` with !bOn.
    void Set(bool bOn) {
        enabled.Invoke(bOn);
        disabled.Invoke(!bOn);
    }
    // Raises only `enabled` with bOn.
    void SetEnables(bool bOn) { enabled.Invoke(bOn); }
    // Raises only `disabled`, with bOn as given.
    void SetDisables(bool bOn) { disabled.Invoke(bOn); }
};

} // namespace Tolvan::EventEx
