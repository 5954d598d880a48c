#pragma once
// The lobby: shown before the first run and after each exit, with the best time; closes when a
// run starts. Its back-key action (bound by the scene) asks whether to quit. Main thread only.

#include "framework/events/ObservableType.h"
#include "framework/ui/StringLocalizer.h"
#include "framework/ui/UIPopupGlobal.h"

#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace Zibber {

class UILobby : public Tolvan::UIPopupGlobal<UILobby> {
public:
    // The best time's label (scene setting); may be missing.
    Engine::Ref<Engine::UI::Text> m_txtBestRecord;
    // Identifiers of the quit question's title and message.
    std::string m_szQuitTitle = "TXT_QUIT_TITLE";
    std::string m_szQuitMessage = "TXT_QUIT_MESSAGE";

    // The back key does not close the lobby: it answers with AskQuit, bound by the scene.
    UILobby() { m_bCloseOnEscape = false; }

    // Closes, after the close delay when there is one.
    void OnPlayStarted();
    // Writes the best time and opens.
    void OnPlayFinished();
    // Quits the application.
    void OnEscape();
    // Asks in the yes/no box whether to quit; yes quits. Without a box it quits at once.
    void AskQuit();

    // A best time that arrives while the lobby shows (the cloud data loads after the lobby has
    // opened at start) is written at once.
    void OnBestRecord(Tolvan::ObservableType::ObEncFloat& bestRecord);
    // A language change rewrites the shown times in the new language's words.
    void OnLanguage(Tolvan::StringLocalizer::LANGUAGE language);

protected:
    // Follows the run's start and exit, then opens as after an exit.
    void Start() override;
    void OnDestroy() override;

private:
    void WriteBest();
};

} // namespace Zibber
