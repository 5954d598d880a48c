// The browser form of DurableWrites: the data folder on Emscripten's IDBFS, copied to IndexedDB
// after every durable write. The copies are asynchronous: one runs at a time, and flushes asked
// for meanwhile are folded into one more copy after it. The page's script (the shell) reads
// Module.zibberStorage for what happened, which the page's test checks.
#include "platform/storage/DurableWrites.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>

namespace {

void (*g_ready)() = nullptr;
bool g_failureSaid = false;

} // namespace

extern "C" {

// Called by the page's script once the first copy from IndexedDB has ended.
EMSCRIPTEN_KEEPALIVE void zibber_storage_ready(int ok) {
    if (!ok && !g_failureSaid) {
        g_failureSaid = true;
        std::fprintf(stderr, "zibber: this browser refuses to keep the saves; play goes on, "
                             "but what is saved lasts only until the page closes\n");
    }
    if (g_ready != nullptr) {
        void (*ready)() = g_ready;
        g_ready = nullptr;
        ready();
    }
}

// Called by the page's script when a copy to IndexedDB failed (storage refused or full).
EMSCRIPTEN_KEEPALIVE void zibber_storage_failed() {
    if (g_failureSaid)
        return;
    g_failureSaid = true;
    std::fprintf(stderr, "zibber: the browser's storage refused the saves (denied or full); play goes "
                         "on, but what is saved now lasts only until the page closes\n");
}

} // extern "C"

namespace Platform::DurableWrites {

void Flush() {
    EM_ASM({
        const state = Module.zibberStorage;
        if (!state || !state.mounted)
            return;
        state.flushesAsked = (state.flushesAsked || 0) + 1;
        if (state.syncing) {
            state.again = true;
            return;
        }
        const run = function() {
            state.syncing = true;
            state.again = false;
            FS.syncfs(false, function(error) {
                state.syncing = false;
                if (error) {
                    state.failures = (state.failures || 0) + 1;
                    Module._zibber_storage_failed();
                } else {
                    state.flushesDone = (state.flushesDone || 0) + 1;
                }
                if (state.again)
                    run();
            });
        };
        run();
    });
}

bool MountDataFolder(const std::filesystem::path& folder, void (*ready)()) {
    g_ready = ready;
    const std::string path = folder.string();
    const int mounted = EM_ASM_INT(
        {
            const path = UTF8ToString($0);
            const state = Module.zibberStorage = Module.zibberStorage || {};
            try {
                FS.mkdirTree(path);
                FS.mount(IDBFS, {}, path);
            } catch (e) {
                return 0;
            }
            state.mounted = true;
            if (typeof navigator !== 'undefined' && navigator.storage && navigator.storage.persist) {
                navigator.storage.persist().then(function(granted) { state.persisted = granted; },
                                                 function() { state.persisted = false; });
            }
            FS.syncfs(true, function(error) {
                state.loaded = !error;
                Module._zibber_storage_ready(error ? 0 : 1);
            });
            return 1;
        },
        path.c_str());
    if (mounted == 0) {
        g_ready = nullptr;
        if (ready != nullptr)
            ready();
        return false;
    }
    return true;
}

} // namespace Platform::DurableWrites
