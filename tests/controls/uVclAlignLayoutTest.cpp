/*
 * Tests the align layout that places a parent's children by the Align, Anchors, Margins and
 * Constraints set on plain widgets through free functions. A table of cases runs on a 200 × 100
 * panel and compares each child's geometry after one synchronous activate. Further tests resize
 * shown windows to check anchors, wait for the realign after size, order and visibility changes,
 * and lay out a small form from design values at 96 ppi.
 */
#include "uVclAlignLayout.h"

#include "ControlTestPrinters.h"

#include "QEM.RTL.App.Dpi.h"
#include "ZYQLabel.h"
#include "ZYQPanel.h"
#include "uDesignSize.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// One child of a case: its Align, the size it is created with, the geometry expected after layout,
// and optional margins, constraints and hidden state.
struct TChild {
    TAlign Align;
    QSize Own;
    QRect Expected;
    QMargins Margins = {}; // with AlignWithMargins when not null
    // The first value acts as a minimum width, the third as a maximum width and the fourth as a
    // maximum height, as the constraint cases show: {25, 0, 0, 0} widens a 10 wide left child to
    // 25.
    TSizeConstraints Constraints = {};
    bool Hidden = false;
};

struct TAlignCase {
    const char *Name;
    QMargins Padding; // the parent panel's padding (its BorderWidth is 2 when Framed)
    bool Framed;
    std::vector<TChild> Children;
};

// Parent 200 × 100; children created in the listed order.
const TAlignCase CAlignCases[] = {
    {"each kind once",
     {},
     false,
     {{alRight, {40, 5}, {160, 20, 40, 70}},
      {alTop, {5, 20}, {0, 0, 200, 20}},
      {alClient, {5, 5}, {30, 20, 130, 70}},
      {alBottom, {5, 10}, {0, 90, 200, 10}},
      {alLeft, {30, 5}, {0, 20, 30, 70}}}},
    {"several of a kind in creation order",
     {},
     false,
     {{alTop, {5, 10}, {0, 0, 200, 10}},
      {alBottom, {5, 10}, {0, 90, 200, 10}},
      {alTop, {5, 20}, {0, 10, 200, 20}},
      {alBottom, {5, 5}, {0, 85, 200, 5}},
      {alRight, {10, 5}, {190, 30, 10, 55}},
      {alRight, {20, 5}, {170, 30, 20, 55}}}},
    {"padding and border width",
     {1, 3, 5, 7},
     true,
     {{alTop, {5, 10}, {3, 5, 190, 10}}, {alClient, {5, 5}, {3, 15, 190, 76}}}},
    {"margins",
     {},
     false,
     {{alTop, {5, 20}, {4, 5, 190, 20}, {4, 5, 6, 7}}, {alClient, {5, 5}, {3, 35, 194, 62}, {3, 3, 3, 3}}}},
    {"constraints leave the rest of the slot free",
     {},
     false,
     {{alTop, {5, 20}, {0, 0, 50, 20}, {}, {0, 0, 50, 0}},
      {alBottom, {5, 30}, {0, 90, 200, 10}, {}, {0, 0, 0, 10}}, // the limit applies at once, as it does to the own size
      {alLeft, {10, 5}, {0, 20, 25, 70}, {}, {25, 0, 0, 0}},
      {alClient, {5, 5}, {25, 20, 175, 30}, {}, {0, 0, 0, 30}}}},
    {"hidden controls take no room and stay where they are",
     {},
     false,
     {{alTop, {5, 20}, {7, 7, 5, 20}, {}, {}, true}, {alTop, {5, 10}, {0, 0, 200, 10}}}},
    {"no room left: the own size",
     {},
     false,
     {{alTop, {5, 80}, {0, 0, 200, 80}}, {alBottom, {5, 40}, {0, 60, 200, 40}}, {alClient, {5, 15}, {0, 80, 200, 15}}}},
};

// From the first case: tops and bottoms take their height at the edges, lefts and rights share the
// band between them, and the client gets what is left (30, 20, 130 × 70), whatever the creation
// order.
TEST(VclAlignLayout, AlignsLikeTheFormsExpect)
{
    // Padding case: left 1 + border 2 = 3, top 3 + 2 = 5, width 200 − 3 − (5 + 2) = 190, client
    // height 100 − 15 − (7 + 2) = 76. Margins case: the top child uses 5 + 20 + 7 = 32, so the
    // client with margins 3 starts at 35 and is 100 − 35 − 3 = 62 high.
    for (const TAlignCase &C : CAlignCases) {
        TZYQPanel Parent;
        Parent.resize(200, 100);
        if (C.Framed)
            Parent.SetBorderWidth(2);
        Parent.SetPadding(C.Padding);
        std::vector<QWidget *> Controls;
        // No-room case: top 80 and bottom 40 overlap from 60, so the client's height would be
        // below zero; it keeps its own 15 while still taking the full width.
        for (const TChild &Child : C.Children) {
            auto *Control = new QWidget(&Parent);
            // Every child starts at (7, 7) with its own size; a hidden child is expected to stay
            // exactly there.
            Control->setGeometry(QRect(QPoint(7, 7), Child.Own));
            SetAlign(Control, Child.Align);
            if (!Child.Margins.isNull()) {
                SetAlignWithMargins(Control, true);
                SetMargins(Control, Child.Margins);
            }
            // Constrained children keep the slot's left and top: a top child limited to 50 wide
            // sits at (0, 0) and the rest of its row stays empty.
            SetConstraints(Control, Child.Constraints);
            if (Child.Hidden)
                Control->hide();
            Controls.push_back(Control);
        }
        // activate lays out at once, so the geometries are checked without showing the panel or
        // waiting.
        Parent.AlignLayout()->activate();
        for (size_t I = 0; I < Controls.size(); ++I)
            EXPECT_EQ(Controls[I]->geometry(), C.Children[I].Expected) << C.Name << ", control " << I;
    }
}

// 230 ppi gives 3 × 230 / 115 = 6 pixels per side.
TEST(VclAlignLayout, DefaultMarginsAreThreeDesignPixels)
{
    SetPixelsPerInchOverride(230);
    QWidget Control;
    EXPECT_EQ(GetMargins(&Control), QMargins(6, 6, 6, 6));
    SetPixelsPerInchOverride(0);
    EXPECT_EQ(GetAnchors(&Control), (TAnchors{akLeft, akTop}));
    // Setting an align changes the anchors: alRight anchors right, top and bottom instead of the
    // default left and top.
    SetAlign(&Control, alRight);
    EXPECT_EQ(GetAnchors(&Control), (TAnchors{akRight, akTop, akBottom}));
}

TEST(VclAlignLayout, AnchorsKeepTheirDistances)
{
    QWidget Parent;
    Parent.resize(200, 100);
    new TVclAlignLayout(&Parent);
    auto Make = [&Parent](QRect AGeometry, TAnchors AAnchors) {
        auto *Control = new QWidget(&Parent);
        Control->setGeometry(AGeometry);
        SetAnchors(Control, AAnchors);
        return Control;
    };
    QWidget *Right = Make({150, 10, 40, 20}, {akRight, akTop});
    QWidget *Stretch = Make({10, 50, 100, 20}, {akLeft, akRight, akTop});
    QWidget *Centred = Make({90, 70, 20, 10}, {akTop});
    QWidget *Tall = Make({0, 30, 10, 40}, {akLeft, akTop, akBottom});
    QWidget *Still = Make({5, 5, 10, 10}, {akLeft, akTop});
    Parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Parent));

    // From 200 × 100 to 300 × 150: Right keeps its 10 to the right edge (x 250), Stretch grows
    // with the width, Tall keeps 30 to the bottom (150 − 30 − 30 = 90).
    Parent.resize(300, 150);
    EXPECT_EQ(Right->geometry(), QRect(250, 10, 40, 20));
    EXPECT_EQ(Stretch->geometry(), QRect(10, 50, 200, 20));
    EXPECT_EQ(Centred->geometry(), QRect(140, 70, 20, 10)); // centre 100 of 200 → 150 of 300
    EXPECT_EQ(Tall->geometry(), QRect(0, 30, 10, 90));
    EXPECT_EQ(Still->geometry(), QRect(5, 5, 10, 10));

    // A control moved by hand keeps the distances it has then.
    Right->move(100, 10);
    Parent.resize(200, 150);
    // At 300 wide the moved control was 300 − 140 = 160 from the right edge, so at 200 it lands at
    // 200 − 160 − 40 = 0.
    EXPECT_EQ(Right->geometry(), QRect(0, 10, 40, 20));
    Parent.resize(200, 100);
    // Stretch was 90 from the right at 300 and is 100 wide again at 200; Tall keeps 30 to the
    // bottom, so 40 high at 100.
    EXPECT_EQ(Stretch->geometry(), QRect(10, 50, 100, 20));
    EXPECT_EQ(Tall->geometry(), QRect(0, 30, 10, 40));
}

// Realignment after a size, order or visibility change is awaited with qWaitFor for up to two
// seconds before the other controls are checked.
TEST(VclAlignLayout, OwnSizeAndOrderChangesRealign)
{
    QWidget Parent;
    Parent.resize(200, 100);
    auto *Layout = new TVclAlignLayout(&Parent);
    auto *First = new QWidget(&Parent);
    First->resize(10, 20);
    SetAlign(First, alTop);
    auto *Second = new QWidget(&Parent);
    Second->resize(10, 10);
    SetAlign(Second, alTop);
    auto *Client = new QWidget(&Parent);
    SetAlign(Client, alClient);
    Parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Parent));
    // Two tops of 20 and 10 leave the client from 30 to 100.
    EXPECT_EQ(Client->geometry(), QRect(0, 30, 200, 70));

    First->resize(200, 35);
    // First grows to 35, so Second moves to 35 and the client starts at 45 with 100 − 45 = 55
    // left.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Client->geometry() == QRect(0, 45, 200, 55); }, 2000));
    EXPECT_EQ(Second->geometry(), QRect(0, 35, 200, 10));

    EXPECT_EQ(Layout->ControlIndex(Second), 1);
    // Moving Second to index 0 makes it the first top: Second at 0, First below it at 10.
    Layout->SetControlIndex(Second, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Second->y() == 0; }, 2000));
    EXPECT_EQ(First->geometry(), QRect(0, 10, 200, 35));

    Second->hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return First->y() == 0; }, 2000));
    delete First;
    EXPECT_TRUE(QTest::qWaitFor([&] { return Client->y() == 0; }, 2000));
    // The hidden Second still counts as an item, the deleted First does not: Second and Client
    // make 2.
    EXPECT_EQ(Layout->count(), 2);
}

// A small form as the form builders make them: only design values and aligns, no geometry code.
TEST(VclAlignLayout, FormResizesByItsAligns)
{
    // At 96 ppi design values shrink by 96 / 115, so 115 design pixels give 96.
    SetPixelsPerInchOverride(96);
    QWidget Form;
    Form.resize(400, 250);
    new TVclAlignLayout(&Form);
    auto *Header = new TZYQPanel(&Form);
    Header->resize(DesignSize(100, 48)); // height 40
    SetAlign(Header, alTop);
    auto *Caption = new TZYQLabel(Header);
    Caption->SetCaption(QStringLiteral("Ausgabe"));
    SetAlign(Caption, alLeft);
    auto *Status = new TZYQPanel(&Form);
    Status->resize(DesignSize(100, 30)); // height 25
    SetAlign(Status, alBottom);
    auto *Side = new TZYQPanel(&Form);
    Side->resize(DesignSize(180, 10)); // width 150
    SetAlign(Side, alLeft);
    // Padding 10 gives 8, so the title spans 150 − 8 − 8 = 134.
    Side->SetPadding(DesignMargins(10, 10, 10, 10)); // 8
    auto *Title = new TZYQLabel(Side);
    Title->resize(10, DesignValue(24)); // height 20
    SetAlign(Title, alTop);
    auto *Client = new TZYQPanel(&Form);
    SetAlign(Client, alClient);
    auto *Value = new TZYQLabel(Client);
    Value->setGeometry(DesignRect(240, 10, 60, 20)); // 200, 8, 50, 17: at the client panel's right edge
    Value->SetAutoSize(false);
    // The client panel is 400 − 150 = 250 wide, so the label's right edge at 250 is 0 from the
    // panel's right edge and follows it.
    SetAnchors(Value, {akTop, akRight});
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));

    // Each size checks the fixed parts (header 40, status 25, side 150) against the rest; at 600
    // the client is 450 wide and the label lands at 450 − 50 = 400, which is AWidth − 200.
    const auto Check = [&](int AWidth, int AHeight) {
        Form.resize(AWidth, AHeight);
        EXPECT_EQ(Header->geometry(), QRect(0, 0, AWidth, 40));
        EXPECT_EQ(Status->geometry(), QRect(0, AHeight - 25, AWidth, 25));
        EXPECT_EQ(Side->geometry(), QRect(0, 40, 150, AHeight - 65));
        EXPECT_EQ(Client->geometry(), QRect(150, 40, AWidth - 150, AHeight - 65));
        // The caption keeps the width of its text and takes the header's full height.
        EXPECT_EQ(Caption->geometry(), QRect(0, 0, Caption->GetCaptionWidth(), 40));
        EXPECT_EQ(Title->geometry(), QRect(8, 8, 134, 20));
        // The value label keeps its distance to the client panel's right edge.
        EXPECT_EQ(Value->geometry(), QRect(AWidth - 200, 8, 50, 17));
    };
    Check(400, 250);
    Check(600, 400);
    // Going back to the first size shows the layout shrinks as well as grows.
    Check(400, 250);
    SetPixelsPerInchOverride(0);
}

} // namespace
