#pragma once
// The engine's key-value preference store: get with a default, set, has key, delete key, delete
// all and save, for 32-bit ints, floats, 64-bit ints and text, in one namespace of string keys.
// A key holds one value of one type; setting another type replaces it, and a get of another type
// answers its default. Reads answer from memory; every set is on disk when it returns.
// Static facade over one Platform::PrefsStore, opened lazily; safe to call from any thread.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

class PlayerPrefs {
public:
    // Opens the database at `path` (closing any store open before); later calls use it until
    // Close. An empty path keeps the values in memory only.
    static void Open(const std::filesystem::path& path);
    // Closes the store; the next call opens DefaultPath() again.
    static void Close();
    // The database file in use; opens the default store first when none is open. Empty when the
    // store lives in memory only.
    static std::filesystem::path path();
    // "prefs.db" in Application::persistentDataPath().
    static std::filesystem::path DefaultPath();

    // The int under `key`, or `defaultValue` when the key is absent or holds another type.
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    // Stores an int; true once it is on disk (it takes effect for this run either way).
    static bool SetInt(std::string_view key, std::int32_t value);
    // The float under `key`, bit for bit as set (NaN stays NaN), or `defaultValue`.
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    // Stores a float; true once it is on disk.
    static bool SetFloat(std::string_view key, float value);
    // The 64-bit int under `key`, or `defaultValue`.
    static std::int64_t GetLong(std::string_view key, std::int64_t defaultValue = 0);
    // Stores a 64-bit int; true once it is on disk.
    static bool SetLong(std::string_view key, std::int64_t value);
    // The text under `key` (UTF-8; any bytes as set, NUL included), or `defaultValue`.
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    // Stores a text; true once it is on disk.
    static bool SetString(std::string_view key, std::string_view value);

    // Whether `key` holds a value of any type.
    static bool HasKey(std::string_view key);
    // Removes `key`; true once the removal is on disk (or the key was absent).
    static bool DeleteKey(std::string_view key);
    // Removes every key; true once the removal is on disk.
    static bool DeleteAll();
    // Folds the database's log into its file. Never needed for durability; false without a database.
    static bool Save();
};

} // namespace Engine
