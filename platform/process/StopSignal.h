#pragma once
// Waiting for the operating system's request to stop (SIGINT, SIGTERM) without a signal handler:
// the signals are blocked and then taken synchronously, so a program can shut down in order.

namespace Platform {

class StopSignal {
public:
    // Blocks SIGINT and SIGTERM in the calling thread and in every thread it starts afterwards.
    // Call before starting threads.
    static void Block();
    // Waits until SIGINT or SIGTERM arrives (after Block) and answers its name ("SIGINT").
    static const char* Wait();
};

} // namespace Platform
