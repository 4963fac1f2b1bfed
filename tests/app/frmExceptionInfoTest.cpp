/*
 * Tests the read-error dialog that opens when a scan or a filter run has queued entries in
 * IOReader. Each test calls Start, queues entries, posts a message through Messenger and lets
 * PostAndAnswer poll for the dialog and answer it while it is open. The row count seen on opening
 * is compared, with -1 meaning no dialog appeared. The tests show that closing the window keeps
 * the entries, the close button clears them, and without a display they go to standard error.
 */
#include "frmExceptionInfo.h"

#include "AppTestFixture.h"
#include "QEM.RTL.Translation.h"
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
    int FinishScan(const std::function<void()> &AAnswer) { return PostAndAnswer(msgAddingFinished, AAnswer); }
    // Posts AMsg and answers the dialog, when it opens, with AAnswer; the rows it showed (-1: it did not open).
    int PostAndAnswer(int32_t AMsg, const std::function<void()> &AAnswer)
    {
        // Rows stays -1 unless a timer tick finds the dialog visible.
        int Rows = -1;
        QTimer Poll;
        // The timer runs in whatever event loop is active, so it can reach the dialog and answer
        // it while the dialog is still open.
        QObject::connect(&Poll, &QTimer::timeout, [&] {
            if (FormExceptionInfo->isVisible()) {
                // The timer is stopped before AAnswer runs, so the dialog is answered only once
                // even if AAnswer itself processes events.
                Poll.stop();
                Rows = FormExceptionInfo->lvInfo->topLevelItemCount();
                AAnswer();
            }
        });
        Poll.start(5);
        Messenger->InformReceiversUsingPost(AMsg);
        // sendPostedEvents delivers the posted message, and processEvents then lets the poll timer
        // fire.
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
    // Two rows are expected: the entry kept from the rejected dialog plus the new one.
    EXPECT_EQ(FinishScan([] { QTest::mouseClick(FormExceptionInfo->btnOK, Qt::LeftButton); }), 2);
    EXPECT_EQ(FormExceptionInfo->lvInfo->headerItem()->text(0), QStringLiteral("Pfad"));
    EXPECT_EQ(FormExceptionInfo->lvInfo->headerItem()->text(1), QStringLiteral("Fehlermeldung"));
    // Only the close button emptied the reader, so the next finish shows nothing.
    EXPECT_EQ(IOReader->Count(), 0);
    EXPECT_EQ(FinishScan([] { FormExceptionInfo->reject(); }), -1);
}

TEST_F(ReadErrorDialogTest, WithoutADisplayTheListGoesToStandardError)
{
    Start();
    // With no display the dialog never opens, so FinishScan returns -1.
    SetNoDisplayMode(true);
    IOReader->Add(QStringLiteral("/t/zu lang"), ioePathTooLong);
    testing::internal::CaptureStderr();
    EXPECT_EQ(FinishScan([] { FormExceptionInfo->reject(); }), -1);
    const std::string Printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(Printed.find("/t/zu lang: "), std::string::npos) << Printed;
    // Printing the entries does not remove them.
    EXPECT_EQ(IOReader->Count(), 1);
    // The entry is cleared so it does not reach later tests.
    IOReader->Clear();
}

TEST_F(ReadErrorDialogTest, AFilterRunsEntriesOpenTheListOrJoinItWhileItShows)
{
    Start();
    // The pattern becomes the entry's path column, and the count 3 is written into its message.
    const TExceptionInfo Expression = TIOReader::TooComplexExpression(QStringLiteral("^(a+)+$"), 3);
    IOReader->Add(Expression);
    int Joined = -1;
    EXPECT_EQ(PostAndAnswer(msgReadErrorsAdded,
                            [&] {
                                EXPECT_EQ(FormExceptionInfo->lvInfo->topLevelItem(0)->text(0),
                                          QStringLiteral("^(a+)+$"));
                                EXPECT_EQ(FormExceptionInfo->lvInfo->topLevelItem(0)->text(1),
                                          QStringLiteral("Der reguläre Ausdruck war für 3 Einträge zu komplex; sie "
                                                         "gelten als nicht passend."));
                                // A filter run after the scan adds to the list that shows.
                                IOReader->Add(Expression);
                                // This is posted again from inside the open dialog, and
                                // sendPostedEvents delivers it there, so the list grows from 1 to
                                // 2 rows without a second dialog.
                                Messenger->InformReceiversUsingPost(msgReadErrorsAdded);
                                QCoreApplication::sendPostedEvents();
                                Joined = FormExceptionInfo->lvInfo->topLevelItemCount();
                                QTest::mouseClick(FormExceptionInfo->btnOK, Qt::LeftButton);
                            }),
              1);
    EXPECT_EQ(Joined, 2);
    EXPECT_EQ(IOReader->Count(), 0);

    // The message is built when ExceptionMsg is called, so it follows the current language.
    LanguageManager->SetLanguage(lngEn);
    EXPECT_EQ(Expression.ExceptionMsg(),
              QStringLiteral("The regular expression was too complex for 3 entries; they count as not matching."));
    LanguageManager->SetLanguage(lngDe);
}

} // namespace
