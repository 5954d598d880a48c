/*
 * Polls two keys each frame and asks CloudManager to save or load unless a run is being played;
 * save wins when both go down together.
 */
#include "game/CloudKeys.h"

#include "game/PlayManager.h"

#include "framework/cloud/CloudManager.h"

#include "engine/input/Input.h"

namespace Zibber {

void CloudKeys::Update() {
    if (PlayManager::playStatus().value() == PLAY_STATUS::PLAYING)
        return;
    if (Engine::Input::GetKeyDown(Engine::KeyCode::B))
        Tolvan::CloudManager::AskSaveCloud();
    else if (Engine::Input::GetKeyDown(Engine::KeyCode::L))
        Tolvan::CloudManager::AskLoadCloud();
}

} // namespace Zibber
