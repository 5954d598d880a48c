#pragma once
// Checks for the numeric options of the zibber commands. Each refuses a value in one plain
// sentence that says what was expected and what was given (CLI11 puts the option's name first),
// rather than CLI11's range of the type's limits.

#include <CLI/CLI.hpp>

#include <cstdint>

namespace Zibber::App {

// A whole number from `min` to `max` inclusive ("expected a whole number from 1 to 16384, not
// \"abc\"").
CLI::Validator WholeNumber(std::int64_t min, std::int64_t max);

// A finite decimal number.
CLI::Validator DecimalNumber();

} // namespace Zibber::App
