#pragma once
// Global popups opened with one or two arguments beside the close callback. The base OpenArg
// ignores the arguments and opens the popup; a derived popup overrides it to show them. Requests
// made while no instance lives are lost and report false. Main thread only.

#include "framework/ui/UIPopupGlobal.h"

namespace Tolvan {

template <class T, class TArg> class UIPopupGlobalArg : public UIPopupGlobal<T> {
public:
    using UIPopupGlobal<T>::RequestOpen;
    using OpenArgRequests = EventEx::Type<TArg, EventEx::On<>>;

    static OpenArgRequests& onReqOpenArg() { return detail::PopupGlobalEvent<T, OpenArgRequests>(); }
    // Opens the live instance with the argument; false when there is none.
    static bool RequestOpen(const TArg& arg, const EventEx::On<>& onClose) { return onReqOpenArg().Call(arg, onClose); }

    virtual void OpenArg(const TArg& arg, const EventEx::On<>& onClose) {
        static_cast<void>(arg);
        this->Open(onClose);
    }

protected:
    void BindOpenRequests(bool bAdd) override {
        UIPopupGlobal<T>::BindOpenRequests(bAdd);
        const EventEx::On<TArg, EventEx::On<>> handler(EventEx::Bind<&UIPopupGlobalArg::OpenArgRequest>(this));
        if (bAdd)
            onReqOpenArg().Add(handler);
        else
            onReqOpenArg().Delete(handler);
    }

private:
    void OpenArgRequest(const TArg& arg, const EventEx::On<>& onClose) { OpenArg(arg, onClose); }
};

template <class T, class TArg1, class TArg2> class UIPopupGlobalArg2 : public UIPopupGlobal<T> {
public:
    using UIPopupGlobal<T>::RequestOpen;
    using OpenArg2Requests = EventEx::Type<TArg1, TArg2, EventEx::On<>>;

    static OpenArg2Requests& onReqOpenArg2() { return detail::PopupGlobalEvent<T, OpenArg2Requests>(); }
    // Opens the live instance with both arguments; false when there is none.
    static bool RequestOpen(const TArg1& arg1, const TArg2& arg2, const EventEx::On<>& onClose) {
        return onReqOpenArg2().Call(arg1, arg2, onClose);
    }

    virtual void OpenArg(const TArg1& arg1, const TArg2& arg2, const EventEx::On<>& onClose) {
        static_cast<void>(arg1);
        static_cast<void>(arg2);
        this->Open(onClose);
    }

protected:
    void BindOpenRequests(bool bAdd) override {
        UIPopupGlobal<T>::BindOpenRequests(bAdd);
        const EventEx::On<TArg1, TArg2, EventEx::On<>> handler(
            EventEx::Bind<&UIPopupGlobalArg2::OpenArgRequest>(this));
        if (bAdd)
            onReqOpenArg2().Add(handler);
        else
            onReqOpenArg2().Delete(handler);
    }

private:
    void OpenArgRequest(const TArg1& arg1, const TArg2& arg2, const EventEx::On<>& onClose) {
        OpenArg(arg1, arg2, onClose);
    }
};

} // namespace Tolvan
