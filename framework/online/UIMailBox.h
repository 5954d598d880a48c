#pragma once
// The mail box popup and its items. The popup lists the player's mails as items made by a child
// maker; an item shows a mail's title, body, send time and, for a mail that expires, the time
// left (hiding itself when it runs out). The indicator shows how many mails there are. Without
// a back end the list stays empty. Main thread only.

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/behaviour/ChildMaker.h"
#include "framework/online/OnlineFacades.h"
#include "framework/ui/UIPopupGlobal.h"

#include <climits>
#include <vector>

namespace Tolvan {

class UIMailBoxItem : public CachedBehaviour {
public:
    // Scene settings.
    Engine::Ref<Engine::UI::Text> m_txtTitle;
    Engine::Ref<Engine::UI::Text> m_txtBody;
    Engine::Ref<Engine::UI::Text> m_txtSendTime;
    Engine::Ref<Engine::UI::Text> m_txtExpireTime;
    Engine::Ref<Engine::UI::Button> m_btnRecv;
    Engine::Ref<Engine::UI::Slider> m_sliderExpireTime;
    Engine::Ref<Engine::SceneObject> m_objExpireTime;

    int mailID() const { return m_iMailID; }
    int remainSeconds() const { return m_iRemainSec; }
    // The expiry object exists and is shown.
    bool isExistExpireTime() const;

    // Shows the mail (none: empty texts, the earliest date, no expiry).
    virtual void Initialize(const FirebaseMailData* newMail);
    virtual void SetSendTime(DateTime newTime);
    virtual void SetExpireTime(int iExpireHours);
    virtual void SetAttachment(const std::vector<std::shared_ptr<const IAttachment>>& attachments) { (void)attachments; }
    virtual void OnClickRecv();

protected:
    void Start() override;
    void Update() override;

private:
    void UpdateRemainSec();
    int m_iMailID = 0;
    DateTime m_dateExpire = DateTime::MaxValue();
    int m_iRemainSec = INT_MAX;
};

// T is the derived popup (CRTP, for its global instance).
template <class T>
class UIMailBox : public UIPopupGlobal<T> {
public:
    using UIPopupGlobal<T>::Open;

    // Scene settings: where the items go and what they are made from.
    Engine::Ref<Engine::SceneObject> m_objItemRoot;
    ObjectTemplate m_itemTemplate;
    Engine::Ref<ChildMakerBehaviour<UIMailBoxItem>> m_mailItemMaker;

    void Open(const EventEx::On<>& onClose) override {
        UIPopupGlobal<T>::Open(onClose);
        FirebaseMailBox::RefreshMailBox();
    }
    // Nothing without mails or maker; otherwise one item per mail, the earlier items removed.
    virtual void ListMails(const std::vector<FirebaseMailData>* newMails) {
        ChildMakerBehaviour<UIMailBoxItem>* maker = m_mailItemMaker.Get();
        if (newMails == nullptr || maker == nullptr)
            return;
        maker->ClearChildren();
        for (const FirebaseMailData& mail : *newMails)
            if (UIMailBoxItem* item = maker->CreateChild())
                item->Initialize(&mail);
    }
    virtual void OnUserMailList(const std::vector<FirebaseMailData>& newMails) { ListMails(&newMails); }
    int itemCount() {
        ChildMakerBehaviour<UIMailBoxItem>* maker = m_mailItemMaker.Get();
        return maker != nullptr ? maker->childCount() : 0;
    }

protected:
    void Awake() override {
        UIPopupGlobal<T>::Awake();
        if (!m_mailItemMaker && m_objItemRoot)
            m_mailItemMaker = ChildMakerBehaviour<UIMailBoxItem>::CreateChildMaker(m_objItemRoot.Get(), m_itemTemplate);
    }
    void Start() override {
        UIPopupGlobal<T>::Start();
        FirebaseCloudMailBox::onUserMailList().Add(Handler());
    }
    void OnDestroy() override {
        FirebaseCloudMailBox::onUserMailList().Delete(Handler());
        UIPopupGlobal<T>::OnDestroy();
    }

private:
    EventEx::On<std::vector<FirebaseMailData>> Handler() { return EventEx::Bind<&UIMailBox::OnUserMailList>(this); }
};

// The count of the player's mails on a label.
class UIMailIndicator : public CachedBehaviour {
public:
    Engine::Ref<Engine::UI::Text> m_txtCount;
    int count() const { return m_iCount; }
    void OnUserMailList(const std::vector<FirebaseMailData>& newMails);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ShowCount(int count);
    int m_iCount = 0;
};

} // namespace Tolvan
