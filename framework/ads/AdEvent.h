#pragma once
// An event of the ad manager without arguments whose handler list an SDK thread may take as it
// stands, to be called later on the main thread. The handler list of EventEx is counted for the
// main thread only, so these events keep theirs behind a small lock instead; a snapshot holds
// plain copies of the handlers. Add, Delete and Call belong to the main thread; Snapshot and
// isEmpty may run on any.

#include "framework/events/EventEx.h"

#include <mutex>
#include <vector>

namespace Tolvan {

class AdEvent {
public:
    using Handler = EventEx::Handler<void()>;
    using Snapshot = std::vector<Handler>;

    // Appends each handler of `handlers` not yet registered (a repeat is refused silently); true
    // when one was added.
    bool Add(const EventEx::On<>& handlers);
    // Removes the handlers of `handlers` that are registered.
    void Delete(const EventEx::On<>& handlers);
    void DeleteAll();
    bool isEmpty() const;

    // The handlers as they stand now, in order. Any thread.
    Snapshot TakeSnapshot() const;
    // Calls the handlers registered now, skipping those whose target has gone; false when there
    // were none. A handler's exception passes to the caller.
    bool Call() const;
    // Calls the handlers of a snapshot, as Call does.
    static void Call(const Snapshot& handlers);

private:
    mutable std::mutex m_lock;
    Snapshot m_handlers;
};

} // namespace Tolvan
