/*
 * Turns a static table of rows, each holding up to four control names and one German text, into a
 * name-to-text hash on the first lookup. GetControlHint finds the text by exact name and
 * translates it on every call, so a change of language shows at the next lookup. RegisterHintTexts
 * hands the same texts to the language manager once per row, which is how the translations learn
 * the source strings. The hash and the registration read the same table, so a row added there is
 * both found and registered.
 */
#include "uHints.h"

#include "QEM.RTL.Translation.h"

#include <QHash>

#include <array>

namespace {

// One text for a group of controls; the text is registered once, however many names share it.
struct THintRow {
    // Up to four controls share a text; unused places stay null.
    std::array<const char *, 4> Names;
    // Read as UTF-8 because the German texts carry umlauts; the names are read as Latin-1.
    const char *Text;
};

// Some names belong to no control of the window (yet); their rows stay so the texts are there for them.
const THintRow GHintRows[] = {
    {{"dbtnPreview"}, "Aktiviert bzw. deaktiviert die Echtzeitvorschau."},
    {{"lblFilterCount"}, "Zeigt die Anzahl der ausgefilterten Dateien/Ordner an."},
    {{"btnSort"}, "Öffnet ein Dialogfenster mit verschiedenen Einstellmöglichkeiten für die Sortierung."},
    {{"dbtnProfile"}, "Ein Profil laden bzw. das aktuelle Profil zur späteren Wiederverwendung speichern."},
    {{"btnPrint"},
     "Öffnet einen Druckerauswahl-Dialog, um den Bericht auszudrucken. (Aktiviert bei Ausgabetyp \"PDF-Datei\")"},
    {{"btnClipboard"},
     "Kopiert den Listeninhalt in die Zwischenablage. (Aktiviert bei Ausgabetyp \"CSV-Datei\" und \"TXT-Datei\")"},
    {{"btnSave"}, "Öffnet einen \"Datei speichern\"-Dialog und exportiert den Bericht in das aktuelle Ausgabeformat."},
    {{"dbtnFolderSelection"},
     "Eine Verzeichnisauswahl laden bzw. ausgewählte Ordner zur späteren Wiederverwendung speichern."},
    {{"dbtnFolderListMenu"}, "Kontextmenü der Ordnerliste (Liste leeren, Ordnerliste laden etc.)"},
    {{"btnAddFolders"}, "Einen oder mehrere Ordner zum Auflisten hinzufügen"},
    {{"btnUpdateShellTree"}, "Die Verzeichnisliste aktualisieren"},
    {{"chkLimitLevel"}, "Unterordner nur bis zur festgelegten Verzeichnistiefe einlesen"},
    {{"dbtnSubFolder", "spedtLevel"}, "Die maximale Verzeichnistiefe für Unterordner festlegen"},
    {{"chkFilter"},
     "Den Filter aktivieren bzw. deaktivieren - bei Deaktivierung muss dieser manuell wieder aktiviert werden"},
    {{"lblClearFilter"}, "Alle Einträge aus der Filterliste entfernen."},
    {{"dbtnOutputType"}, "Den Ausgabetyp auswählen, in welchen der Bericht exportiert werden soll."},
    {{"lblFormatOutputTypes"}, "Öffnet ein Dialogfenster mit Einstellmöglichkeiten für die jeweiligen Ausgabetypen."},
    {{"dbtnPaperSize"}, "Das Papierformat für den Bericht festlegen."},
    {{"chkPortrait", "chkLandscape"}, "Die Seitenausrichtung (Hochformat oder Querformat) auswählen."},
    {{"spedtLeftMargin", "spedtTopMargin", "spedtRightMargin", "spedtBottomMargin"},
     "Die Randgrößen für die Seiten des Berichts auswählen."},
    {{"lblPageElementSettings"},
     "Öffnet ein Dialogfenster mit verschiedenen Einstellmöglichkeiten für die Seitenelemente."},
    {{"edtColumnCaption"}, "Die Beschriftung des Spaltenkopfs ändern."},
    {{"dbtnColumnHAlign"}, "Die horizontale Ausrichtung der ausgewählten Spalten auswählen."},
    {{"chkColumnAutoWidth"}, "Die Spaltenbreite der ausgewählten Spalten dynamisch an den Inhalt anpassen."},
    {{"spedtColumnWidth"}, "Die Spaltenbreite der ausgewählten Spalten ändern."},
    {{"dbtnCopyFormat"}, "Das Format (Schrift, Farben, Rahmen) kopieren bzw. ein kopiertes Format anwenden."},
    {{"btnMoveUp", "btnMoveDown"},
     "Die Reihenfolge der Spalten durch Verschieben der ausgewählten Spalten nach oben bzw. unten ändern."},
    {{"btnRemoveColumn"}, "Entfernt die ausgewählten Spalten aus der Liste."},
    {{"btnClearColumnList"}, "Entfernt sämtliche Spalten aus der Liste."},
    {{"cbFontNames"}, "Die Schriftart für die ausgewählten Spalten bzw. Seitenelemente einstellen."},
    {{"cbFontSizes"}, "Die Schriftgröße der ausgewählten Spalten bzw. Seitenelemente festlegen."},
    {{"chkBold"}, "Die Schriftstärke aller ausgewählten Spalten bzw. Seitenelemente auf normal bzw. fett setzen."},
    {{"chkItalic"}, "Die Schriftlage der ausgewählten Spalten bzw. Seitenelemente auf normal bzw. kursiv setzen."},
    {{"chkUnderline"},
     "Den Schriftstil der ausgewählten Spalten bzw. Seitenelemente auf unterstrichen bzw. nicht unterstrichen setzen."},
    {{"dbtnRecentlyUsedFolders"}, "Auflistung der 15 zuletzt verwendeten Ordner für den Schnellzugriff"},
    {{"pnlFontColor", "lblFontColor"},
     "Öffnet einen Farbauswahl-Dialog zum Festlegen der Schriftfarbe für die ausgewählten Spalten bzw. "
     "Seitenelemente."},
    {{"pnlFrameColor", "lblFrameColor"},
     "Öffnet einen Farbauswahl-Dialog zum Festlegen der Rahmenfarbe für die ausgewählten Spalten bzw. Seitenelemente."},
    {{"pnlBgColor", "lblBgColor"},
     "Öffnet einen Farbauswahl-Dialog zum Festlegen der Hintergrundfarbe der ausgewählten Spalten bzw. "
     "Seitenelemente."},
    {{"chkBottomLine", "chkTopLine", "chkLeftLine", "chkRightLine"},
     "Die Rahmenlinien für die ausgewählten Spalten bzw. Seitenelemente festlegen."},
    {{"chkShowTrailingPathDelim"}, "Ein abschließendes Trennzeichen (\"/\" oder \"\\\") an den Pfad anhängen."},
    {{"dbtnSizeUnit", "dbtnDecimalSeparator", "dbtnThousandsSeparator", "dbtnDigits"},
     "Das Format für die Ausgabe der Datei- bzw. Ordnergröße festlegen."},
    {{"rbtnDefaultDateFormat", "rbtnCustomDateFormat", "edtDateFormat"},
     "Das Format für die Ausgabe von Datum und Uhrzeit festlegen."},
    {{"chkReadFoldersOnly"},
     "Ausschließlich Ordner einlesen und auflisten (zur schnellen Darstellung einer Ordnerstruktur)"},
};

// Control name -> German text, built once: the lookup runs on every mouse move.
const QHash<QString, QString> &HintTable()
{
    // A function-local static is built once, on the first call, and C++ makes that first
    // initialisation thread-safe.
    static const QHash<QString, QString> Table = [] {
        QHash<QString, QString> Result;
        // Each non-null name of each row becomes a key, and the null places of shorter rows are
        // skipped; the row for chkPortrait and chkLandscape gives two keys. A name listed in two
        // rows would keep the later row's text, because insert replaces.
        for (const THintRow &Row : GHintRows)
            for (const char *Name : Row.Names)
                if (Name)
                    Result.insert(QString::fromLatin1(Name), QString::fromUtf8(Row.Text));
        return Result;
    }();
    return Table;
}

} // namespace

QString GetControlHint(const QString &AControlName)
{
    // Looked up by exact name, letter case included; the table holds the German text.
    const auto Found = HintTable().constFind(AControlName);
    // Unknown names give a null QString and are never passed through translation.
    if (Found == HintTable().constEnd())
        return QString();
    // The text is translated at each call rather than stored translated, so the hash never needs
    // rebuilding after a language change.
    return TranslatedText(Found.value());
}

void RegisterHintTexts()
{
    // Registers row by row, not name by name, so a shared text such as the one for the four margin
    // fields is added once.
    for (const THintRow &Row : GHintRows)
        LanguageManager->Add(QString::fromUtf8(Row.Text));
}
