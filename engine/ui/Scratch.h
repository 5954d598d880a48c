#pragma once
// Internal: a vector the per-frame UI passes reuse, so a warm frame does not allocate its
// working lists. A nested use of the same list (a listener that updates the canvases from inside
// a layout pass) gets a fresh vector of its own instead. Main thread only.

#include <vector>

namespace Engine::UI::detail {

// `Tag` names the use, so two different uses never share a vector.
template <class T, class Tag> class Scratch {
public:
    Scratch() {
        Shared& shared = TheShared();
        if (!shared.busy) {
            shared.busy = true;
            shared.list.clear();
            m_list = &shared.list;
            m_leased = true;
        }
    }
    ~Scratch() {
        if (m_leased)
            TheShared().busy = false;
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    // The list, empty at first; valid while this object lives.
    std::vector<T>& list() { return *m_list; }

private:
    struct Shared {
        std::vector<T> list;
        bool busy = false;
    };
    static Shared& TheShared() {
        static Shared shared;
        return shared;
    }
    std::vector<T> m_own;
    std::vector<T>* m_list = &m_own;
    bool m_leased = false;
};

} // namespace Engine::UI::detail
