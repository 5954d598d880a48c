/*
 * Runs a popup that sends a typed code to FirebaseCouponBox and keeps the game paused while it is
 * open. Start wires the input and the two result events, which OnDestroy removes again. A reward
 * goes straight to Close, which also lifts the pause, while a failure only replaces the message so
 * that the player can try again.
 */
#include "framework/online/UICouponBox.h"

#include "framework/online/ButtonBinding.h"

namespace Tolvan {

namespace {
// Used for both Add and Delete, so the two calls have to describe the same method and popup.
EventEx::On<FirebaseCouponData> RewardedHandler(UICouponBox* popup) {
    return EventEx::Bind<&UICouponBox::OnCouponRewarded>(popup);
}
EventEx::On<std::string, FirebaseCouponBox::ERROR> FailedHandler(UICouponBox* popup) {
    return EventEx::Bind<&UICouponBox::OnCouponRewardFailed>(popup);
}
} // namespace

void UICouponBox::Initialize(std::string newDefaultMsg, std::string newErrorCloud, std::string newErrorNotExist,
                             std::string newErrorExpired, std::string newErrorRewarded) {
    m_szDefaultMsg = std::move(newDefaultMsg);
    m_szErrorCloud = std::move(newErrorCloud);
    m_szErrorNotExist = std::move(newErrorNotExist);
    m_szErrorExpired = std::move(newErrorExpired);
    m_szErrorRewarded = std::move(newErrorRewarded);
}

void UICouponBox::Start() {
    UIPopupGlobal::Start();
    if (Engine::UI::InputField* input = m_inputCoupon.Get()) {
        input->onEndEdit().RemoveAllListeners();
        // The Ref is resolved at call time, so a late event finds no popup instead of a dangling
        // pointer.
        input->onEndEdit().AddListener([self = Engine::Ref<UICouponBox>(this)](const std::string& text) {
            if (UICouponBox* live = self.Get())
                live->OnInputCoupon(text);
        });
    }
    BindOnlyClick<&UICouponBox::OnClickInput>(m_btnInput.Get(), this);
    FirebaseCouponBox::onFirebaseCouponRewarded().Add(RewardedHandler(this));
    FirebaseCouponBox::onCouponFailed().Add(FailedHandler(this));
    // The label's own text becomes the default message only when none was set before, so one given
    // through Initialize ahead of Start wins. It has to be read before ShowMessage overwrites the
    // label.
    if (const Engine::UI::Text* label = m_txtMessage.Get(); label != nullptr && m_szDefaultMsg.empty())
        m_szDefaultMsg = label->text();
}

void UICouponBox::OnDestroy() {
    FirebaseCouponBox::onFirebaseCouponRewarded().Delete(RewardedHandler(this));
    FirebaseCouponBox::onCouponFailed().Delete(FailedHandler(this));
    // A popup destroyed while open may never reach Close, and without this the game would stay
    // paused.
    m_pauseHandler.Resume();
    UIPopupGlobal::OnDestroy();
}

void UICouponBox::Open(const EventEx::On<>& onClose) {
    UIPopupGlobal::Open(onClose);
    m_pauseHandler.Pause();
    // Replaces an error left over from the previous opening.
    ShowMessage(m_szDefaultMsg);
}

void UICouponBox::Close() {
    UIPopupGlobal::Close();
    m_pauseHandler.Resume();
}

void UICouponBox::OnInputCoupon(const std::string& newNo) { FirebaseCouponBox::RequestCouponReward(newNo); }

void UICouponBox::OnClickInput() {
    const Engine::UI::InputField* input = m_inputCoupon.Get();
    // A missing input field counts as an empty code, which is still requested.
    OnInputCoupon(input != nullptr ? input->text() : std::string());
}

void UICouponBox::OnCouponRewarded(const FirebaseCouponData&) { Close(); }

// Returns a reference to one of the popup's own strings, so it must not be kept beyond the popup
// or across a new Initialize. An error without its own case falls back to the default message.
const std::string& UICouponBox::MessageOf(FirebaseCouponBox::ERROR newError) const {
    switch (newError) {
    case FirebaseCouponBox::ERROR::NOT_INITIALIZED:
        return m_szErrorCloud;
    case FirebaseCouponBox::ERROR::NOT_EXIST:
        return m_szErrorNotExist;
    case FirebaseCouponBox::ERROR::EXPIRED:
        return m_szErrorExpired;
    case FirebaseCouponBox::ERROR::REWARDED:
        return m_szErrorRewarded;
    default:
        return m_szDefaultMsg;
    }
}

void UICouponBox::OnCouponRewardFailed(const std::string&, FirebaseCouponBox::ERROR newError) {
    ShowMessage(MessageOf(newError));
}

void UICouponBox::ShowMessage(const std::string& text) {
    if (Engine::UI::Text* label = m_txtMessage.Get())
        label->text(text);
}

} // namespace Tolvan
