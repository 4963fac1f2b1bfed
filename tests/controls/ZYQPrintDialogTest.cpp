#include "ZYQPrintDialog.h"

#include "TestSupport.h"

#include <QCheckBox>
#include <QPrintDialog>
#include <QPrinter>

#include <gtest/gtest.h>

namespace {

TEST(ZYQPrintDialog, AddsNoDuplexChoiceOfItsOwnAndAnswersAsTheUserDid)
{
    TZYQPrintDialog Dialog;
    // One-sided until the dialog's own two-sided choice says otherwise.
    EXPECT_FALSE(Dialog.Duplex());
    for (bool Accept : {false, true}) {
        bool ExtraBox = true;
        TModalAnswer<QPrintDialog> Answer([&](QPrintDialog *AShown) {
            // No page of our own beside Qt's options, and no check box of our own on them.
            ExtraBox = AShown->findChild<QCheckBox *>(QStringLiteral("chkDuplex")) != nullptr ||
                       AShown->findChild<QWidget *>(QStringLiteral("ExtendedPanel")) != nullptr;
            if (Accept)
                AShown->accept();
            else
                AShown->reject();
        });
        EXPECT_EQ(Dialog.Execute(1, 3), Accept);
        EXPECT_TRUE(Answer.Answered());
        EXPECT_FALSE(ExtraBox);
        EXPECT_EQ(Dialog.Duplex(), Dialog.Printer()->duplex() != QPrinter::DuplexNone);
    }
}

} // namespace
