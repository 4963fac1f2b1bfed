/*
 * Checks that GetControlHint maps a control's object name to its hint by exact comparison and that
 * every hint it returns is registered with LanguageManager, so a language file can translate it.
 * The first test runs a table of names, including near-misses that must yield an empty string. The
 * second writes a one-item language file to a temporary directory, loads it and switches
 * LanguageManager to English and back. Only texts with an entry in that file change, and switching
 * back to German restores the original text.
 */
#include "uHints.h"

#include "QEM.RTL.Translation.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Hints shared by several controls sit in constants, so the table can show that every name sharing
// a hint gets the identical text.
const char *const CSaveHint =
    "Öffnet einen \"Datei speichern\"-Dialog und exportiert den Bericht in das aktuelle Ausgabeformat.";
const char *const CMarginHint = "Die Randgrößen für die Seiten des Berichts auswählen.";
const char *const CFontColorHint = "Öffnet einen Farbauswahl-Dialog zum Festlegen der Schriftfarbe für die "
                                   "ausgewählten Spalten bzw. Seitenelemente.";
const char *const CFrameLineHint = "Die Rahmenlinien für die ausgewählten Spalten bzw. Seitenelemente festlegen.";

TEST(ControlHints, NamesAreComparedExactlyAndSharedTextsAreTheSame)
{
    struct TCase {
        const char *Name;
        const char *Hint;
    };
    // Names that map to an empty hint must yield an empty string: "BtnSave" differs from btnSave
    // only in case, "btnSave " only by a trailing space, "" is empty, and btnCancel has no entry.
    const TCase Cases[] = {
        {"btnSave", CSaveHint},
        {"btnPrint",
         "Öffnet einen Druckerauswahl-Dialog, um den Bericht auszudrucken. (Aktiviert bei Ausgabetyp \"PDF-Datei\")"},
        {"chkShowTrailingPathDelim", "Ein abschließendes Trennzeichen (\"/\" oder \"\\\") an den Pfad anhängen."},
        {"btnAddFolders", "Einen oder mehrere Ordner zum Auflisten hinzufügen"},
        {"dbtnPreview", "Aktiviert bzw. deaktiviert die Echtzeitvorschau."},
        {"pnlFontColor", CFontColorHint},
        {"lblFontColor", CFontColorHint},
        {"spedtLeftMargin", CMarginHint},
        {"spedtTopMargin", CMarginHint},
        {"spedtRightMargin", CMarginHint},
        {"spedtBottomMargin", CMarginHint},
        {"chkBottomLine", CFrameLineHint},
        {"chkTopLine", CFrameLineHint},
        {"chkLeftLine", CFrameLineHint},
        {"chkRightLine", CFrameLineHint},
        // The table names dbtnSubFolder; the folder selection's button is dbtnSubFolders.
        {"dbtnSubFolder", "Die maximale Verzeichnistiefe für Unterordner festlegen"},
        {"dbtnSubFolders", ""},
        {"BtnSave", ""},
        {"btnSave ", ""},
        {"", ""},
        {"btnCancel", ""},
    };
    // The registered texts are read once, before the lookups, so a hint counts only if it is
    // registered by the time of the first lookup.
    const QStringList Registered = LanguageManager->Texts();
    for (const TCase &Case : Cases) {
        const QString Expected = QString::fromUtf8(Case.Hint);
        EXPECT_EQ(GetControlHint(QString::fromUtf8(Case.Name)), Expected) << Case.Name;
        // An empty hint is not looked up among the registered texts, since an unknown name has
        // nothing to translate.
        if (!Expected.isEmpty()) {
            EXPECT_TRUE(Registered.contains(Expected)) << "not registered: " << Case.Hint;
        }
    }
}

TEST(ControlHints, EnglishComesFromTheLanguageFileAndGermanStaysWithoutAnEntry)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QString FileName = Dir.filePath(QStringLiteral("languages.xml"));
    QFile File(FileName);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    // The file holds one Item, pairing the German save hint from CSaveHint with an English text.
    // Every other hint stays without an English entry.
    File.write("<Translation><Item><lngDe>Öffnet einen \"Datei speichern\"-Dialog und exportiert den Bericht in das "
               "aktuelle Ausgabeformat.</lngDe><lngEn>Opens a \"Save file\" dialog and exports the report.</lngEn>"
               "</Item></Translation>");
    File.close();
    LanguageManager->Load(FileName);

    LanguageManager->SetLanguage(lngEn);
    EXPECT_EQ(GetControlHint(QStringLiteral("btnSave")),
              QStringLiteral("Opens a \"Save file\" dialog and exports the report."));
    // The margin hint has no item in the loaded file, so under English it comes back unchanged in
    // German.
    EXPECT_EQ(GetControlHint(QStringLiteral("spedtTopMargin")), QString::fromUtf8(CMarginHint));
    EXPECT_EQ(GetControlHint(QStringLiteral("dbtnSubFolders")), QString());

    // Switching back to German returns the original hint for a name whose English text was loaded.
    LanguageManager->SetLanguage(lngDe);
    EXPECT_EQ(GetControlHint(QStringLiteral("btnSave")), QString::fromUtf8(CSaveHint));
}

} // namespace
