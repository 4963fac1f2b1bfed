#pragma once

// The life every form of the window shares. A form registers under its object name (and points its global at
// itself) once its controls stand, a page then docks into its host and joins the message bus, and on
// destruction the form leaves the bus, unregisters and clears its global again. Who hears a broadcast first
// is the order the forms joined in, so registering and joining stay explicit steps at the point each form's
// own start-up names; only the leaving is done here for all of them.

#include "uFormDocking.h"
#include "uMessages.h"

#include <QEvent>
#include <QWidget>

#include <cstdint>
#include <functional>

template <class TBase> class TRegisteredForm : public TBase {
public:
    ~TRegisteredForm() override
    {
        LeaveBus();
        UnregisterForm(this);
        if (FForgetGlobal)
            FForgetGlobal();
    }

protected:
    explicit TRegisteredForm(QWidget *AParent) : TBase(AParent) {}

    // From now on FindForm finds the form by its object name.
    void Register() { RegisterForm(this); }
    // The same, and AGlobal points at the form until it is destroyed.
    template <class TForm> void Register(TForm *&AGlobal)
    {
        Register();
        KeepGlobal(AGlobal);
    }
    // AGlobal points at the form until it is destroyed (for a form whose base class registers it).
    template <class TForm> void KeepGlobal(TForm *&AGlobal)
    {
        TForm *Form = static_cast<TForm *>(this);
        AGlobal = Form;
        FForgetGlobal = [&AGlobal, Form] {
            if (AGlobal == Form)
                AGlobal = nullptr;
        };
    }

    // AReceiver (the form itself) hears the bus's broadcasts until the form is destroyed.
    void JoinBus(IReceiveMessages *AReceiver)
    {
        Messenger->AddReceiver(AReceiver);
        FReceiver = AReceiver;
    }
    // A page's usual last step: into its host, then onto the bus.
    void DockAndJoinBus(IReceiveMessages *AReceiver)
    {
        DockForm(this);
        JoinBus(AReceiver);
    }
    // For a form whose own teardown must no longer hear broadcasts: its destructor leaves first.
    void LeaveBus()
    {
        if (FReceiver && Messenger)
            Messenger->RemoveReceiver(FReceiver);
        FReceiver = nullptr;
    }

    // AMsg, posted from any thread, arrives at OnPostedMessage on the main thread.
    void JoinPostedMessage(int32_t AMsg) { Messenger->AddReceiverForPostedMsg(this, AMsg); }
    virtual void OnPostedMessage(int32_t AMsg) { Q_UNUSED(AMsg); }

    void customEvent(QEvent *AEvent) override
    {
        if (AEvent->type() == TPostedMessageEvent::EventType()) {
            OnPostedMessage(static_cast<TPostedMessageEvent *>(AEvent)->Msg);
            return;
        }
        TBase::customEvent(AEvent);
    }

private:
    IReceiveMessages *FReceiver = nullptr;
    std::function<void()> FForgetGlobal;
};
