/*
 * Builds the fixed table of template profiles and writes each one to disk by reshaping the global
 * Profile and saving it through the global Serializer. ApplyTemplate takes one table row and a
 * language. It resets the global profile to a new profile's values, then sets the export type,
 * columns and captions, at most one filter rule, page-element texts and visibility, fonts, number
 * separators and orientation. WriteTemplateProfiles keeps a copy of the global profile and runs
 * ApplyTemplate and Save for each row, first in German and then in English. It puts the copy back
 * whether or not every save succeeded.
 */
#include "TemplateProfiles.h"

#include "QEM.RTL.FileProperties.Filter.h"
#include "uColumns.h"
#include "uDisplay.h"
#include "uFilter.h"
#include "uOtherSettings.h"
#include "uPeInfo.h"
#include "uPeInfoDict.h"
#include "uProfile.h"
#include "uSerialization.h"

#include <QDir>

// clang-format off
const std::vector<TTemplateProfile> &TemplateProfiles()
{
    // A function-local static, so the table is built on the first call and the returned reference
    // stays valid afterwards. Each row follows the field order of TTemplateProfile: names, export
    // type, columns, Contains, Extensions, Plain, Landscape, captions.
    static const std::vector<TTemplateProfile> List = {
        {"Dateiliste", "File list", expCsv, {sokName, sokPath, sokExtension, sokSize, sokModificationDate}, sokNone, "",
         true, false, {}},
        {"Bilder", "Pictures", expPdf,
         {sokName, sokImageWidth, sokImageHeight, sokExifDate, sokExifCameraMake, sokExifCameraModel,
          sokExifExposureTime, sokExifApertureValue, sokExifISOSpeedRating, sokSize},
         sokHasImageData, "", false, true,
         {{sokImageWidth, "Breite", "Width"},
          {sokImageHeight, "Höhe", "Height"},
          {sokExifExposureTime, "Belichtung", "Exposure"},
          {sokExifApertureValue, "Blende", "F-number"},
          {sokExifISOSpeedRating, "ISO", "ISO"}}},
        {"Musik", "Music", expXls,
         {sokAudioArtist, sokAudioAlbum, sokAudioTrack, sokAudioTitle, sokAudioYear, sokAudioGenre, sokAudioDuration,
          sokAudioBitrate, sokName},
         sokHasAudioData, "", false, false, {}},
        {"Dokumente", "Documents", expPdf,
         {sokName, sokPdfTitle, sokPdfAuthor, sokPdfPageCount, sokDocTitle, sokDocAuthor, sokDocPageCount,
          sokModificationDate},
         sokNone, "pdf|doc|docx|docm|dot|dotx|odt|ott|xls|xlsx|xlsm|ods|ppt|pptx|pps|ppsx|odp|xps", false, true,
         {{sokPdfTitle, "PDF-Titel", "PDF title"},
          {sokPdfAuthor, "PDF-Autor", "PDF author"},
          {sokPdfPageCount, "PDF-Seiten", "PDF pages"},
          {sokDocTitle, "Office-Titel", "Office title"},
          {sokDocAuthor, "Office-Autoren", "Office authors"},
          {sokDocPageCount, "Office-Seiten", "Office pages"}}},
        {"E-Mails", "E-mails", expCsv,
         {sokEMailMessageDate, sokEMailSenderName, sokEMailSenderAddress, sokEMailRecipientAddress, sokEMailSubject,
          sokName},
         sokHasEmailData, "", true, false, {}},
    };
    // clang-format on
    return List;
}

namespace {

// Makes the global profile the template AT in the given language, starting from a new profile's values.
void ApplyTemplate(const TTemplateProfile &AT, bool AEnglish)
{
    {
        // The later steps set only some fields, so the previous template's values are first wiped
        // by copying in a new profile. For example, Landscape is only ever switched on, so without
        // this the Music row, written after Pictures, would stay landscape.
        TProfile Fresh;
        Profile->Assign(Fresh);
    }
    Profile->SetExportType(AT.ExportType);
    Profile->SetFileKind(flkAllFiles);

    TColumnInfoList &Columns = Profile->Columns();
    Columns.Clear();
    for (TFileProperty Column : AT.Columns) {
        TColumnInfo *Info = Columns.Add(Column);
        Info->SetAutoWidth(true);
        // Every caption entry is checked against each column; if two entries named the same
        // column, the later one would win.
        for (const TTemplateProfile::TCaption &Caption : AT.Captions)
            if (Caption.Column == Column)
                Info->SetCustomCaption(QString::fromUtf8(AEnglish ? Caption.English : Caption.German));
    }

    TFilterItemList &Rules = Profile->Filter().FileFilter().Items();
    Rules.Clear();
    // At most one rule is added, and Contains takes precedence over Extensions. Documents has
    // sokNone with an extension string, so it gets an ends-with, case-insensitive extension rule.
    // Extensions is dereferenced, so it must be non-null, with "" meaning none.
    if (AT.Contains != sokNone || *AT.Extensions) {
        TFilterItem *Rule = Rules.Add();
        Rule->SetActive(true);
        if (AT.Contains != sokNone) {
            Rule->SetFileProperty(AT.Contains);
        } else {
            Rule->SetFileProperty(sokExtension);
            Rule->SetCompareType(cmpEndsStr);
            Rule->SetIgnoreCase(true);
            Rule->SetText(QString::fromLatin1(AT.Extensions));
        }
    }

    const QString Name = QString::fromUtf8(AEnglish ? AT.EnglishName : AT.GermanName);
    TPeInfoDict &Elements = Profile->PeInfoDict();
    Elements.PeInfoTitle()->SetHeadLine(Name);
    // The title names the list; the page header would repeat it, the footer counts the pages.
    Elements.PeInfoHeader()->SetHeaderText(Name);
    Elements.PeInfoHeader()->SetChecked(false);
    Elements.PeInfoFooter()->SetFooterText(QString());
    // Folders without a listed file are left out.
    Elements.PeInfoFolderInfo()->SetShowEmptyLines(AT.Contains == sokNone && !*AT.Extensions);
    if (AT.Plain) {
        // Plain switches off the title and page parts and then explicitly switches on the column
        // header and file rows, rather than relying on the reset profile's defaults.
        for (TPageElement Element : {peTitle, peFolderSummary, peFolderInfo, peHeader, peFooter, peNumbering})
            Elements.Items(Element)->SetChecked(false);
        Elements.Items(peColumnHeader)->SetChecked(true);
        Elements.Items(peFileInfo)->SetChecked(true);
    }
    // Fonts by a name every machine resolves the same way (to Liberation Sans here), and the language's
    // number separators. Dates follow the system's format.
    for (TPageElement Element :
         {peHeader, peTitle, peColumnHeader, peFolderInfo, peFolderSummary, peFileInfo, peFooter})
        Elements.Items(Element)->Display().Font().SetName(QStringLiteral("Arial"));
    TSizeSettings &Sizes = Profile->OtherSettings().SizeSettings();
    // English gets 1,234.5 style numbers, German 1.234,5.
    Sizes.SetDecSepType(AEnglish ? dstPoint : dstComma);
    Sizes.SetThousSepType(AEnglish ? tstComma : tstPoint);
    if (AT.Plain)
        Sizes.SetSizeUnit(suKiloByte);
    if (AT.Landscape)
        Profile->Page().SetOrientation(poLandscape);
}

} // namespace

bool WriteTemplateProfiles(const QString &ALanguagesFolder, QString *AError)
{
    TProfile Saved;
    Saved.Assign(*Profile);
    bool Written = true;
    // German is written before English. The first failed save stops both loops, so later files
    // stay unwritten and AError keeps the serializer's reason.
    for (const bool English : {false, true}) {
        const QString Folder =
            QDir(ALanguagesFolder)
                .filePath(English ? QStringLiteral("lngEn/Templates") : QStringLiteral("lngDe/Templates"));
        for (const TTemplateProfile &T : TemplateProfiles()) {
            ApplyTemplate(T, English);
            const QString File = QDir(Folder).filePath(QString::fromUtf8(English ? T.EnglishName : T.GermanName) +
                                                       QStringLiteral(".qnlp"));
            if (!Serializer->Save(File, AError)) {
                Written = false;
                break;
            }
        }
        if (!Written)
            break;
    }
    // Runs on success and on failure alike, so the caller's profile is unchanged by the export.
    Profile->Assign(Saved);
    return Written;
}
