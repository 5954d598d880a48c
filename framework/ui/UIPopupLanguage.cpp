/*
 * Listens for language changes from Start until OnDestroy and turns each into a ReqClose when the
 * setting allows.
 */
#include "framework/ui/UIPopupLanguage.h"

namespace Tolvan {

void UIPopupLanguage::Start() {
    UIPopupGlobal::Start();
    StringLocalizer::onLanguage().Add(EventEx::Bind<&UIPopupLanguage::OnChangedLanguage>(this));
    // Hides a root the scene left active, with no close sound.
    CloseSilently();
}

void UIPopupLanguage::OnDestroy() {
    UIPopupGlobal::OnDestroy();
    StringLocalizer::onLanguage().Delete(EventEx::Bind<&UIPopupLanguage::OnChangedLanguage>(this));
}

void UIPopupLanguage::OnChangedLanguage(StringLocalizer::LANGUAGE) {
    if (m_bCloseOnLanguageChanged)
        ReqClose();
}

} // namespace Tolvan
