#pragma once
// Popups with one live instance per class, opened and closed from anywhere through static
// requests. T is the derived class (CRTP). UIPopupGlobal<T> opens with a close callback;
// UIPopupGlobal<T, TInfo> also carries an information record and answers the popup that opened.
// A request made while no instance lives is lost: it reports false or nullptr. Main thread only.

#include "framework/events/EventEx.h"
#include "framework/ui/UIPopupBase.h"
#include "framework/ui/UIStatic.h"

#include "engine/core/Object.h"

namespace Tolvan {

namespace detail {

// One event of a global popup class, kept for the process and returned to empty by the test reset.
template <class Owner, class Event> Event& PopupGlobalEvent() { return UIStatic<Owner, Event>(); }

// What both kinds of global popup share: the live instance and the close requests.
template <class T> class UIPopupGlobalCommon : public UIPopupBase {
public:
    // The live instance, or nullptr. Transient.
    static T* instance() { return Instance().Get(); }
    static T* GetPopup() { return instance(); }
    // Close requests; the live instance answers with ReqClose().
    static EventEx::Type<>& onReqClose() { return PopupGlobalEvent<T, EventEx::Type<>>(); }
    // Asks the live instance to close; false when there is none.
    static bool RequestClose() { return onReqClose().Call(); }

protected:
    // The popup's creation step, then this one becomes the live instance and hears requests.
    void Awake() override {
        UIPopupBase::Awake();
        Instance() = static_cast<T*>(this);
        onReqClose().Add(CloseBinding());
        BindOpenRequests(true);
    }
    // Stops being the live instance (when it is) and hearing requests, then the popup's step.
    void OnDestroy() override {
        if (Instance().Get() == static_cast<T*>(this))
            Instance() = nullptr;
        onReqClose().Delete(CloseBinding());
        BindOpenRequests(false);
        UIPopupBase::OnDestroy();
    }
    // Adds this popup's handler to its class's open requests, or removes it.
    virtual void BindOpenRequests(bool bAdd) = 0;

private:
    static Engine::Ref<T>& Instance() { return PopupGlobalEvent<T, Engine::Ref<T>>(); }
    EventEx::On<> CloseBinding() {
        return EventEx::On<>(EventEx::Bind<&UIPopupBase::ReqClose>(static_cast<UIPopupBase*>(this)));
    }
};

} // namespace detail

// TInfo void: opened with a close callback only.
template <class T, class TInfo = void> class UIPopupGlobal;

template <class T> class UIPopupGlobal<T, void> : public detail::UIPopupGlobalCommon<T> {
public:
    using OpenRequests = EventEx::Type<EventEx::On<>>;

    // Open requests, each carrying a close callback.
    static OpenRequests& onReqOpen() { return detail::PopupGlobalEvent<T, OpenRequests>(); }
    // Opens the live instance with `onClose`; false (and nothing opens, then or later) when there
    // is none.
    static bool RequestOpen(const EventEx::On<>& onClose = {}) { return onReqOpen().Call(onClose); }

protected:
    void BindOpenRequests(bool bAdd) override {
        // Open is virtual and overloaded; requests reach it through OnReqOpen.
        const EventEx::On<EventEx::On<>> handler(EventEx::Bind<&UIPopupGlobal::OnReqOpen>(this));
        if (bAdd)
            onReqOpen().Add(handler);
        else
            onReqOpen().Delete(handler);
    }

private:
    void OnReqOpen(const EventEx::On<>& onClose) { this->Open(onClose); }
};

template <class T, class TInfo> class UIPopupGlobal : public detail::UIPopupGlobalCommon<T> {
public:
    using UIPopupBase::Open;
    using OpenRequests = EventEx::TypeCheck<T*, TInfo, EventEx::On<>>;

    // Open requests with an information record and a close callback; the answer is the popup.
    static OpenRequests& onReqOpen() { return detail::PopupGlobalEvent<T, OpenRequests>(); }
    // Opens the live instance; answers it (transient), or nullptr when there is none.
    static T* RequestOpen(const TInfo& info, const EventEx::On<>& onClose = {}) {
        return onReqOpen().Call(info, onClose);
    }

    // Opens with `onClose` and answers this popup; derived classes show the record.
    virtual T* Open(const TInfo& info, const EventEx::On<>& onClose) {
        static_cast<void>(info);
        UIPopupBase::Open(onClose);
        return static_cast<T*>(this);
    }

protected:
    void BindOpenRequests(bool bAdd) override {
        const EventEx::Check<T*, TInfo, EventEx::On<>> handler(EventEx::Bind<&UIPopupGlobal::OnReqOpen>(this));
        if (bAdd)
            onReqOpen().Add(handler);
        else
            onReqOpen().Delete(handler);
    }

private:
    T* OnReqOpen(const TInfo& info, const EventEx::On<>& onClose) { return Open(info, onClose); }
};

} // namespace Tolvan
