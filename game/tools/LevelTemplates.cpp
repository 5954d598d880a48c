/*
 * Swaps the engine's extra template folder for one scope; nested instances must end in reverse
 * order of creation.
 */
#include "game/tools/LevelTemplates.h"

#include "engine/core/Template.h"

namespace Zibber {

LevelTemplates::LevelTemplates(const std::filesystem::path& levelFolder)
    : m_previous(Engine::Templates::extraFolder()) {
    Engine::Templates::SetExtraFolder(levelFolder);
}

LevelTemplates::~LevelTemplates() {
    Engine::Templates::SetExtraFolder(m_previous);
}

} // namespace Zibber
