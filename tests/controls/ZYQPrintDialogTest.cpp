#include "ZYQPrintDialog.h"

#include "TestSupport.h"

#include <QCheckBox>
#include <QDialog>

#include <gtest/gtest.h>

namespace {

TEST(ZYQPrintDialog, DuplexTakesTheBoxStateWhateverTheAnswer)
{
    TZYQPrintDialog Dialog;
    EXPECT_FALSE(Dialog.Duplex());
    struct TCase {
        bool Duplex, Accept;
    } Cases[] = {{true, false}, {false, true}, {true, true}, {false, false}};
    for (const TCase &C : Cases) {
        // Sets the duplex box of the dialog and accepts or cancels it.
        TModalAnswer<QDialog> Answer([&](QDialog *Shown) {
            auto *Box = Shown->findChild<QCheckBox *>(QStringLiteral("chkDuplex"));
            if (!Box) {
                ADD_FAILURE() << "the dialog has no duplex box";
                Shown->reject();
                return;
            }
            EXPECT_EQ(Box->text(), QStringLiteral("Duplex"));
            Box->setChecked(C.Duplex);
            if (C.Accept)
                Shown->accept();
            else
                Shown->reject();
        });
        EXPECT_EQ(Dialog.Execute(1, 3), C.Accept);
        EXPECT_TRUE(Answer.Answered());
        EXPECT_EQ(Dialog.Duplex(), C.Duplex);
    }
}

} // namespace
