#pragma once
// Read-only game data addressed by resource path ("Tables/BulletData"), relative to the
// resources folder. The folder is found next to the executable unless set explicitly.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class Template;

class Resources {
public:
    // The folder resource paths are resolved against. Default: the ZIBBER_RESOURCES environment
    // variable when set, otherwise "resources" next to the running executable.
    static std::filesystem::path Root();
    static void SetRoot(std::filesystem::path root);

    // The text of a text asset (a leading byte-order mark dropped), or nullopt when there is none. The path may omit its extension;
    // .csv, .txt, .json and .bytes are tried in that order. Absolute paths and paths that climb
    // out of the root ("..") answer nullopt.
    static std::optional<std::string> LoadText(std::string_view path);

    // The file a resource path names, if it exists under the root (same rules as LoadText).
    static std::optional<std::filesystem::path> Find(std::string_view path);
    // The same under another folder laid out like the root.
    static std::optional<std::filesystem::path> FindUnder(const std::filesystem::path& folder, std::string_view path);
    // The whole content of a file, or nullopt when it cannot be read.
    static std::optional<std::string> ReadFile(const std::filesystem::path& file);

    // The object template at a resource path: one registered in code, else a .json template file
    // (see Template.h); nullptr when there is none. Shared and immutable; safe to keep.
    static std::shared_ptr<const Template> LoadTemplate(std::string_view path);
};

} // namespace Engine
