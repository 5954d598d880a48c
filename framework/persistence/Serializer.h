#pragma once
// Values and tables to and from files, byte buffers and streams in the binary object form of
// BinaryFormatter. Files are replaced atomically: a crash leaves the old file or the new one.

#include "framework/diagnostics/DebugEmpty.h"
#include "framework/persistence/BinaryFormatter.h"
#include "framework/persistence/VectorSurrogates.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <istream>
#include <iterator>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace Tolvan {

class Serializer {
public:
    // Writes `Value` to the file with a formatter without surrogates; true on success, false when
    // anything fails (the old file, if any, is then unchanged).
    template <class T> static bool Serialize(const std::filesystem::path& szFilePath, const T& Value) {
        try {
            WriteBytes(szFilePath, BinaryFormatter().Serialize(Value));
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    // Writes a table to the file. Failures pass to the caller (SerializationError,
    // std::filesystem::filesystem_error).
    template <class TKey, class TValue, class TCompare, class TAlloc>
    static void Serialize(const std::filesystem::path& szFilePath,
                          const std::map<TKey, TValue, TCompare, TAlloc>& TableData) {
        WriteBytes(szFilePath, BinaryFormatter().Serialize(TableData));
    }

    // The T in the file, read with `bin` (a formatter without surrogates when null); on failure
    // logs "DeSerialize Error!! ..." with the error and the path, and gives `defaultValue`.
    template <class T>
    static T DeSerialize(const std::filesystem::path& szFilePath, const BinaryFormatter* bin,
                         const T& defaultValue) {
        try {
            const std::vector<std::uint8_t> bytes = ReadBytes(szFilePath);
            return Read<T>(bytes, bin);
        } catch (const std::exception& error) {
            DebugEmpty::LogErrorFormat("DeSerialize Error!! \n{0} \nfile path = {1}", error.what(),
                                       szFilePath.string());
            return defaultValue;
        }
    }

    // The same from a byte buffer; the log line names the buffer's length.
    template <class T>
    static T DeSerialize(std::span<const std::uint8_t> buffer, const BinaryFormatter* bin,
                         const T& defaultValue) {
        try {
            return Read<T>(buffer, bin);
        } catch (const std::exception& error) {
            DebugEmpty::LogErrorFormat("DeSerialize Error!! \n{0} \nbyte[] = {1}", error.what(),
                                       "byte[" + std::to_string(buffer.size()) + "]");
            return defaultValue;
        }
    }

    // The same from the rest of a stream. An encoded absent value gives an absent T (for a T that
    // can be absent); a value of another type is a failure.
    template <class T>
    static T DeSerialize(std::istream& stream, const BinaryFormatter* bin, const T& defaultValue) {
        try {
            const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(stream)),
                                                  std::istreambuf_iterator<char>());
            if (stream.bad())
                throw SerializationError("the stream could not be read");
            return Read<T>(bytes, bin);
        } catch (const std::exception& error) {
            DebugEmpty::LogErrorFormat("DeSerialize Error!! \n{0} \nStream = {1}", error.what(),
                                       "std::istream");
            return defaultValue;
        }
    }

private:
    template <class T> static T Read(std::span<const std::uint8_t> bytes, const BinaryFormatter* bin) {
        if (bin != nullptr)
            return bin->Deserialize<T>(bytes);
        return BinaryFormatter().Deserialize<T>(bytes);
    }

    // Replaces the file atomically. Throws std::filesystem::filesystem_error.
    static void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
    // The whole file. Throws std::filesystem::filesystem_error when it cannot be read.
    static std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);
};

} // namespace Tolvan
