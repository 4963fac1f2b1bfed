#include "gallery/ControlGallery.h"

#include "ControlTestPrinters.h"

#include "QEM.RTL.App.Dpi.h"
#include "ZYQLabel.h"
#include "ZYQPanel.h"
#include "uVclAlignLayout.h"

#include <QFontMetrics>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The gallery is what a user sees of the controls: nothing clipped, nothing overlapping.
TEST(ControlGallery, EveryCaptionFitsAndNothingOverlaps)
{
    SetPixelsPerInchOverride(96);
    TControlGallery Gallery = CreateControlGallery();
    std::unique_ptr<QWidget> Form(Gallery.Form);
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));

    for (TCustomZYQLabel *Label : Form->findChildren<TCustomZYQLabel *>()) {
        const QFontMetrics Metrics(Label->font());
        EXPECT_GE(Label->height(), Metrics.height()) << Label->Caption().toStdString();
        if (Label == Gallery.TrimmedLabel || Label->WordWrap())
            continue;
        EXPECT_LE(Metrics.horizontalAdvance(Label->Caption()) + 2 * Label->HorzTextPadding(), Label->width())
            << Label->Caption().toStdString();
        EXPECT_TRUE(Label->toolTip().isEmpty()) << Label->Caption().toStdString();
    }
    EXPECT_EQ(Gallery.TrimmedLabel->toolTip(), Gallery.TrimmedLabel->Caption());

    for (QWidget *Parent : Form->findChildren<QWidget *>()) {
        const QList<QWidget *> Children = Parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (QWidget *A : Children) {
            EXPECT_TRUE(Parent->rect().contains(A->geometry())) << A->objectName().toStdString();
            for (QWidget *B : Children)
                if (A != B && A->isVisible() && B->isVisible()) {
                    EXPECT_FALSE(A->geometry().intersects(B->geometry()))
                        << A->objectName().toStdString() << " / " << B->objectName().toStdString();
                }
        }
    }

    QTest::mouseMove(Gallery.HoverLink, Gallery.HoverLink->rect().center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Gallery.HoverLink->font().underline(); }, 2000));
    SetPixelsPerInchOverride(0);
}

} // namespace
