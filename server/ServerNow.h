#pragma once
// The server's wall clock in milliseconds since 1970, for the times its records keep.

#include <chrono>
#include <cstdint>

namespace Zibber::Server {

inline std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace Zibber::Server
