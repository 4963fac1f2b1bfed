#include "frmAbout.h"

#include "AppTestFixture.h"
#include "QEM.RTL.System.h"
#include "QEM.RTL.Translation.h"
#include "ZYQLabel.h"
#include "uPageServices.h"
#include "uUser.h"

#include <QDate>
#include <QTest>
#include <QTimer>

#include <cstdlib>

namespace {

// Keeps each requested URL as text and reports success, so the dialog sees a normal open while
// nothing outside the test is started.
struct TUrlRecorder : IShellOpener {
    QStringList Opened;
    bool OpenUrl(const QUrl &AUrl) override
    {
        Opened << AUrl.toString();
        return true;
    }
};

class AboutDialogTest : public AppTest {
protected:
    void SetUp() override
    {
        setenv("QUILLON_SITE_DE", "http://127.0.0.1:8001", 1);
        setenv("QUILLON_SITE_EN", "http://127.0.0.1:8002/", 1);
        // Start runs first; the assertion stops the test at once if it did not leave a FormAbout
        // to work with.
        Start();
        ASSERT_NE(FormAbout, nullptr);
        // The recorder is a fixture member, so it is registered per test and unregistered in
        // TearDown before the member is destroyed; no pointer to it outlives the fixture.
        SetShellOpener(&Opener);
    }
    void TearDown() override
    {
        SetShellOpener(nullptr);
        unsetenv("QUILLON_SITE_DE");
        unsetenv("QUILLON_SITE_EN");
        AppTest::TearDown();
    }
    TUrlRecorder Opener;
};

TEST_F(AboutDialogTest, ShowAboutShowsTheVersionAndTheCurrentYear)
{
    QString Version, CopyRight;
    // ShowAbout waits until the dialog is closed: read it while it is up, then close it with OK.
    QTimer::singleShot(0, [&] {
        Version = FormAbout->lblVersion->Caption();
        CopyRight = FormAbout->lblCopyRight->Caption();
        // Clicking OK ends the wait, so ShowAbout returns and the checks below run on a closed
        // dialog.
        QTest::mouseClick(FormAbout->findChild<QWidget *>(QStringLiteral("btnOk")), Qt::LeftButton);
    });
    ShowAbout();
    EXPECT_FALSE(FormAbout->isVisible());
    EXPECT_EQ(Version, QStringLiteral("Programmversion: 2.2.0"));
    // The year comes from the clock, so the check stays valid in any year; the caption is printed
    // on failure.
    EXPECT_TRUE(CopyRight.contains(QString::number(QDate::currentDate().year()))) << CopyRight.toStdString();
    EXPECT_EQ(FormAbout->lblDialogStatus->Caption(), QStringLiteral("Über Quillon"));
    EXPECT_EQ(FormAbout->windowTitle(), QStringLiteral("Über"));
}

TEST_F(AboutDialogTest, EachLinkOpensThePageOfTheChosenLanguage)
{
    const struct {
        TLanguageType Language;
        const char *Home, *Support, *Products;
    } Cases[] = {
        {lngDe, "http://127.0.0.1:8001/", "http://127.0.0.1:8001/support.aspx",
         "http://127.0.0.1:8001/produkte/uebersicht.aspx"},
        {lngEn, "http://127.0.0.1:8002/", "http://127.0.0.1:8002/support.aspx",
         "http://127.0.0.1:8002/products/overview.aspx"},
    };
    FormAbout->show();
    for (const auto &C : Cases) {
        // Switching the language between passes makes each link build its URL from the other site
        // variable.
        Options->SetLanguageType(C.Language);
        Opener.Opened.clear();
        // A click at x 5, halfway down, lands inside each label near its left edge.
        for (TZYQLabel *Link : {FormAbout->lblHomepage, FormAbout->lblSupportPage, FormAbout->lblProducts})
            QTest::mouseClick(Link, Qt::LeftButton, {}, QPoint(5, Link->height() / 2));
        EXPECT_EQ(Opener.Opened, QStringList({QString::fromLatin1(C.Home), QString::fromLatin1(C.Support),
                                              QString::fromLatin1(C.Products)}));
    }
    // Without a site for the language nothing is opened.
    unsetenv("QUILLON_SITE_EN");
    Opener.Opened.clear();
    // The last case left the language at English, so removing the English site variable affects
    // the handler called here directly.
    FormAbout->lblSupportPageClick();
    EXPECT_TRUE(Opener.Opened.isEmpty());
    FormAbout->hide();
}

TEST_F(AboutDialogTest, InEnglishTheVersionLineAndLinksAreEnglish)
{
    // The language file from the build folder must be loaded before English captions can be looked
    // up.
    LanguageManager->Load(QStringLiteral(QUILLON_BINARY_DIR "/languages.xml"));
    LanguageManager->SetLanguage(lngEn);
    FormAbout->show();
    EXPECT_EQ(FormAbout->lblVersion->Caption(), QStringLiteral("Program version: 2.2.0"));
    EXPECT_EQ(FormAbout->lblSupportPage->Caption(), QStringLiteral("Technical support"));
    EXPECT_EQ(FormAbout->lblDialogStatus->Caption(), QStringLiteral("About Quillon"));
    EXPECT_EQ(FormAbout->windowTitle(), QStringLiteral("About"));
    FormAbout->hide();
    // German is restored because the other tests expect German captions.
    LanguageManager->SetLanguage(lngDe);
}

} // namespace
