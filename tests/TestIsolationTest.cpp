#include "TestIsolation.h"

#include "QEM.RTL.MessageDialog.h"
#include "uActionHandler.h"
#include "uProfile.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>

// Whatever the calling shell has set, the tests see the same machine.
TEST(TestEnvironment, IsPinnedWhateverTheCallerSet)
{
    EXPECT_EQ(QLocale::system().name(), QStringLiteral("de_DE"));
    for (const char *Name : {"LC_ALL", "LC_MESSAGES", "LC_NUMERIC", "LC_TIME", "LANGUAGE"})
        EXPECT_EQ(std::getenv(Name), nullptr) << Name;
    EXPECT_STREQ(std::getenv("TZ"), "Europe/Berlin");

    const QScreen *Screen = QGuiApplication::primaryScreen();
    ASSERT_NE(Screen, nullptr);
    EXPECT_EQ(Screen->devicePixelRatio(), 1.0);
    EXPECT_EQ(Screen->logicalDotsPerInch(), 96.0);

    EXPECT_TRUE(QDir::homePath().startsWith(TestRoot()));
    EXPECT_TRUE(QDir::tempPath().startsWith(TestRoot()));
}

TEST(TestEnvironment, SeesOnlyTheFontsTheSuiteShipsWith)
{
    QStringList Families = QFontDatabase::families();
    Families.sort();
    // Qt lists the generic names of the configuration's aliases as families too.
    // The fallback faces stand in for scripts the others lack.
    EXPECT_EQ(Families, QStringList({"DejaVu Sans",
                                     "DejaVu Sans Mono",
                                     "DejaVu Serif",
                                     "Droid Sans Fallback",
                                     "Liberation Mono",
                                     "Liberation Sans",
                                     "Liberation Serif",
                                     "Monospace",
                                     "NanumGothic",
                                     "Noto Sans Bengali",
                                     "Noto Sans Devanagari",
                                     "Noto Sans Ethiopic",
                                     "Noto Sans Gujarati",
                                     "Noto Sans Gurmukhi",
                                     "Noto Sans Kannada",
                                     "Noto Sans Khmer",
                                     "Noto Sans Lao",
                                     "Noto Sans Malayalam",
                                     "Noto Sans Myanmar",
                                     "Noto Sans Oriya",
                                     "Noto Sans Sinhala",
                                     "Noto Sans Tamil",
                                     "Noto Sans Telugu",
                                     "Noto Sans Thai",
                                     "Noto Serif Tibetan",
                                     "Sans Serif",
                                     "Serif"}))
        << Families.join(QLatin1String(", ")).toStdString();
    // Condensed and light faces of fonts-dejavu-extra stay out, where that package is installed.
    QStringList Styles = QFontDatabase::styles(QStringLiteral("DejaVu Sans"));
    Styles.sort();
    EXPECT_EQ(Styles, QStringList({"Bold", "Book"})) << Styles.join(QLatin1String(", ")).toStdString();
}

// What one test changes in the profile, the scheduler or the display mode never reaches the next one.
TEST(TestEnvironment, ResetUndoesWhatATestChanged)
{
    Profile->SetExportType(expCsv);
    ActionStates->AddItems.MarkAsPlanned();
    SetNoDisplayMode(true);
    ResetProgramState();
    EXPECT_NE(Profile->ExportType(), expCsv);
    EXPECT_FALSE(ActionStates->AddItems.NeedsUpdate());
    EXPECT_FALSE(NoDisplayMode());
}

// Offscreen nobody could click it: a box that no test answers fails the test and takes its default button.
TEST(TestEnvironment, AnUnansweredBoxFailsItsTestInsteadOfWaiting)
{
    EXPECT_NONFATAL_FAILURE(
        EXPECT_EQ(ShowMessageBox(QStringLiteral("Überschreiben?"), mtConfirmation, mbkYesNo), idYes),
        "unexpected message box: Bestätigen: Überschreiben?");
}
