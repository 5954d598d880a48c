#pragma once
// The protected preference store: the engine's PlayerPrefs operations (get with a default, set;
// for int, float, long, double, bool and text) over entries that an editor of the preference file
// can neither read nor forge. Each key is stored as its keyed hash; each value is sealed with
// authenticated encryption with its stored key and its type bound in, so a changed byte or a
// value copied under another key reads as absent (logged once per key), and a get of another
// type answers its default. The secret is a random key per installation in "prefs.key" in the
// persistent data folder, created atomically on first use. Without a usable key file the values
// live under a key for this run only. Opening the store first removes the temporary files that
// writers killed mid-write left in the data folder.
//
// Reads answer from a cache of opened entries that is checked against the stored text on every
// read, so writes by other code are seen. Main thread only.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Tolvan {

class SecurePrefs {
public:
    // The int under `key`, or `defaultValue` when absent, damaged or of another type.
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    // Stores an int; true once it is on disk (the value takes effect for this run either way).
    static bool SetInt(std::string_view key, std::int32_t value);
    // The float under `key` bit for bit as set (NaN stays NaN), or `defaultValue`.
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static bool SetFloat(std::string_view key, float value);
    // The 64-bit int under `key`, or `defaultValue`.
    static std::int64_t GetLong(std::string_view key, std::int64_t defaultValue = 0);
    static bool SetLong(std::string_view key, std::int64_t value);
    // The double under `key` bit for bit as set, or `defaultValue` (the local copies of double
    // cloud values).
    static double GetDouble(std::string_view key, double defaultValue = 0.0);
    static bool SetDouble(std::string_view key, double value);
    // An int entry read as greater than 0; written as 1 or 0.
    static bool GetBool(std::string_view key, bool defaultValue = false);
    static bool SetBool(std::string_view key, bool value);
    // The text under `key` (any bytes), or `defaultValue`.
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    // The text under `key`, or nullopt when absent, damaged or of another type.
    static std::optional<std::string> TryGetString(std::string_view key);
    static bool SetString(std::string_view key, std::string_view value);

    // Whether `key` holds an intact entry of any type.
    static bool HasKey(std::string_view key);
    // Removes `key`; true once the removal is on disk.
    static bool DeleteKey(std::string_view key);

    // The key under which `key`'s entry lies in the engine's store (for tools and tests).
    static std::string StoredKey(std::string_view key);
    // "prefs.key" in Application::persistentDataPath().
    static std::filesystem::path KeyFilePath();
    // Forgets the installation key and every cached entry; the next call reads the key file of
    // the data folder that is current then. For a changed data folder, and for tests.
    static void Reset();
};

} // namespace Tolvan
