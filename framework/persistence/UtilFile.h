#pragma once
// File helpers: a readable length text, and objects to and from JSON files. JSON writes replace
// the file atomically, so a crash leaves the old file or the new one.

#include "framework/diagnostics/DebugEmpty.h"
#include "framework/persistence/VectorSurrogates.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Tolvan {

class UtilFile {
public:
    static constexpr float KILO_BYTE_SIZE = 1024.0f;
    static constexpr float MEGA_BYTE_SIZE = 1024.0f * 1024.0f;
    static constexpr double GIGA_BYTE_SIZE = 1024.0 * 1024.0 * 1024.0;
    static constexpr double TERA_BYTE_SIZE = 1024.0 * 1024.0 * 1024.0 * 1024.0;

    // "1023 Bytes", "1.5 KB", "1 MB", ...: below 1024 the whole number of bytes, otherwise the
    // length in the largest unit up to TB with at most two decimals and no trailing zeros,
    // written as the current culture writes numbers ("1,5 KB" where a comma marks decimals).
    static std::string FileLengthToString(std::int64_t fileLength);

    // The T of the JSON file at `loadPath`; absent when the file cannot be read or its text is no
    // T (that case logs "UtilFile.LoadObject( <path> ) - failed read json data" as an error).
    template <class T> static std::optional<T> LoadJsonToObject(const std::filesystem::path& loadPath) {
        const std::optional<std::string> text = ReadText(loadPath);
        if (!text)
            return std::nullopt;
        try {
            const nlohmann::json tree = nlohmann::json::parse(*text);
            if (!tree.is_null())
                return tree.get<T>();
        } catch (const std::exception&) {
        }
        DebugEmpty::LogError("UtilFile.LoadObject( " + loadPath.string() + " ) - failed read json data");
        return std::nullopt;
    }

    // Writes the object's JSON text (indented by four spaces when `prettyPrint`) to `savePath`,
    // replacing the file atomically. Failures pass to the caller (nlohmann::json::exception,
    // std::filesystem::filesystem_error).
    template <class T>
    static void SaveObjectToJson(const T& saveObject, const std::filesystem::path& savePath,
                                 bool prettyPrint) {
        const nlohmann::json tree = saveObject;
        WriteText(savePath, prettyPrint ? tree.dump(4) : tree.dump());
    }

private:
    static std::optional<std::string> ReadText(const std::filesystem::path& path);
    static void WriteText(const std::filesystem::path& path, std::string_view text);
};

} // namespace Tolvan
