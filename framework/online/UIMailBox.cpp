/*
 * Fills mail entries with a running expiry countdown and shows the number of mails on an
 * indicator. An item is set up by Initialize, counts down in Update and hides its own object when
 * the time is up; its button requests the mail by ID. The indicator follows the mail list event of
 * FirebaseCloudMailBox from Start to OnDestroy.
 */
#include "framework/online/UIMailBox.h"

#include "framework/online/ButtonBinding.h"
#include "framework/time/DateTimeExtensions.h"
#include "framework/time/TimeManager.h"

#include <cmath>
#include <cstdio>

namespace Tolvan {

namespace {
void SetLabel(const Engine::Ref<Engine::UI::Text>& label, const std::string& text) {
    if (Engine::UI::Text* live = label.Get())
        live->text(text);
}

std::string DateText(DateTime time) {
    const CivilTime civil = DateTimeExtensions::ToCivil(time);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", civil.year, civil.month, civil.day, civil.hour,
                  civil.minute);
    return text;
}

// Hours are not wrapped into days: 90061 seconds give "25:01:01".
std::string RemainText(int seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}
} // namespace

bool UIMailBoxItem::isExistExpireTime() const {
    const Engine::SceneObject* object = m_objExpireTime.Get();
    // The answer is read from the object's active state, which SetExpireTime switches, so it is
    // only meaningful after Initialize.
    return object != nullptr && object->activeSelf();
}

void UIMailBoxItem::Start() { BindOnlyClick<&UIMailBoxItem::OnClickRecv>(m_btnRecv.Get(), this); }

void UIMailBoxItem::Initialize(const FirebaseMailData* newMail) {
    m_iMailID = 0;
    m_dateExpire = DateTime::MaxValue();
    // A starting value that differs from any ordinary remainder, so the first UpdateRemainSec
    // writes the label and the slider. Both expiry fields must be set before SetExpireTime, which
    // reads them.
    m_iRemainSec = INT_MAX;
    if (newMail != nullptr) {
        m_iMailID = newMail->ID();
        m_dateExpire = newMail->expireTime();
    }
    SetLabel(m_txtTitle, newMail != nullptr ? newMail->title() : std::string());
    SetLabel(m_txtBody, newMail != nullptr ? newMail->body() : std::string());
    SetSendTime(newMail != nullptr ? newMail->sendTime() : DateTime::MinValue());
    SetExpireTime(newMail != nullptr ? newMail->expireHours() : 0);
    SetAttachment(newMail != nullptr ? newMail->attachments() : std::vector<std::shared_ptr<const IAttachment>>());
}

void UIMailBoxItem::SetSendTime(DateTime newTime) { SetLabel(m_txtSendTime, DateText(newTime)); }

void UIMailBoxItem::SetExpireTime(int iExpireHours) {
    Engine::SceneObject* object = m_objExpireTime.Get();
    // MaxValue stands for a mail that does not expire. The zero remainder then keeps Update from
    // counting, and the item itself stays visible.
    if (m_dateExpire == DateTime::MaxValue()) {
        m_iRemainSec = 0;
        if (object != nullptr)
            object->SetActive(false);
        return;
    }
    UpdateRemainSec();
    if (object != nullptr)
        object->SetActive(true);
    if (Engine::UI::Slider* slider = m_sliderExpireTime.Get()) {
        slider->minValue(0.0f);
        // The slider spans the whole lifetime in seconds, so 24 hours give 86400.
        slider->maxValue(static_cast<float>(iExpireHours) * 3600.0f);
    }
}

void UIMailBoxItem::Update() {
    // Once the remainder has reached zero there is nothing left to count.
    if (m_iRemainSec > 0 && m_dateExpire != DateTime::MaxValue())
        UpdateRemainSec();
}

void UIMailBoxItem::UpdateRemainSec() {
    const double seconds = static_cast<double>(m_dateExpire.Ticks() - TimeManager::LocalNow().Ticks()) /
                           static_cast<double>(DateTime::TicksPerSecond);
    // Rounding up keeps the item until the time has really run out: 59.2 seconds left show as
    // "00:01:00", and 0.2 still count as 1. The limits keep the conversion to int in range, and
    // anything long expired becomes -1.
    const int remain = static_cast<int>(std::max(-1.0, std::min(std::ceil(seconds), 2147483647.0)));
    // Runs each frame, but the label and the slider are touched only when the whole second
    // changes.
    if (remain != m_iRemainSec) {
        m_iRemainSec = remain;
        SetLabel(m_txtExpireTime, RemainText(std::max(remain, 0)));
        if (Engine::UI::Slider* slider = m_sliderExpireTime.Get())
            slider->value(static_cast<float>(std::max(remain, 0)));
    }
    if (m_iRemainSec <= 0)
        sceneObject()->SetActive(false);
}

void UIMailBoxItem::OnClickRecv() { FirebaseCloudMailBox::RequestRecvMail(m_iMailID); }

void UIMailIndicator::Start() {
    // Subscribing covers later lists, and the count below covers a list that arrived before this
    // indicator started.
    FirebaseCloudMailBox::onUserMailList().Add(EventEx::Bind<&UIMailIndicator::OnUserMailList>(this));
    ShowCount(static_cast<int>(FirebaseCloudMailBox::userMails().size()));
}

void UIMailIndicator::OnDestroy() {
    FirebaseCloudMailBox::onUserMailList().Delete(EventEx::Bind<&UIMailIndicator::OnUserMailList>(this));
}

void UIMailIndicator::OnUserMailList(const std::vector<FirebaseMailData>& newMails) {
    ShowCount(static_cast<int>(newMails.size()));
}

void UIMailIndicator::ShowCount(int count) {
    m_iCount = count;
    SetLabel(m_txtCount, std::to_string(count));
}

} // namespace Tolvan
