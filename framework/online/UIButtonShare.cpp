/*
 * Builds a share message from localisation keys and a link, and puts it on the clipboard when the
 * button is clicked. Start binds the click, GetParameters assembles the texts and OnClickShare
 * delivers them and logs the event.
 */
#include "framework/online/UIButtonShare.h"

#include "framework/diagnostics/DebugEmpty.h"
#include "framework/online/AnalyticsHook.h"
#include "framework/online/ButtonBinding.h"
#include "framework/online/UIShareNotice.h"
#include "framework/ui/StringLocalizer.h"
#include "platform/os/OsBridge.h"

namespace Tolvan {

void UIButtonShare::Initialize(std::string szText, std::string szSubject, std::string szTitle, std::string szShareUrl) {
    m_szShareText = std::move(szText);
    m_szShareSubject = std::move(szSubject);
    m_szChooserTitle = std::move(szTitle);
    // One address serves all three stores, so it is copied twice and moved only at the last use.
    m_szShareUrlAndroid = szShareUrl;
    m_szShareUrlOneStore = szShareUrl;
    m_szShareUrlIPhone = std::move(szShareUrl);
}

void UIButtonShare::Start() {
    BindOnlyClick<&UIButtonShare::OnClickShare>(GetComponent<Engine::UI::Button>(), this);
}

UIButtonShare::Parameters UIButtonShare::GetParameters() const {
    // The keys are localised at each call, while the link is appended as it stands on a line of
    // its own.
    return {StringLocalizer::GetLocalizedString(m_szShareText) + "\n" + m_szShareUrlAndroid,
            StringLocalizer::GetLocalizedString(m_szShareSubject), "text/txt",
            StringLocalizer::GetLocalizedString(m_szChooserTitle)};
}

void UIButtonShare::OnClickShare() {
    const Parameters parameters = GetParameters();
    if (Platform::OsBridge::SetClipboardText(parameters.text))
        UIShareNotice::Show(TXT_SHARE_COPIED);
    else
        DebugEmpty::LogError("UIButtonShare.OnClickShare() - the clipboard took nothing");
    // Logged whether or not the clipboard took the text, so the event counts clicks rather than
    // successful copies.
    LogShareApp();
}

void UIButtonShare::LogShareApp() {
    DebugEmpty::LogFormat("UIButtonShare({0}).LogShareApp()", name());
    AnalyticsHook::LogEvent(EventShareApp, {{ParameterShareType, m_szLogValue}, {ParameterButtonName, name()}});
}

} // namespace Tolvan
