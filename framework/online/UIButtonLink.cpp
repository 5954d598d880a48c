/*
 * Wires buttons that lead out of the game through OpenPlayerAddress. UIButtonLink opens one
 * address for the current platform, while UIButtonSocial joins a page id to an app prefix and a
 * web prefix and tries the app first.
 */
#include "framework/online/UIButtonLink.h"

#include "engine/core/Time.h"
#include "framework/online/AddressOpening.h"
#include "framework/online/ButtonBinding.h"
#include "framework/ui/TextEx.h"

namespace Tolvan {

void UIButtonLink::Start() {
    if (Engine::UI::Text* title = m_txtTitle.Get())
        TextEx::SetLocalizedText(*title, "구글 플레이");
    BindOnlyClick<&UIButtonLink::OnClickLink>(GetComponent<Engine::UI::Button>(), this);
}

void UIButtonLink::OnClickLink() { OpenPlayerAddress(urlCurrentPlatform(), "UIButtonLink.OnClickLink()"); }

// Indexed by m_eType together with WEB_URL, so both lists must keep the same order. Callers get
// the static itself, and a change they make lasts.
std::array<std::string, 2>& UIButtonSocial::APP_URL() {
    static std::array<std::string, 2> prefixes = {"fb://page/", "instagram://user?username="};
    return prefixes;
}

std::array<std::string, 2>& UIButtonSocial::WEB_URL() {
    static std::array<std::string, 2> prefixes = {"https://www.facebook.com/", "https://www.instagram.com/"};
    return prefixes;
}

void UIButtonSocial::Start() {
    if (!m_button)
        m_button = GetComponent<Engine::UI::Button>();
    BindOnlyClick<&UIButtonSocial::OnClick>(m_button.Get(), this);
}

void UIButtonSocial::OnClick() {
    const auto index = static_cast<std::size_t>(m_eType);
    // A type beyond the list gives an empty prefix, leaving the bare page id.
    const std::string app = index < APP_URL().size() ? APP_URL()[index] : std::string();
    const std::string web = index < WEB_URL().size() ? WEB_URL()[index] : std::string();
    OpenLink(app + m_szPageID, web + m_szPageID);
}

void UIButtonSocial::OpenLink(const std::string& szAppLink, const std::string& szWebLink) {
    const float asked = Engine::Time::realtimeSinceStartup();
    // An app link the bridge refuses (a network's own scheme on a desktop) falls through to the web.
    OpenPlayerAddress(szAppLink, "UIButtonSocial.OpenLink()");
    // Elapsed time decides the fallback: a first call that returns after 0.2 seconds leads to the
    // web link, while one that took 3 seconds counts as opened.
    if (Engine::Time::realtimeSinceStartup() - asked <= 1.0f)
        OpenPlayerAddress(szWebLink, "UIButtonSocial.OpenLink()");
}

} // namespace Tolvan
