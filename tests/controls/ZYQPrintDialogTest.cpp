#include "ZYQPrintDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Answers the next modal dialog: sets the duplex box and accepts or cancels.
void AnswerDialog(bool ADuplex, bool AAccept)
{
    QTimer::singleShot(0, [=] {
        auto *Dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(Dialog, nullptr);
        auto *Box = Dialog->findChild<QCheckBox *>(QStringLiteral("chkDuplex"));
        ASSERT_NE(Box, nullptr);
        EXPECT_EQ(Box->text(), QStringLiteral("Duplex"));
        Box->setChecked(ADuplex);
        if (AAccept)
            Dialog->accept();
        else
            Dialog->reject();
    });
}

TEST(ZYQPrintDialog, DuplexTakesTheBoxStateWhateverTheAnswer)
{
    TZYQPrintDialog Dialog;
    EXPECT_FALSE(Dialog.Duplex());
    struct TCase {
        bool Duplex, Accept;
    } Cases[] = {{true, false}, {false, true}, {true, true}, {false, false}};
    for (const TCase &C : Cases) {
        AnswerDialog(C.Duplex, C.Accept);
        EXPECT_EQ(Dialog.Execute(1, 3), C.Accept);
        EXPECT_EQ(Dialog.Duplex(), C.Duplex);
    }
}

} // namespace
