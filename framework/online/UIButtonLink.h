#pragma once
// Link buttons to the studio's pages: UIButtonLink to its page on the store, UIButtonSocial to
// its page on a social network (the app link first, the web address when the app does not take
// over within a second). Addresses are configuration. Main thread only.

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/behaviour/CachedBehaviour.h"

#include <array>
#include <string>

namespace Tolvan {

class UIButtonLink : public CachedBehaviour {
public:
    // Scene settings.
    Engine::Ref<Engine::UI::Text> m_txtTitle;
    std::string urlLinkGlobal;
    std::string urlLinkAndroid;
    std::string urlLinkOneStore;
    std::string urlLinkIOS;

    // urlLinkAndroid, or urlLinkGlobal when that is empty.
    const std::string& urlCurrentPlatform() const { return urlLinkAndroid.empty() ? urlLinkGlobal : urlLinkAndroid; }
    void OnClickLink();

protected:
    // The title shows the localised "구글 플레이"; the button on the object opens the link.
    void Start() override;
};

class UIButtonSocial : public CachedBehaviour {
public:
    enum class TYPE { FACEBOOK = 0, INSTAGRAM = 1 };

    // Prefixes of each network's app link and web address, by TYPE: configuration.
    static std::array<std::string, 2>& APP_URL();
    static std::array<std::string, 2>& WEB_URL();

    // Scene settings.
    TYPE m_eType = TYPE::FACEBOOK;
    std::string m_szPageID;
    Engine::Ref<Engine::UI::Button> m_button; // its own object's when unset

    void OnClick();
    // Opens the app link, and the web link too when the time since the scene was loaded is
    // still within one second of when the app link was asked for.
    void OpenLink(const std::string& szAppLink, const std::string& szWebLink);

protected:
    void Start() override;
};

} // namespace Tolvan
