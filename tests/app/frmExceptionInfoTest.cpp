#include "frmExceptionInfo.h"

#include "AppTestFixture.h"
#include "ZYQCmdButton.h"
#include "ZYQLabel.h"
#include "uIOInfo.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

class ReadErrorDialogTest : public AppTest {
protected:
    // Posts the scan-finished message and answers the dialog, when it opens, with AAnswer.
    int FinishScan(const std::function<void()> &AAnswer)
    {
        int Rows = -1;
        QTimer Poll;
        QObject::connect(&Poll, &QTimer::timeout, [&] {
            if (FormExceptionInfo->isVisible()) {
                Poll.stop();
                Rows = FormExceptionInfo->lvInfo->topLevelItemCount();
                AAnswer();
            }
        });
        Poll.start(5);
        Messenger->InformReceiversUsingPost(msgAddingFinished);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return Rows;
    }
};

TEST_F(ReadErrorDialogTest, OnlyTheCloseButtonEmptiesTheList)
{
    Start();
    ASSERT_NE(FormExceptionInfo, nullptr);
    EXPECT_EQ(FormExceptionInfo->windowTitle(), QStringLiteral("Info"));
    EXPECT_EQ(FormExceptionInfo->btnOK->Caption(), QStringLiteral("Schließen"));
    EXPECT_EQ(FormExceptionInfo->lblDialogStatus->Caption(), QStringLiteral("Fehler beim Einlesen "));
    EXPECT_TRUE(FormExceptionInfo->ZYQLabel1->WordWrap());
    EXPECT_FALSE(FormExceptionInfo->imgDialog->pixmap().isNull());

    // No read error: no dialog.
    EXPECT_EQ(FinishScan([] { FormExceptionInfo->reject(); }), -1);

    IOReader->Add(QStringLiteral("/t/zu lang"), ioePathTooLong);
    // The close box keeps the entries, so they come again with the next ones.
    EXPECT_EQ(FinishScan([] { FormExceptionInfo->reject(); }), 1);
    EXPECT_EQ(IOReader->Count(), 1);
    IOReader->Add(QStringLiteral("/t/zu lang"), ioePathTooLong);
    EXPECT_EQ(FinishScan([] { QTest::mouseClick(FormExceptionInfo->btnOK, Qt::LeftButton); }), 2);
    EXPECT_EQ(FormExceptionInfo->lvInfo->headerItem()->text(0), QStringLiteral("Pfad"));
    EXPECT_EQ(FormExceptionInfo->lvInfo->headerItem()->text(1), QStringLiteral("Fehlermeldung"));
    EXPECT_EQ(IOReader->Count(), 0);
    EXPECT_EQ(FinishScan([] { FormExceptionInfo->reject(); }), -1);
}

TEST_F(ReadErrorDialogTest, WithoutADisplayTheListGoesToStandardError)
{
    Start();
    SetNoDisplayMode(true);
    IOReader->Add(QStringLiteral("/t/zu lang"), ioePathTooLong);
    testing::internal::CaptureStderr();
    EXPECT_EQ(FinishScan([] { FormExceptionInfo->reject(); }), -1);
    const std::string Printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(Printed.find("/t/zu lang: "), std::string::npos) << Printed;
    EXPECT_EQ(IOReader->Count(), 1);
    IOReader->Clear();
}

} // namespace
