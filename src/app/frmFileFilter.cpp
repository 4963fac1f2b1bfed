/*
 * Fills the file filter page's property menu: a submenu for each property group, then the submenus
 * of metadata presence and absence tests, then an item that resets a row's property. The base page
 * calls FillPropertyMenu after settings are loaded and after a language change, and each call
 * clears and rebuilds the whole menu. While FilePropertyGroups does not exist, the menu stays
 * empty. Each item carries the property's number as its ID, and a second, fuller text that
 * prefixes the group's word.
 */
#include "frmFileFilter.h"

#include "QEM.RTL.FileProperties.h"
#include "QEM.RTL.Translation.h"
#include "ZYQFilter.h"
#include "uFilePropertyGroups.h"

TFormFileFilter *FormFileFilter = nullptr;

namespace {

const char *const CChoose = "Wählen...";
const char *const CReset = "Zurücksetzen";
const char *const CContains = "Enthält";
const char *const CContainsNot = "Enthält nicht";

// The menu items that open a group (they are never chosen themselves).
constexpr int IdGroup = -1;
// IdHas and IdHasNot head the two test submenus that AddTests builds.
constexpr int IdHas = -2;
constexpr int IdHasNot = -3;

QString Text(const char *AText) { return LanguageManager->Get(QString::fromUtf8(AText)); }

// The metadata tests, in the order the menu offers them.
const TFileProperty CHasItems[] = {sokHasExifDate, sokHasExifData, sokHasImageData,    sokHasAudioData, sokHasVideoData,
                                   sokHasIptcData, sokHasPdfData,  sokHasDocumentData, sokHasEmailData};
const TFileProperty CHasNotItems[] = {sokHasNoExifDate,  sokHasNoExifData,     sokHasNoImageData,
                                      sokHasNoAudioData, sokHasNoVideoData,    sokHasNoIptcData,
                                      sokHasNoPdfData,   sokHasNoDocumentData, sokHasNoEmailData};

// Adds one submenu headed by the translated word, with one item per test. Each item's second text
// joins the word and the test's short caption with a blank. The array parameter's size of nine
// matches both test tables.
void AddTests(TPmItemDataList &AItems, int AID, const char *AWord, const TFileProperty (&ATests)[9])
{
    const QString Word = Text(AWord);
    TPmItemData &Group = AItems.Add(AID, Word);
    for (TFileProperty Property : ATests) {
        const QString Caption = GetPropertyShortCaption(Property);
        Group.List.Add(int(Property), Caption, Word + QLatin1Char(' ') + Caption);
    }
}

} // namespace

TFormFileFilter::TFormFileFilter(QWidget *AParent)
    : TFormFilterPage(QStringLiteral("FormFileFilter"), sokNameWithoutExt, false, AParent)
{
    KeepGlobal(FormFileFilter);
}

void TFormFileFilter::FillPropertyMenu()
{
    TPmItemDataList &Items = propFilter->DataList();
    Items.Clear();
    if (!FilePropertyGroups)
        return;
    const TFilePropertyGroups &Groups = *FilePropertyGroups;
    struct TGroup {
        TFileProperty Header;
        const QList<TFileProperty> &List;
    };
    const TGroup PropertyGroups[] = {
        {sokGeneralData, Groups.FileFilterList()},
        {sokImageData, Groups.ImageList()},
        {sokExifData, Groups.ExifList()},
        {sokIptcData, Groups.IptcList()},
        {sokAudioData, Groups.AudioList()},
        {sokVideoData, Groups.VideoList()},
        {sokPdfData, Groups.PdfList()},
        {sokDocumentData, Groups.DocumentList()},
        {sokEmailData, Groups.EmailList()},
    };
    for (const TGroup &Group : PropertyGroups) {
        TPmItemData &Sub = Items.Add(IdGroup, GetPropertyCaption(Group.Header));
        const QString GroupWord = GetPropertyShortCaption(Group.Header);
        // Within a group, each item's second text is the group's short caption, " - " and the
        // property's short caption.
        for (TFileProperty Property : Group.List) {
            const QString Caption = GetPropertyShortCaption(Property);
            Sub.List.Add(int(Property), Caption, GroupWord + QStringLiteral(" - ") + Caption);
        }
    }
    Items.AddDelimiter();
    AddTests(Items, IdHas, CContains, CHasItems);
    AddTests(Items, IdHasNot, CContainsNot, CHasNotItems);
    Items.AddDelimiter();
    // The reset item carries sokNone as its ID, and its second text is the translated choose
    // prompt rather than the reset word.
    Items.Add(int(sokNone), Text(CReset), Text(CChoose));
}
