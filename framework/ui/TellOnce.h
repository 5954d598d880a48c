#pragma once
// A fault the player notices (a language reset, labels showing their keys, a popup that cannot
// open) goes to standard error once per process and message, whatever the development log does
// with it. Main thread only.

#include <string>

namespace Tolvan {

// Writes "zibber: MESSAGE" on standard error the first time this message is told.
void TellOnce(const std::string& message);

} // namespace Tolvan
