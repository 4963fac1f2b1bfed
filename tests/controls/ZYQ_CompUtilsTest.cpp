#include "ZYQ_CompUtils.h"

#include "ControlTestPrinters.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ZYQCompUtils, LightenColorAddsPerChannelAndStopsAtWhite)
{
    EXPECT_EQ(LightenColor(5524285, 30), 7498075);
    EXPECT_EQ(LightenColor(16579836, 50), 16777215);
    // Red, green and blue amounts apart: 0x102030 → red 0x30+1, green 0x20+2, blue 0x10+3.
    EXPECT_EQ(LightenColor(0x102030, 1, 2, 3), 0x132231);
    EXPECT_EQ(LightenColor(0x000005, -10), 0);
}

TEST(ZYQCompUtils, StateColorAndHoverState)
{
    EXPECT_EQ(PickStateColor(1, 2, 3, chsActive), 1);
    EXPECT_EQ(PickStateColor(1, 2, 3, chsInactive), 2);
    EXPECT_EQ(PickStateColor(1, 2, 3, chsDisabled), 3);
    QWidget Widget;
    EXPECT_EQ(GetHoverState(&Widget), chsInactive); // hidden: the pointer is never over it
    Widget.setEnabled(false);
    EXPECT_EQ(GetHoverState(&Widget), chsDisabled);
}

std::vector<QString> GLoadOrder;

class TLoadingWidget : public QWidget, public IControlLoading {
public:
    TLoadingWidget(const QString &AName, QWidget *AParent) : QWidget(AParent) { setObjectName(AName); }
    void loaded() override { GLoadOrder.push_back(objectName()); }
};

TEST(ZYQCompUtils, FinishLoadingWalksParentsFirstInCreationOrder)
{
    GLoadOrder.clear();
    TLoadingWidget Form(QStringLiteral("form"), nullptr);
    auto *A = new TLoadingWidget(QStringLiteral("a"), &Form);
    new TLoadingWidget(QStringLiteral("a1"), A);
    auto *Plain = new QWidget(&Form); // not a loading control, but its children are walked
    new TLoadingWidget(QStringLiteral("p1"), Plain);
    new TLoadingWidget(QStringLiteral("b"), &Form);
    auto *Dialog = new TLoadingWidget(QStringLiteral("dialog"), &Form);
    Dialog->setWindowFlags(Qt::Dialog); // a window of its own loads with its own form
    finishLoading(&Form);
    EXPECT_EQ(GLoadOrder, (std::vector<QString>{"form", "a", "a1", "p1", "b"}));
}

} // namespace
