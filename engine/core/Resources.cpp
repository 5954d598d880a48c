/*
 * Maps resource paths to files below one process-wide root folder and reads them as text. The root
 * is chosen on the first call to Root and then kept, so a later change of the environment variable
 * has no effect, while SetRoot can replace it at any time. LoadText goes through Find and
 * FindUnder, which check containment before touching the disk; templates take a separate way
 * through Templates.
 */
#include "engine/core/Resources.h"

#include "engine/core/Template.h"
#include "engine/core/TextFile.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

namespace Engine {

namespace {

std::mutex g_rootMutex;
std::optional<std::filesystem::path> g_root;

std::filesystem::path DefaultRoot() {
    if (const char* env = std::getenv("ZIBBER_RESOURCES"); env != nullptr && *env != '\0')
        return env;
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        return exe.parent_path() / "resources";
    return std::filesystem::current_path(error) / "resources";
}

// A resource path stays inside the root: relative, no "..", no root name.
bool IsContained(const std::filesystem::path& relative) {
    // Joining a folder with an absolute path through operator/ would throw the folder away, so
    // such paths are refused before the join.
    if (relative.empty() || relative.is_absolute() || relative.has_root_name() || relative.has_root_directory())
        return false;
    for (const auto& part : relative)
        if (part == "..")
            return false;
    return true;
}

} // namespace

std::filesystem::path Resources::Root() {
    std::lock_guard lock(g_rootMutex);
    if (!g_root)
        g_root = DefaultRoot();
    return *g_root;
}

void Resources::SetRoot(std::filesystem::path root) {
    std::lock_guard lock(g_rootMutex);
    g_root = std::move(root);
}

std::optional<std::filesystem::path> Resources::Find(std::string_view path) { return FindUnder(Root(), path); }

std::optional<std::filesystem::path> Resources::FindUnder(const std::filesystem::path& folder, std::string_view path) {
    const std::filesystem::path relative{std::string(path)};
    if (!IsContained(relative))
        return std::nullopt;
    const auto base = folder / relative;
    std::error_code error;
    // The exact name is tried first, but a dot does not settle it: "Tables/v1.2" counts as having
    // an extension, and if no such file exists the search goes on to "Tables/v1.2.csv".
    if (relative.has_extension() && std::filesystem::is_regular_file(base, error))
        return base;
    for (const char* extension : {".csv", ".txt", ".json", ".bytes"}) {
        auto candidate = base;
        candidate += extension;
        if (std::filesystem::is_regular_file(candidate, error))
            return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    const auto file = Find(path);
    return file ? ReadFile(*file) : std::nullopt;
}

std::optional<std::string> Resources::ReadFile(const std::filesystem::path& file) { return TextFile::Read(file); }

std::shared_ptr<const Template> Resources::LoadTemplate(std::string_view path) { return Templates::Find(path); }

} // namespace Engine
