/*
 * Describes every file property through a table with one row per TFileProperty value, holding its
 * enumeration name, German caption, value kind and unit suffix, and answers lookups from that
 * table. Captions go through translation. A short-caption form drops a trailing bracket, and
 * UseShortSizeCaption switches sokSize to a short caption. Names map back to properties with ASCII
 * case ignored. Lookups by property check the ordinal first, so an out-of-range value gives an
 * empty text or pvkNone instead of a read past the table. RegisterFilePropertiesTexts hands all
 * captions to the language manager and switches the short size caption off, so it must be set
 * again after registering.
 */
#include "QEM.RTL.FileProperties.h"

#include "QEM.RTL.EnumNames.h"
#include "QEM.RTL.Translation.h"

#include <QHash>

#include <iterator>

// When true, GetPropertyCaption answers sokSize with the translated short caption instead of the
// table's caption. RegisterFilePropertiesTexts sets it back to false.
bool UseShortSizeCaption = false;

namespace {

// One table row. A nullptr Caption means the property has no caption entry:
// HasPropertyCaptionEntry is false and nothing is registered for translation. An empty caption is
// different and still counts as an entry. UnitSuffix is empty for values shown without a unit.
struct TPropertyInfo {
    const char *Name;
    const char *Caption; // nullptr: no caption entry
    TPropertyValueKind Kind;
    const char *UnitSuffix;
};

// In the order of TFileProperty.
constexpr TPropertyInfo GProperties[] = {
    {"sokNone", "", pvkNone, ""},
    {"sokName", "Name", pvkText, ""},
    {"sokPath", "Pfad", pvkText, ""},
    {"sokFullPath", "Vollständiger Pfad", pvkText, ""},
    {"sokExtension", "Dateityp", pvkText, ""},
    {"sokCreationDate", "Erstellungsdatum", pvkDateTime, ""},
    {"sokCreationDateDayOfWeek", nullptr, pvkNone, ""},
    {"sokCreationTime", nullptr, pvkNone, ""},
    {"sokModificationDate", "Änderungsdatum", pvkDateTime, ""},
    {"sokModificationDateDayOfWeek", nullptr, pvkNone, ""},
    {"sokModificationTime", nullptr, pvkNone, ""},
    {"sokAccessDate", "Letzter Zugriff", pvkDateTime, ""},
    {"sokAccessDateDayOfWeek", nullptr, pvkNone, ""},
    {"sokAccessTime", nullptr, pvkNone, ""},
    {"sokSize", "Dateigröße", pvkSize, ""},
    {"sokFileCount", "Dateianzahl", pvkInteger, ""},
    {"sokFolderCount", "Ordneranzahl", pvkInteger, ""},
    {"sokFileAttributes", "Dateiattribute", pvkText, ""},
    {"sokNameWithoutExt", "Name", pvkText, ""},
    {"sokPathLength", "Pfadlänge", pvkInteger, ""},
    {"sokNameLength", "Namenslänge", pvkInteger, ""},
    {"sokDomainName", "Name der Domäne", pvkText, ""},
    {"sokOwner", "Besitzer", pvkText, ""},
    {"sokGeneralData", "Allgemein", pvkNone, ""},
    {"sokExifData", "EXIF-Daten", pvkNone, ""},
    {"sokIptcData", "IPTC-Daten", pvkNone, ""},
    {"sokImageData", "Bild-Daten", pvkNone, ""},
    {"sokAudioData", "Audio-Daten", pvkNone, ""},
    {"sokPdfData", "PDF-Daten", pvkNone, ""},
    {"sokDocumentData", "Dokument-Daten", pvkNone, ""},
    {"sokVideoData", "Video-Daten", pvkNone, ""},
    {"sokEmailData", "E-Mail-Daten", pvkNone, ""},
    {"sokIsType", "Ist vom Typ", pvkNone, ""},
    {"sokIsFile", "Datei", pvkNone, ""},
    {"sokIsFolder", "Ordner", pvkNone, ""},
    {"sokHasExifDate", "Aufnahmedatum", pvkNone, ""},
    {"sokHasExifData", "EXIF-Daten", pvkNone, ""},
    {"sokHasIptcData", "IPTC-Daten", pvkNone, ""},
    {"sokHasImageData", "Bild-Daten", pvkNone, ""},
    {"sokHasAudioData", "Audio-Daten", pvkNone, ""},
    {"sokHasPdfData", "PDF-Daten", pvkNone, ""},
    {"sokHasDocumentData", "Dokument-Daten", pvkNone, ""},
    {"sokHasVideoData", "Video-Daten", pvkNone, ""},
    {"sokHasEmailData", "E-Mail-Daten", pvkNone, ""},
    {"sokHasNoExifDate", "Aufnahmedatum", pvkNone, ""},
    {"sokHasNoExifData", "EXIF-Daten", pvkNone, ""},
    {"sokHasNoIptcData", "IPTC-Daten", pvkNone, ""},
    {"sokHasNoImageData", "Bild-Daten", pvkNone, ""},
    {"sokHasNoAudioData", "Audio-Daten", pvkNone, ""},
    {"sokHasNoPdfData", "PDF-Daten", pvkNone, ""},
    {"sokHasNoDocumentData", "Dokument-Daten", pvkNone, ""},
    {"sokHasNoVideoData", "Video-Daten", pvkNone, ""},
    {"sokHasNoEmailData", "E-Mail-Daten", pvkNone, ""},
    {"sokExifDate", "Aufnahmedatum", pvkDateTime, ""},
    {"sokExifCameraMake", "Hersteller", pvkText, ""},
    {"sokExifCameraModel", "Modell", pvkText, ""},
    {"sokExifImageWidth", "Bildbreite (Orig.)", pvkInteger, "Pixel"},
    {"sokExifImageHeight", "Bildhöhe (Orig.)", pvkInteger, "Pixel"},
    {"sokExifXResolution", "Horz. Auflösung (Orig.)", pvkInteger, "DPI"},
    {"sokExifYResolution", "Vert. Auflösung (Orig.)", pvkInteger, "DPI"},
    {"sokExifFlashFired", "Blitz", pvkText, ""},
    {"sokExifArtist", "Fotograf (Exif)", pvkText, ""},
    {"sokExifImageDescription", "Beschreibung", pvkText, ""},
    {"sokExifUserComment", "Kommentar (Exif)", pvkText, ""},
    {"sokExifCopyright", "Urheberrecht", pvkText, ""},
    {"sokExifApertureValue", " Blendenzahl", pvkText, ""},
    {"sokExifExposureTime", " Belichtungszeit", pvkText, ""},
    {"sokExifISOSpeedRating", "ISO-Filmempfindlichkeit", pvkText, ""},
    {"sokExifFocalLength", "Brennweite", pvkText, ""},
    {"sokExifFocalLength35mm", "35mm Brennweite", pvkText, ""},
    {"sokExifMaxApertureValue", "Maximale Blende", pvkText, ""},
    {"sokExifMeteringMode", "Messmodus", pvkText, ""},
    {"sokExifSubjectDistance", "Abstand", pvkText, ""},
    {"sokExifFlashMode", "Blitzmodus", pvkText, ""},
    {"sokExifXPAuthor", "Autor (XP)", pvkText, ""},
    {"sokExifXPComment", "Kommentar (XP)", pvkText, ""},
    {"sokExifXPKeywords", "Markierungen (XP)", pvkText, ""},
    {"sokExifXPRating", "Bewertung (XP)", pvkInteger, ""},
    {"sokExifXPSubject", "Betreff (XP)", pvkText, ""},
    {"sokExifXPTitle", "Titel (XP)", pvkText, ""},
    {"sokIptcObjectName", "Bezeichnung", pvkText, ""},
    {"sokIptcAuthor", "Fotograf (IPTC)", pvkText, ""},
    {"sokIptcCity", "Stadt", pvkText, ""},
    {"sokIptcSublocation", "Ort", pvkText, ""},
    {"sokIptcProvince", "Bundesland", pvkText, ""},
    {"sokIptcCountryCode", "Länderkürzel", pvkText, ""},
    {"sokIptcCountryName", "Land", pvkText, ""},
    {"sokIptcHeadline", "Titel", pvkText, ""},
    {"sokIptcProvider", "Anbieter", pvkText, ""},
    {"sokIptcSource", "Quelle", pvkText, ""},
    {"sokImageWidth", "Bildbreite", pvkInteger, "Pixel"},
    {"sokImageHeight", "Bildhöhe", pvkInteger, "Pixel"},
    {"sokImageDpiX", "Horz. Auflösung", pvkInteger, "DPI"},
    {"sokImageDpiY", "Vert. Auflösung", pvkInteger, "DPI"},
    {"sokImageBitDepth", "Bittiefe", pvkInteger, "Bit"},
    {"sokImageNumberOfImages", "Bilderanzahl", pvkInteger, ""},
    {"sokAudioArtist", "Interpret", pvkText, ""},
    {"sokAudioAlbum", "Album", pvkText, ""},
    {"sokAudioTitle", "Titel", pvkText, ""},
    {"sokAudioYear", "Jahr", pvkInteger, ""},
    {"sokAudioComment", "Kommentar (Audio)", pvkText, ""},
    {"sokAudioTrack", "Track", pvkInteger, ""},
    {"sokAudioGenre", "Genre", pvkText, ""},
    {"sokAudioBitrate", "Bitrate", pvkInteger, "kbit/s"},
    {"sokAudioDuration", "Dauer", pvkInteger, ""},
    {"sokAlbumArtist", "Album-Interpret", pvkText, ""},
    {"sokComposer", "Komponist", pvkText, ""},
    {"sokDiscNumber", "CD-Nummer", pvkText, ""},
    {"sokBPM", "BPM", pvkInteger, ""},
    {"sokPdfVersion", "Version", pvkText, ""},
    {"sokPdfAuthor", "Autor", pvkText, ""},
    {"sokPdfTitle", "Titel", pvkText, ""},
    {"sokPdfSubject", "Thema", pvkText, ""},
    {"sokPdfKeywords", "Schlüsselwörter", pvkText, ""},
    {"sokPdfCreator", "Erstellt mit", pvkText, ""},
    {"sokPdfProducer", "Erstellt von", pvkText, ""},
    {"sokPdfPageCount", "Seitenanzahl", pvkInteger, ""},
    {"sokPdfCreatedTime", "Erstellt am", pvkDateTime, ""},
    {"sokPdfLastModifiedTime", "Geändert am", pvkDateTime, ""},
    {"sokDocAuthor", "Autoren", pvkText, ""},
    {"sokDocTitle", "Titel", pvkText, ""},
    {"sokDocSubject", "Betreff", pvkText, ""},
    {"sokDocDescription", "Kommentare", pvkText, ""},
    {"sokDocKeywords", "Markierungen", pvkText, ""},
    {"sokDocCategory", "Kategorie", pvkText, ""},
    {"sokDocLastModifiedBy", "Zuletzt gespeichert von", pvkText, ""},
    {"sokDocRevision", "Revisionsnummer", pvkInteger, ""},
    {"sokDocTemplate", "Vorlage", pvkText, ""},
    {"sokDocCreatedTime", "Inhalt erstellt", pvkDateTime, ""},
    {"sokDocLastModifiedTime", "Letzte Speicherung", pvkDateTime, ""},
    {"sokDocLastPrintedTime", "Zuletzt gedruckt", pvkDateTime, ""},
    {"sokDocApplication", "Programmname", pvkText, ""},
    {"sokDocPageCount", "Seiten", pvkInteger, ""},
    {"sokDocWordCount", "Wortanzahl", pvkInteger, ""},
    {"sokDocCharacterCount", "Zeichenanzahl", pvkInteger, ""},
    {"sokVideoEncodedStartTime", "Kodierungsbeginn", pvkDateTime, ""},
    {"sokVideoEncodedTime", "Kodierungsende", pvkDateTime, ""},
    {"sokVideoWidth", "Breite", pvkInteger, ""},
    {"sokVideoHeight", "Höhe", pvkInteger, ""},
    {"sokVideoFrameRate", "Bildwiederholrate", pvkInteger, ""},
    {"sokVideoStandard", "TV-Norm", pvkText, ""},
    {"sokVideoAspectRatio", "Seitenverhältnis", pvkText, ""},
    {"sokVideoAudioCodec", "Audio-Codec", pvkText, ""},
    {"sokVideoCodec", "Video-Codec", pvkText, ""},
    {"sokVideoOverallBitRate", "Gesamt-Bitrate", pvkInteger, ""},
    {"sokVideoBitRate", "Video-Bitrate", pvkInteger, ""},
    {"sokVideoAudioBitRate", "Audio-Bitrate", pvkInteger, ""},
    {"sokVideoAudioBitRateMode", "Audio-Kompression", pvkText, ""},
    {"sokVideoDuration", "Länge (min)", pvkInteger, ""},
    {"sokVideoTitle", "Titel", pvkText, ""},
    {"sokEMailMessageDate", "Übermittlungsdatum", pvkDateTime, ""},
    {"sokEMailSubject", "Betreff", pvkText, ""},
    {"sokEMailSenderName", "Absendername", pvkText, ""},
    {"sokEMailSenderAddress", "Absenderadresse", pvkText, ""},
    {"sokEMailSenderDomain", "Absenderdomäne", pvkText, ""},
    {"sokEMailRecipientName", "Empfängername", pvkText, ""},
    {"sokEMailRecipientAddress", "Empfängeradresse", pvkText, ""},
    {"sokEMailRecipientDomain", "Empfängerdomäne", pvkText, ""},
    {"sokCurrentName", "Aktueller Name", pvkText, ""},
    {"sokNewName", "Neuer Name", pvkText, ""},
    {"sokCurrentPath", "Aktueller Pfad", pvkText, ""},
    {"sokNewPath", "Neuer Pfad", pvkText, ""},
    {"sokCurrentNameWithoutExt", "Aktueller Name", pvkText, ""},
    {"sokCurrentPathLength", "Aktuelle Pfadlänge", pvkInteger, ""},
    {"sokNewPathLength", "Neue Pfadlänge", pvkInteger, ""},
    {"sokCurrentNameLength", "Aktuelle Namenslänge", pvkInteger, ""},
    {"sokNewNameLength", "Neue Namenslänge", pvkInteger, ""},
    {"sokCurrentFileAttributes", "Aktuelle Dateiattribute", pvkText, ""},
    {"sokNewFileAttributes", "Neue Dateiattribute", pvkText, ""},
    {"sokCurrentCreatedDate", "Aktuelles Erstellungsdatum", pvkDateTime, ""},
    {"sokNewCreatedDate", "Neues Erstellungsdatum", pvkDateTime, ""},
    {"sokCurrentModifiedDate", "Aktuelles Änderungsdatum", pvkDateTime, ""},
    {"sokNewModifiedDate", "Neues Änderungsdatum", pvkDateTime, ""},
    {"sokTextEncoding", "Kodierung", pvkText, ""},
    {"sokNewTextEncoding", "Neue Kodierung", pvkText, ""},
    {"sokNumbering", "Nummer", pvkText, ""},
    {"sokFileNumbering", "Dateinummer", pvkText, ""},
    {"sokFolderNumbering", "Ordnernummer", pvkText, ""},
    {"sokWhiteSpace", "Spaltenabstand", pvkText, ""},
    {"sokData1", "", pvkNone, ""},
    {"sokData2", "", pvkNone, ""},
    {"sokData3", "", pvkNone, ""},
};

// Catches a table that has gained or lost a row against the enumeration. It cannot catch two
// swapped rows, which would give each of the two properties the other's name, caption and kind.
static_assert(std::size(GProperties) == FilePropertyCount, "one row per TFileProperty value");

// Row of a property, or nullptr for an ordinal outside 0..FilePropertyCount-1. The lookups that
// call it turn nullptr into an empty text or pvkNone.
const TPropertyInfo *Info(TFileProperty AProperty)
{
    const int Ordinal = int(AProperty);
    return Ordinal >= 0 && Ordinal < FilePropertyCount ? &GProperties[Ordinal] : nullptr;
}

// Only sokSize uses it, while UseShortSizeCaption is set. It is also registered for translation
// next to the table captions.
const char *const GShortSizeCaption = "Größe";

} // namespace

QString GetPropertyCaption(TFileProperty AProperty)
{
    // Starts from the translated German caption. A property without a caption, or out of range,
    // hands an empty text to TranslatedText.
    QString Result = TranslatedText(GetPropertyGermanCaption(AProperty));
    // Tests the translated text, not the German caption, so whether this replacement happens
    // depends on the active language.
    if (Result.compare(QLatin1String("folders"), Qt::CaseInsensitive) == 0)
        Result = QStringLiteral("Folder");
    // Applied last, so for sokSize it overrides both the table caption and the "folders"
    // replacement.
    if (AProperty == sokSize && UseShortSizeCaption)
        Result = TranslatedText(QString::fromUtf8(GShortSizeCaption));
    return Result;
}

QString GetPropertyShortCaption(TFileProperty AProperty)
{
    QString Result = GetPropertyCaption(AProperty);
    // Captions ending in "(XP)" keep their bracket, so "Autor (XP)" stays distinct from the PDF
    // caption "Autor".
    if (Result.endsWith(QLatin1String("(XP)"), Qt::CaseInsensitive))
        return Result;
    // Otherwise everything from the last "(" on is cut and the rest is trimmed. For example,
    // "Bildbreite (Orig.)" becomes "Bildbreite", the same as sokImageWidth's caption, and "
    // Blendenzahl" loses its leading space. A caption without "(" is only trimmed.
    const qsizetype Bracket = Result.lastIndexOf(QLatin1Char('('));
    if (Bracket >= 0)
        Result.truncate(Bracket);
    return Result.trimmed();
}

TPropertyValueKind GetPropertyValueKind(TFileProperty AProperty)
{
    const TPropertyInfo *P = Info(AProperty);
    // Out-of-range values get pvkNone, the same kind the table gives to rows such as
    // sokGeneralData or sokIsFile.
    return P ? P->Kind : pvkNone;
}

// Decided by enumeration order, not by the table. True for sokIsFile, sokIsFolder and every
// sokHas.../sokHasNo... value up to sokHasNoEmailData, but not for sokIsType just before them.
// Inserting a value into this stretch of TFileProperty changes the answer for it.
bool IsBooleanProperty(TFileProperty AProperty) { return AProperty >= sokIsFile && AProperty <= sokHasNoEmailData; }

QString GetPropertyUnitSuffix(TFileProperty AProperty)
{
    const TPropertyInfo *P = Info(AProperty);
    // Empty for most rows and for out-of-range values. The non-empty suffixes are the table's own,
    // for example "Pixel" for image widths.
    return P ? QString::fromUtf8(P->UnitSuffix) : QString();
}

QString GetPropertyName(TFileProperty AProperty)
{
    const TPropertyInfo *P = Info(AProperty);
    // Gives the enumeration value name, for example "sokSize", which is the exact form
    // PropertyFromName tries first.
    return P ? QString::fromLatin1(P->Name) : QString();
}

namespace {

// A name with its ASCII capitals made small: two names are the same name when these are equal.
QString FoldedName(QStringView AName)
{
    // Same length as the input, so the loop fills every uninitialized position. Only ASCII A-Z is
    // lowered by adding 32 (for example 'S' 0x53 becomes 's' 0x73). Umlauts and all other
    // characters pass unchanged, so folding never depends on locale or Unicode case tables.
    QString Result(AName.size(), Qt::Uninitialized);
    for (qsizetype I = 0; I < AName.size(); ++I) {
        const char16_t C = AName[I].unicode();
        Result[I] = QChar(C >= u'A' && C <= u'Z' ? char16_t(C + 32) : C);
    }
    return Result;
}

} // namespace

// An unknown name gives sokNone, the same result as the name "sokNone" itself.
TFileProperty PropertyFromName(const QString &AName)
{
    // The report asks for every cell by its property's name: the names are looked up, not searched.
    static const QHash<QString, int> Index = [] {
        // Both tables are built on the first call only. C++ initializes a function-local static
        // once, even under concurrent calls, and Index is built before AsWritten, which reads it.
        QHash<QString, int> Result;
        // Backwards, so that of two names that are the same the first one counts.
        for (int I = FilePropertyCount - 1; I >= 0; --I)
            Result.insert(FoldedName(QString::fromLatin1(GProperties[I].Name)), I);
        return Result;
    }();
    // The names as the program itself writes them, found without making a folded copy first.
    static const QHash<QString, int> AsWritten = [] {
        QHash<QString, int> Result;
        for (int I = 0; I < FilePropertyCount; ++I) {
            const QString Name = QString::fromLatin1(GProperties[I].Name);
            // Each exact name maps to the ordinal that its folded form has in Index. An exact hit
            // therefore returns what the folded lookup would, even when an earlier row shares the
            // folded form.
            Result.insert(Name, Index.value(FoldedName(Name)));
        }
        return Result;
    }();
    // An exact match needs no folded copy. For example, "sokSize" is found here, while "SOKSIZE"
    // misses and is folded to "soksize" for Index.
    if (const auto Written = AsWritten.constFind(AName); Written != AsWritten.constEnd())
        return TFileProperty(*Written);
    const auto Found = Index.constFind(FoldedName(AName));
    return Found == Index.constEnd() ? sokNone : TFileProperty(*Found);
}

bool HasPropertyCaptionEntry(TFileProperty AProperty)
{
    const TPropertyInfo *P = Info(AProperty);
    // Only rows with a nullptr caption, and out-of-range values, give false. sokNone and the
    // sokData rows have empty captions and give true.
    return P && P->Caption;
}

QString GetPropertyGermanCaption(TFileProperty AProperty)
{
    const TPropertyInfo *P = Info(AProperty);
    // Gives an empty text for rows without a caption and for out-of-range values.
    return P && P->Caption ? QString::fromUtf8(P->Caption) : QString();
}

void RegisterFilePropertiesTexts()
{
    // Reset first, even when no language manager exists, so the short size caption is off after
    // every registration.
    UseShortSizeCaption = false;
    if (!LanguageManager)
        return;
    // A caption shared by several rows, such as "Name" or "Titel", is added once for each row. The
    // short size caption is added last.
    for (const TPropertyInfo &P : GProperties)
        if (P.Caption)
            LanguageManager->Add(QString::fromUtf8(P.Caption));
    LanguageManager->Add(QString::fromUtf8(GShortSizeCaption));
}
