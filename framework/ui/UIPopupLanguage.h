#pragma once
// The language choice: a popup of language buttons (UIButtonLanguage) that closes by itself once
// the language has changed. It starts hidden. Main thread only.

#include "framework/ui/StringLocalizer.h"
#include "framework/ui/UIPopupGlobal.h"

namespace Tolvan {

class UIPopupLanguage : public UIPopupGlobal<UIPopupLanguage> {
public:
    // Close when the language changes (scene setting).
    bool m_bCloseOnLanguageChanged = true;

    // Closes (after the close delay when there is one) when m_bCloseOnLanguageChanged is set.
    void OnChangedLanguage(StringLocalizer::LANGUAGE language);

protected:
    void Start() override;
    void OnDestroy() override;
};

} // namespace Tolvan
