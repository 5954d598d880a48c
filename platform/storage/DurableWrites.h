#pragma once
// Where a durable write is made to outlast the process. Natively the file system keeps what a
// write's fsync put there, so Flush does nothing. In the browser the data folder lives in memory,
// mirrored to the page's IndexedDB: Flush starts a copy of it there (one at a time; a Flush
// during a copy runs one more after it), and a copy that the browser refuses (storage denied,
// quota full) is said once on standard error while play goes on with the values in memory.
// Every writer that promises durability (the preference store, atomic files) calls Flush after
// each write it reports as done. Main thread only.

#include <filesystem>

namespace Platform::DurableWrites {

// Makes the last writes durable (see above).
void Flush();

// Browser only (natively it does nothing and answers true): mounts the IndexedDB-backed folder at
// `folder`, asks the browser to keep the storage (navigator.storage.persist()) and calls `ready`
// once the folder holds what the last visit saved, or what memory holds when the browser refuses
// (said once). False when there is no such file system.
bool MountDataFolder(const std::filesystem::path& folder, void (*ready)());

} // namespace Platform::DurableWrites
