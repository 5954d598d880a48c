/*
 * Shows the lobby in step with the run's events and keeps its best-time label current. The exit
 * event, a changed best time and a language change all lead to WriteBest, which reads the record
 * afresh, so the handlers need no value passed along. Each subscription made in Start is taken
 * back in OnDestroy.
 */
#include "game/screens/UILobby.h"

#include "game/run/PlayManager.h"
#include "game/screens/BestTime.h"
#include "game/screens/RecordText.h"

#include "framework/ui/StringLocalizer.h"
#include "framework/ui/TextEx.h"
#include "framework/ui/UIPopupYesNo.h"

#include "engine/device/Application.h"

namespace Zibber {

void UILobby::Start() {
    UIPopupGlobal::Start();
    Tolvan::StringLocalizer::onLanguage().Add(Tolvan::EventEx::Bind<&UILobby::OnLanguage>(this));
    PlayManager::onPlayStarted().Add(Tolvan::EventEx::Bind<&UILobby::OnPlayStarted>(this));
    PlayManager::onPlayExit().Add(Tolvan::EventEx::Bind<&UILobby::OnPlayFinished>(this));
    BestTime::bestRecord().AddObserver(Tolvan::EventEx::Bind<&UILobby::OnBestRecord>(this));
    // No exit event precedes the first showing, so the handler is called directly to write the
    // label and open.
    OnPlayFinished();
}

void UILobby::OnDestroy() {
    UIPopupGlobal::OnDestroy();
    Tolvan::StringLocalizer::onLanguage().Delete(Tolvan::EventEx::Bind<&UILobby::OnLanguage>(this));
    PlayManager::onPlayStarted().Delete(Tolvan::EventEx::Bind<&UILobby::OnPlayStarted>(this));
    PlayManager::onPlayExit().Delete(Tolvan::EventEx::Bind<&UILobby::OnPlayFinished>(this));
    BestTime::bestRecord().DelObserver(Tolvan::EventEx::Bind<&UILobby::OnBestRecord>(this));
}

void UILobby::OnBestRecord(Tolvan::ObservableType::ObEncFloat&) {
    // A closed lobby can skip this, since OnPlayFinished writes the label again before it opens.
    if (isOpend())
        WriteBest();
}

void UILobby::OnPlayStarted() {
    ReqClose();
}

void UILobby::OnPlayFinished() {
    WriteBest();
    Open();
}

void UILobby::WriteBest() {
    // A best time of 0 appears as "0.00", because Record answers that for anything not above zero.
    if (Engine::UI::Text* text = m_txtBestRecord.Get())
        Tolvan::TextEx::SetTextInLanguageFace(*text, RecordText::Record(static_cast<float>(BestTime::bestRecord())));
}

void UILobby::OnEscape() {
    Engine::Application::Quit();
}

void UILobby::AskQuit() {
    const std::string title = Tolvan::StringLocalizer::GetLocalizedString(m_szQuitTitle);
    const std::string message = Tolvan::StringLocalizer::GetLocalizedString(m_szQuitMessage);
    // A null result means no box was opened and no answer can come, so the quit goes ahead
    // directly. The empty last argument leaves the "no" answer without an action.
    if (Tolvan::UIPopupYesNo::RequestOpen(title, message, Tolvan::EventEx::Bind<&UILobby::OnEscape>(this), {}) ==
        nullptr)
        OnEscape();
}

void UILobby::OnLanguage(Tolvan::StringLocalizer::LANGUAGE) {
    if (isOpend())
        WriteBest();
}

} // namespace Zibber
