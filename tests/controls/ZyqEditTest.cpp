#include "ZyqEdit.h"

#include "ControlTestPrinters.h"
#include "ZyqBalloonHint.h"
#include "ZyqInnerControl.h"

#include <QSignalSpy>
#include <QTest>
#include <QValidator>

#include <gtest/gtest.h>

namespace {

QRgb Rgb(TColor AColor) { return ColorToQColor(AColor).rgb(); }

const QString CFileNameDescription =
    QStringLiteral(" Ein Dateiname darf keines der folgenden Zeichen enthalten: \n \\ / : * ? \" < > |\n");

// A shown, active window with two edits side by side (the second one takes the focus away).
class EditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Room above the edits for the balloon.
        Form.setGeometry(100, 200, 400, 200);
        Edit = new TZYQEdit(&Form);
        Edit->setObjectName(QStringLiteral("edtFirst"));
        Edit->move(20, 20);
        Other = new TZYQEdit(&Form);
        Other->move(20, 80);
        Form.show();
        Form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
        // The pointer rests outside both edits.
        QTest::mouseMove(&Form, QPoint(350, 180));
        QCoreApplication::processEvents();
    }

    // The colour of the top border line, away from the rounded corners.
    QRgb TopBorderPixel(TBorderedEdit *AEdit) { return AEdit->grab().toImage().pixel(AEdit->width() / 2, 0); }

    QWidget Form;
    TZYQEdit *Edit = nullptr;
    TZYQEdit *Other = nullptr;
};

TEST(Edit, ConstructionAndInnerParts)
{
    QWidget Form;
    auto &Edit = *new TZYQEdit(&Form);
    EXPECT_EQ(Edit.size(), QSize(121, 24));
    EXPECT_TRUE(Edit.Border().Enabled());
    EXPECT_TRUE(Edit.Border().Rounded());
    EXPECT_EQ(Edit.Border().Color(), 14603725);
    EXPECT_EQ(Edit.BorderColor(), 14603725);
    EXPECT_EQ(Edit.ActiveBorderColor(), 15451550);
    EXPECT_EQ(Edit.BgColor(), 0xFFFFFF);
    EXPECT_EQ(Edit.contentsMargins(), QMargins(2, 2, 2, 2));
    EXPECT_EQ(Edit.focusProxy(), Edit.Edit());
    EXPECT_EQ(Edit.Edit()->focusPolicy(), Qt::StrongFocus);
    EXPECT_FALSE(Edit.Edit()->hasFrame());
    EXPECT_EQ(Edit.Edit()->text(), QString());

    // The inner parts are marked, so the hint component reports the outer edit.
    EXPECT_NE(dynamic_cast<IInnerControl *>(static_cast<QWidget *>(Edit.Edit())), nullptr);
    EXPECT_NE(dynamic_cast<IInnerControl *>(static_cast<QWidget *>(Edit.PaneledEdit())), nullptr);
    EXPECT_EQ(dynamic_cast<IInnerControl *>(static_cast<QWidget *>(&Edit)), nullptr);

    // The paneled edit fills the border; the edit inside it spans its width, centred vertically.
    Form.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(Edit.PaneledEdit()->geometry(), QRect(2, 2, 117, 20));
    const QRect Inner = Edit.Edit()->geometry();
    EXPECT_EQ(Inner.left(), 0);
    EXPECT_EQ(Inner.width(), 117);
    EXPECT_EQ(Inner.top(), (20 - Inner.height() + 1) / 2);
    EXPECT_GE(Inner.height(), QFontMetrics(Edit.Edit()->font()).height());
    EXPECT_LE(Inner.bottom(), 19);
}

TEST(Edit, PassThroughProperties)
{
    TZYQEdit Edit;
    Edit.SetTextHint(QStringLiteral("Spaltenname"));
    EXPECT_EQ(Edit.Edit()->placeholderText(), QStringLiteral("Spaltenname"));
    EXPECT_EQ(Edit.property("TextHint").toString(), QStringLiteral("Spaltenname"));
    Edit.setProperty("Hint", QStringLiteral("Die Beschriftung ändern."));
    EXPECT_EQ(Edit.Hint(), QStringLiteral("Die Beschriftung ändern."));

    Edit.SetPasswordChar(QLatin1Char('*'));
    EXPECT_EQ(Edit.Edit()->echoMode(), QLineEdit::Password);
    Edit.SetPasswordChar(QChar());
    EXPECT_EQ(Edit.Edit()->echoMode(), QLineEdit::Normal);

    Edit.SetOnlyNumbers(true);
    ASSERT_TRUE(Edit.OnlyNumbers());
    QString Typed = QStringLiteral("12a");
    int Position = 3;
    EXPECT_EQ(Edit.Edit()->validator()->validate(Typed, Position), QValidator::Invalid);
    Typed = QStringLiteral("123");
    EXPECT_EQ(Edit.Edit()->validator()->validate(Typed, Position), QValidator::Acceptable);
    Edit.SetOnlyNumbers(false);
    EXPECT_FALSE(Edit.OnlyNumbers());

    Edit.SetTabStop(false);
    EXPECT_EQ(Edit.Edit()->focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(Edit.focusPolicy(), Qt::NoFocus);

    Edit.SetColor(15000804);
    EXPECT_EQ(Edit.BgColor(), 15000804);
    EXPECT_EQ(Edit.PaneledEdit()->BgColor(), 15000804);
    EXPECT_EQ(Edit.Edit()->palette().color(QPalette::Base), ColorToQColor(15000804));
}

TEST(Edit, ChangedFollowsEveryTextChangeButNotAnEqualText)
{
    TZYQEdit Edit;
    QSignalSpy Changed(&Edit, &TBorderedEdit::changed);
    Edit.SetText(QStringLiteral("Bericht"));
    EXPECT_EQ(Changed.count(), 1);
    Edit.Edit()->setCursorPosition(3);
    Edit.SetText(QStringLiteral("Bericht"));
    EXPECT_EQ(Changed.count(), 1);
    // The equal text is not written, so the caret stays where it was.
    EXPECT_EQ(Edit.Edit()->cursorPosition(), 3);
    Edit.Clear();
    EXPECT_EQ(Changed.count(), 2);
}

TEST_F(EditTest, FileNameFilterRemovesTheCharacterAndExplainsIt)
{
    Edit->SetOnlyFileNames(true);
    Edit->SetText(QStringLiteral("ab"));
    Edit->Edit()->setFocus();
    Edit->Edit()->setCursorPosition(1);
    QSignalSpy Changed(Edit, &TBorderedEdit::changed);
    QTest::keyClick(Edit->Edit(), ':');

    EXPECT_EQ(Edit->Text(), QStringLiteral("ab"));
    EXPECT_EQ(Edit->Edit()->cursorPosition(), 1);
    // Once for "a:b", once for the text the filter kept.
    EXPECT_EQ(Changed.count(), 2);
    EXPECT_EQ(Edit->Edit()->BalloonTitle(), QStringLiteral(" Unzulässiges Zeichen"));
    EXPECT_EQ(Edit->Edit()->BalloonDescription(), CFileNameDescription);

    TBalloonHint *Balloon = Edit->Edit()->BalloonHint();
    ASSERT_NE(Balloon, nullptr);
    EXPECT_EQ(Balloon->Delay(), 100);
    EXPECT_EQ(Balloon->HideAfter(), 4000);
    EXPECT_EQ(Balloon->Anchor(), Edit->Edit()->mapToGlobal(QPoint(Edit->Edit()->width() / 2, 0)));
    EXPECT_TRUE(Balloon->Pending());
    EXPECT_FALSE(Balloon->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Balloon->isVisible(); }, 3000));
    // Above the edit, its tip at the anchor.
    EXPECT_EQ(Balloon->geometry().bottom() + 1, Balloon->Anchor().y());
    EXPECT_TRUE(Balloon->geometry().contains(Balloon->Anchor() - QPoint(0, 1)));
    // Hiding the edit takes the balloon with it.
    Form.hide();
    EXPECT_FALSE(Balloon->isVisible());
}

TEST(Edit, InputFiltersKeepWhatTheyAllow)
{
    struct TCase {
        bool FileNames;
        bool Letters;
        QString Given;
        QString Kept;
        QString Description; // empty: no balloon
    };
    const QString Letters = QStringLiteral(" Sie können hier nur Buchstaben von A-Z eingeben.");
    const TCase Cases[] = {
        {true, false, QStringLiteral("Bericht 2024.pdf"), QStringLiteral("Bericht 2024.pdf"), QString()},
        {true, false, QStringLiteral("a\tb"), QStringLiteral("ab"), CFileNameDescription},
        {true, false, QStringLiteral("<a>|b?\"c*/d\\e"), QStringLiteral("abcde"), CFileNameDescription},
        {true, false, QStringLiteral("x\x01y\ny"), QStringLiteral("xyy"), CFileNameDescription},
        {false, true, QStringLiteral("ab1"), QStringLiteral("ab"), Letters},
        {false, true, QStringLiteral("AbZz"), QStringLiteral("AbZz"), QString()},
        {false, true, QStringLiteral("Straße"), QStringLiteral("Strae"), Letters},
        {false, true, QStringLiteral("Ärger"), QStringLiteral("rger"), Letters},
        // A file name may hold digits; the letters rule then removes them.
        {true, true, QStringLiteral("a:1"), QStringLiteral("a"), CFileNameDescription},
    };
    for (const TCase &Case : Cases) {
        TZYQEdit Edit;
        Edit.SetOnlyFileNames(Case.FileNames);
        Edit.SetOnlyLetters(Case.Letters);
        Edit.SetText(Case.Given);
        EXPECT_EQ(Edit.Text(), Case.Kept) << Case.Given.toStdString();
        EXPECT_EQ(Edit.Edit()->BalloonDescription(), Case.Description) << Case.Given.toStdString();
    }
}

TEST_F(EditTest, BorderTurnsBlueWhileFocusedOrHovered)
{
    // The first edit took the focus when the window opened.
    Other->setFocus();
    Edit->SetBorderColor(14603725);
    EXPECT_EQ(TopBorderPixel(Edit), Rgb(14603725));

    Edit->setFocus();
    ASSERT_TRUE(Edit->Edit()->hasFocus());
    EXPECT_EQ(TopBorderPixel(Edit), Rgb(15451550));
    Other->setFocus();
    ASSERT_TRUE(Other->Edit()->hasFocus());
    EXPECT_EQ(TopBorderPixel(Edit), Rgb(14603725));
    EXPECT_EQ(TopBorderPixel(Other), Rgb(15451550));

    // The pointer over the edit, then away from it again while it has no focus.
    QTest::mouseMove(Edit->Edit(), Edit->Edit()->rect().center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Edit->Border().Color() == 15451550; }, 2000));
    QTest::mouseMove(&Form, QPoint(350, 180));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Edit->Border().Color() == 14603725; }, 2000));
    // Leaving the focused edit keeps it blue.
    EXPECT_EQ(Other->Border().Color(), 15451550);

    // A border colour written later is the one it returns to.
    Edit->SetBorderColor(255);
    EXPECT_EQ(TopBorderPixel(Edit), Rgb(255));
    Edit->setFocus();
    Other->setFocus();
    EXPECT_EQ(Edit->Border().Color(), 255);
}

TEST_F(EditTest, TabEntryKeepsTheCaretAndSelectsNothing)
{
    Edit->SetText(QStringLiteral("Bericht"));
    Edit->Edit()->setCursorPosition(2);
    Other->setFocus();
    ASSERT_TRUE(Other->Edit()->hasFocus());
    // Back with Shift+Tab: Qt's own edit would select all.
    QTest::keyClick(Other->Edit(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(Edit->Edit()->hasFocus());
    EXPECT_FALSE(Edit->Edit()->hasSelectedText());
    EXPECT_EQ(Edit->Edit()->cursorPosition(), 2);
}

TEST_F(EditTest, KeyUpAndClickOnTheBorder)
{
    QList<int> Keys;
    QObject::connect(Edit, &TBorderedEdit::keyUp, [&](int AKey, Qt::KeyboardModifiers) { Keys.append(AKey); });
    Edit->SetText(QStringLiteral("Bericht"));
    Edit->Edit()->setCursorPosition(0);
    // A click on the border focuses the edit with the caret at the end.
    QTest::mouseClick(Edit, Qt::LeftButton, {}, QPoint(1, Edit->height() / 2));
    ASSERT_TRUE(Edit->Edit()->hasFocus());
    EXPECT_EQ(Edit->Edit()->cursorPosition(), 7);
    QTest::keyClick(Edit->Edit(), Qt::Key_Home);
    QTest::keyClick(Edit->Edit(), Qt::Key_X);
    EXPECT_EQ(Keys, (QList<int>{Qt::Key_Home, Qt::Key_X}));
    EXPECT_EQ(Edit->Text(), QStringLiteral("xBericht"));
}

} // namespace
