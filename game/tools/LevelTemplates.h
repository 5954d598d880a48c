#pragma once
// The bullet templates of a level kept in its own folder: those of the game's resources, and,
// for the paths the resources lack, the folder's own (a row naming "Templates/Bullets/Own" finds
// <folder>/Templates/Bullets/Own.json). `zibber sim --tables` plays a level and `zibber tables
// check` checks it through this one lookup, so a level the check passes plays as checked. Main
// thread only.

#include <filesystem>

namespace Zibber {

// For its lifetime, templates are also looked up under the level's folder; the lookup in place
// before is restored at the end.
class LevelTemplates {
public:
    explicit LevelTemplates(const std::filesystem::path& levelFolder);
    ~LevelTemplates();
    LevelTemplates(const LevelTemplates&) = delete;
    LevelTemplates& operator=(const LevelTemplates&) = delete;

private:
    std::filesystem::path m_previous;
};

} // namespace Zibber
