#pragma once
// The share button: the localised share text, a line break and the game's store link. Phones
// hand it to the system share sheet; a desktop has none, so the text goes to the clipboard and
// a short notice says so. Each share is logged to analytics. Main thread only.

#include "engine/ui/Button.h"
#include "framework/behaviour/CachedBehaviour.h"

#include <string>

namespace Tolvan {

class UIButtonShare : public CachedBehaviour {
public:
    static constexpr const char* EventShareApp = "ShareApp";
    static constexpr const char* ParameterShareType = "ShareType";
    static constexpr const char* ParameterButtonName = "ButtonName";
    // The identifier of the notice shown after the text went to the clipboard.
    static constexpr const char* TXT_SHARE_COPIED = "TXT_SHARE_COPIED";

    // Scene settings: the store links (only the Android one is used) and localisation keys.
    std::string m_szShareUrlAndroid;
    std::string m_szShareUrlOneStore;
    std::string m_szShareUrlIPhone;
    std::string m_szShareText;
    std::string m_szShareSubject;
    std::string m_szChooserTitle;
    std::string m_szLogValue; // the share type for analytics

    const std::string& shareUrl() const { return m_szShareUrlAndroid; }

    // Sets the three texts and all three store links.
    void Initialize(std::string szText, std::string szSubject, std::string szTitle, std::string szShareUrl);

    // What a share sheet is given.
    struct Parameters {
        std::string text;
        std::string subject;
        std::string mimeType;
        std::string chooserTitle;
    };
    Parameters GetParameters() const;
    // Shares GetParameters() (on a desktop: to the clipboard, with a notice), then LogShareApp().
    void OnClickShare();
    void LogShareApp();

protected:
    // The button on the same object gets OnClickShare as its only click handler.
    void Start() override;
};

} // namespace Tolvan
