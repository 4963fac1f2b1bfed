#pragma once

// A stand-in for the forms that host the settings pages: a widget registered under the owner's name with
// empty tab pages of the hosts' names, so that a page made in a test docks as it does in the program. The
// bus recorder joins before the page, so it sees every message the page sends; the scheduler never runs,
// so the actions a page plans stay observable.
// Use it where a test must see a page's own sends alone (no other page, no width calculator answering on
// the bus); where the pages are to work together as in the program, use PageTestKit.h.

#include "QEM.RTL.FileProperties.h"
#include "uActionHandler.h"
#include "uFormDocking.h"
#include "uMessages.h"

#include <QApplication>
#include <QList>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// Records the messages the settings pages send (columns added, widths to calculate, a width changed, a report
// to abort, columns removed); the answers of the column list's own receivers and of the width calculator are
// left out, so a test sees the page's own sends in order.
struct TPageBusRecorder : IReceiveMessages {
    QList<int32_t> Messages;
    void OnMessage(const TMsgInfo &AMsg) override
    {
        switch (AMsg.Msg) {
        case msgColumnsAdded:
        case msgCalcColumnWidths:
        case msgColumnWidthChanged:
        case msgAbortReport:
        case msgColumnsRemoved:
            Messages << AMsg.Msg;
            break;
        default:
            break;
        }
    }
};

class PageHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseShortSizeCaption = false;
        Messenger->AddReceiver(&Bus);
    }
    void TearDown() override
    {
        Messenger->RemoveReceiver(&Bus);
        Owners.clear();
    }

    // Makes the owner AOwner (a window of 1100 × 330 pixels, shown) with a tab per host name; answers the
    // tab pages in order.
    QList<QWidget *> MakeHost(const QString &AOwner, const QStringList &AHosts)
    {
        auto Owner = std::make_unique<QWidget>();
        Owner->setObjectName(AOwner);
        auto *Layout = new QVBoxLayout(Owner.get());
        Layout->setContentsMargins(0, 0, 0, 0);
        auto *Tabs = new QTabWidget(Owner.get());
        Layout->addWidget(Tabs);
        QList<QWidget *> Pages;
        for (const QString &Host : AHosts) {
            auto *Page = new QWidget;
            Page->setObjectName(Host);
            Tabs->addTab(Page, Host);
            Pages << Page;
        }
        RegisterForm(Owner.get());
        Owner->resize(1100, 330);
        Owner->show();
        Owners.push_back(std::move(Owner));
        return Pages;
    }

    // Whether a filter run or a report was asked for since the start of the test.
    static bool FilterPlanned() { return ActionStates->UpdateFilter.NeedsUpdate(); }
    static bool ReportPlanned() { return ActionStates->GenerateReport.NeedsUpdate(); }

    TPageBusRecorder Bus;
    std::vector<std::unique_ptr<QWidget>> Owners;
};
