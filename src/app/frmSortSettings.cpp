/*
 * Builds the sort page: two blocks of four key rows, each row a criterion button and a direction
 * button, one block for folders and one for files, and three check boxes beside them. ShowSettings
 * rebuilds every menu from the file property groups, widens the buttons to their longest choice
 * and shows the profile's sort settings. FLoading is set while it runs, so the change handlers
 * write nothing meanwhile. Outside that, any click or toggle writes the whole page into the
 * profile's sort settings under their lock and plans a filter update. Words in menus go through
 * the language manager.
 */
#include "frmSortSettings.h"

#include "QEM.RTL.App.Dpi.h"
#include "QEM.RTL.FileProperties.h"
#include "QEM.RTL.System.h"
#include "QEM.RTL.Translation.h"
#include "ZYQDropDownButton.h"
#include "ZYQ_GraphicTypes.h"
#include "private/PageLooks.h"
#include "private/PageWidgets.h"
#include "uActionHandler.h"
#include "uDesignSize.h"
#include "uFilePropertyGroups.h"
#include "uProfile.h"
#include "uSort.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSet>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <mutex>

TFormSortSettings *FormSortSettings = nullptr;

namespace {

using PageLooks::NewChoiceButton;
using PageWidgets::NewLabel;

// Words registered with the language manager and looked up through Text; the headings and labels
// built below are passed as they stand.
const char *const CGeneral = "Allgemein";
const char *const CExif = "Exif";
const char *const CIptc = "IPTC";
const char *const CImage = "Bild";
const char *const CAudio = "Audio";
const char *const CVideo = "Video";
const char *const CPdf = "PDF";
const char *const CDocument = "Dokument";
const char *const CEmail = "E-Mail";
const char *const CUp = "Aufsteigend";
const char *const CDown = "Absteigend";
const char *const CNotUsed = "Nicht verwendet";

// Designed sizes and the page's colours.
constexpr int ButtonHeight = 25;
constexpr int CriterionWidth = 230;
constexpr int DirectionWidth = 120;
constexpr TColor CPageColor = 16513784;

QString Text(const char *AText) { return LanguageManager->Get(QString::fromUtf8(AText)); }

TZYQDropDownButton *MakeButton(QWidget *AParent, const QString &AName, int AWidth)
{
    auto *Button = NewChoiceButton(AParent, AName);
    // Every button of one kind gets the same designed size; FitButtons may widen it later.
    Button->setFixedSize(DesignSize(AWidth, ButtonHeight));
    return Button;
}

// One block of four keys: a heading, the column labels and a row per key.
QWidget *MakeKeyBlock(QWidget *AParent, const char *APrefix, const QString &AHeading, TZYQDropDownButton **ACriteria,
                      TZYQDropDownButton **ADirections, const char *ACriterionName, const char *ADirectionName)
{
    auto *Block = new QWidget(AParent);
    Block->setObjectName(QString::fromLatin1(APrefix));
    auto *Grid = new QGridLayout(Block);
    Grid->setContentsMargins(0, 0, 0, 0);
    Grid->setHorizontalSpacing(DesignValue(8));
    Grid->setVerticalSpacing(DesignValue(6));
    const QString Prefix = QString::fromLatin1(APrefix);
    // The heading spans all three columns; column 0 holds the key numbers, so the column labels
    // start in column 1.
    Grid->addWidget(NewLabel(Block, Prefix + QStringLiteral("Heading"), AHeading, true), 0, 0, 1, 3);
    Grid->addWidget(NewLabel(Block, Prefix + QStringLiteral("Criterion"), QStringLiteral("Kriterium:")), 1, 1);
    Grid->addWidget(NewLabel(Block, Prefix + QStringLiteral("Direction"), QStringLiteral("Richtung:")), 1, 2);
    // Keys 1 to 4 go in rows 2 to 5, so ACriteria and ADirections need room for four buttons each.
    // Button names get the key number appended, for example "dbtnFileSorting" + "3".
    for (int I = 0; I < 4; ++I) {
        const QString Number = QString::number(I + 1);
        Grid->addWidget(NewLabel(Block, Prefix + QStringLiteral("No") + Number, Number + QLatin1Char('.')), I + 2, 0);
        ACriteria[I] = MakeButton(Block, QString::fromLatin1(ACriterionName) + Number, CriterionWidth);
        ADirections[I] = MakeButton(Block, QString::fromLatin1(ADirectionName) + Number, DirectionWidth);
        Grid->addWidget(ACriteria[I], I + 2, 1);
        Grid->addWidget(ADirections[I], I + 2, 2);
    }
    // Row 6, below the last key, takes the spare height, so the rows stay packed at the top.
    Grid->setRowStretch(6, 1);
    return Block;
}

// Each property becomes an item with its value as ID and its short caption. With a group word the
// button text is "word - caption"; without one it is left empty, so the caption itself is shown.
void AddProperties(TPmItemDataList &AItems, const QList<TFileProperty> &AList, const QString &AGroupWord,
                   TFileProperty AExcept = sokNone)
{
    for (TFileProperty Property : AList) {
        // sokNone as AExcept excludes nothing; the folder menus pass sokExtension.
        if (AExcept != sokNone && Property == AExcept)
            continue;
        const QString Caption = GetPropertyShortCaption(Property);
        AItems.Add(int(Property), Caption,
                   AGroupWord.isEmpty() ? QString() : AGroupWord + QStringLiteral(" - ") + Caption);
    }
}

// The widest text AItems (and their sub-items) put on a button, in the button's font. Texts in AMeasured
// were measured in that font already (the buttons of a row offer the same choices) and are skipped; the
// others are added to it.
int WidestButtonText(const TPmItemDataList &AItems, const QFontMetrics &AMetrics, QSet<QString> &AMeasured)
{
    int Widest = 0;
    for (int I = 0; I < AItems.Count(); ++I) {
        const TPmItemData &Item = AItems.Items(I);
        // An item with a sub-list is only a container; its own caption is not measured, its
        // sub-items are. Other items with ID -1 are skipped.
        if (Item.List.Count() > 0) {
            Widest = std::max(Widest, WidestButtonText(Item.List, AMetrics, AMeasured));
        } else if (Item.ID != -1) {
            // The text on the button: the button text when set, else the caption. With the group
            // word "Exif", for example, the whole "Exif - caption" is measured.
            const QString &Shown = Item.CbText.isEmpty() ? Item.Caption : Item.CbText;
            // The set is shared by all buttons of one call, so a text measured once in this font
            // cannot widen anything again.
            if (!AMeasured.contains(Shown)) {
                AMeasured.insert(Shown);
                Widest = std::max(Widest, AMetrics.horizontalAdvance(Shown));
            }
        }
    }
    return Widest;
}

// Widens the buttons (never below their designed width ADesignWidth) so that every choice of their
// menus shows whole: the same width for all of them, so the keys stay lined up.
void FitButtons(const QList<TZYQDropDownButton *> &AButtons, int ADesignWidth)
{
    int Widest = 0;
    // Widths only hold for the font they were measured in, so the set of measured texts is emptied
    // whenever the adjusted font changes.
    QFont MeasuredIn;
    QSet<QString> Measured;
    for (TZYQDropDownButton *Button : AButtons) {
        QFont Font = Button->font();
        AdjustFontToSystemFont(Font, true, true);
        if (Font != MeasuredIn) {
            MeasuredIn = Font;
            Measured.clear();
        }
        Widest = std::max(Widest, WidestButtonText(Button->Items(), QFontMetrics(Font), Measured));
    }
    // The text starts 8 pixels in; the chevron takes the last 20; a little air before it.
    const int Width = std::max(DesignValue(ADesignWidth), ScaleValue(8) + Widest + ScaleValue(4) + ScaleValue(20));
    for (TZYQDropDownButton *Button : AButtons)
        Button->setFixedWidth(Width);
}

void BuildDirectionMenu(TZYQDropDownButton *AButton)
{
    // Clear empties the menu, so the shown choice is read first and set again afterwards; a
    // language change then keeps each key's direction.
    const int Shown = AButton->TextId();
    AButton->Items().Clear();
    AButton->Items().Add(int(sodUp), Text(CUp));
    AButton->Items().Add(int(sodDown), Text(CDown));
    AButton->SetTextId(Shown);
}

} // namespace

void RegisterSortSettingsTexts()
{
    // Each word is added once per call; the constructor calls this before any menu is built.
    for (const char *Text :
         {CGeneral, CExif, CIptc, CImage, CAudio, CVideo, CPdf, CDocument, CEmail, CUp, CDown, CNotUsed})
        LanguageManager->Add(QString::fromUtf8(Text));
}

TFormSortSettings::TFormSortSettings(QWidget *AParent) : TRegisteredForm(AParent)
{
    setObjectName(QStringLiteral("FormSortSettings"));
    setWindowTitle(QStringLiteral("Sortierung"));
    Register(FormSortSettings);
    RegisterSortSettingsTexts();
    // From now on the size property is captioned "Größe" everywhere.
    UseShortSizeCaption = true;

    // Without auto fill the palette's window colour would not be painted behind the page.
    setAutoFillBackground(true);
    QPalette Palette = palette();
    Palette.setColor(QPalette::Window, ColorToQColor(CPageColor));
    setPalette(Palette);

    auto *Row = new QHBoxLayout(this);
    Row->setContentsMargins(DesignValue(12), DesignValue(10), DesignValue(12), DesignValue(10));
    Row->setSpacing(DesignValue(36));
    Row->addWidget(MakeKeyBlock(this, "pnlFolderSorting", QStringLiteral("Ordnersortierung:"), dbtnFolderSorting,
                                dbtnFolderDir, "dbtnFolderSorting", "dbtnFolderDir"),
                   0, Qt::AlignTop);
    Row->addWidget(MakeKeyBlock(this, "pnlFileSorting", QStringLiteral("Dateisortierung:"), dbtnFileSorting,
                                dbtnFileDir, "dbtnFileSorting", "dbtnFileDir"),
                   0, Qt::AlignTop);

    auto *Other = new QWidget(this);
    Other->setObjectName(QStringLiteral("pnlOther"));
    auto *Column = new QVBoxLayout(Other);
    Column->setContentsMargins(0, 0, 0, 0);
    Column->setSpacing(DesignValue(8));
    Column->addWidget(NewLabel(Other, QStringLiteral("lblOther"), QStringLiteral("Weitere Einstellungen:"), true));
    chkIgnoreLdZeros = new QCheckBox(QStringLiteral("führende Nullen ignorieren"), Other);
    chkIgnoreLdZeros->setObjectName(QStringLiteral("chkIgnoreLdZeros"));
    chkNumbersByValue = new QCheckBox(QStringLiteral("Enthaltene Zahlen nach ihrem Wert sortieren"), Other);
    chkNumbersByValue->setObjectName(QStringLiteral("chkNumbersByValue"));
    chkIgnoreFolderDepth = new QCheckBox(QStringLiteral("Unabhängig vom Elternordner sortieren"), Other);
    chkIgnoreFolderDepth->setObjectName(QStringLiteral("chkIgnoreFolderDepth"));
    for (QCheckBox *Box : {chkIgnoreLdZeros, chkNumbersByValue, chkIgnoreFolderDepth})
        Column->addWidget(Box);
    Column->addStretch(1);
    Row->addWidget(Other, 0, Qt::AlignTop);
    Row->addStretch(1);

    // Every button and box stores the whole page on each change. setChecked in ShowProfile also
    // emits toggled, which is why StoreSettings checks FLoading.
    for (int I = 0; I < 4; ++I)
        for (TZYQDropDownButton *Button : {dbtnFolderSorting[I], dbtnFolderDir[I], dbtnFileSorting[I], dbtnFileDir[I]})
            connect(Button, &TZYQDropDownButton::itemClicked, this, [this] { StoreSettings(); });
    for (QCheckBox *Box : {chkIgnoreLdZeros, chkNumbersByValue, chkIgnoreFolderDepth})
        connect(Box, &QCheckBox::toggled, this, [this] { StoreSettings(); });

    DockAndJoinBus(this);
    // The buttons show the profile from the start, also while the page has not been shown yet.
    ShowSettings();
}

void TFormSortSettings::OnMessage(const TMsgInfo &AMsg)
{
    // A loaded profile is shown at once: the next change writes every key the page shows, and those must
    // be the loaded ones. A new language rebuilds the menus, so the buttons read in it at once.
    if (AMsg.Msg == msgProfileLoaded || AMsg.Msg == msgLanguageChanged)
        ShowSettings();
}

void TFormSortSettings::showEvent(QShowEvent *AEvent)
{
    QWidget::showEvent(AEvent);
    // Only shows the application itself makes rebuild the page; shows the window system reports,
    // such as a restore from minimised, change nothing.
    if (!AEvent->spontaneous())
        ShowSettings();
}

void TFormSortSettings::ShowSettings()
{
    // True for both steps: SetTextId and setChecked may run the change handlers, and StoreSettings
    // then returns at once.
    FLoading = true;
    BuildMenus();
    ShowProfile();
    FLoading = false;
}

void TFormSortSettings::BuildMenus()
{
    // Without property groups the menus stay as they are and no button is refitted; ShowProfile
    // still runs.
    if (!FilePropertyGroups)
        return;
    const TFilePropertyGroups &Groups = *FilePropertyGroups;
    for (int I = 0; I < 4; ++I) {
        TPmItemDataList &Folder = dbtnFolderSorting[I]->Items();
        Folder.Clear();
        // The folder menu is flat: the general properties without the extension, no group word,
        // then a delimiter and the not-used choice.
        AddProperties(Folder, Groups.SortGeneralList(), QString(), sokExtension);
        Folder.AddDelimiter();
        Folder.Add(int(sokNone), Text(CNotUsed));

        // List is a reference into Groups, which outlives this loop pass.
        struct TGroup {
            TFileProperty Header;
            const QList<TFileProperty> &List;
            const char *Word;
        };
        const TGroup FileGroups[] = {
            {sokGeneralData, Groups.SortGeneralList(), CGeneral},
            {sokImageData, Groups.ImageList(), CImage},
            {sokExifData, Groups.ExifList(), CExif},
            {sokIptcData, Groups.IptcList(), CIptc},
            {sokAudioData, Groups.AudioList(), CAudio},
            {sokVideoData, Groups.VideoList(), CVideo},
            {sokPdfData, Groups.PdfList(), CPdf},
            {sokDocumentData, Groups.DocumentList(), CDocument},
            {sokEmailData, Groups.EmailList(), CEmail},
        };
        TPmItemDataList &File = dbtnFileSorting[I]->Items();
        File.Clear();
        for (const TGroup &Group : FileGroups) {
            // Each group becomes a submenu under the header property's caption, with ID -1. Its
            // items carry button texts such as "Bild - caption", so a button shows which group a
            // key comes from.
            TPmItemData &Sub = File.Add(-1, GetPropertyCaption(Group.Header));
            AddProperties(Sub.List, Group.List, Text(Group.Word));
        }
        File.AddDelimiter();
        File.Add(int(sokNone), Text(CNotUsed));

        BuildDirectionMenu(dbtnFolderDir[I]);
        BuildDirectionMenu(dbtnFileDir[I]);
    }
    // The four-element member arrays as lists. The direction buttons of both blocks are fitted
    // together, so all eight share one width.
    const auto Buttons = [](TZYQDropDownButton *const *AButtons) { return QList(AButtons, AButtons + 4); };
    FitButtons(Buttons(dbtnFolderSorting), CriterionWidth);
    FitButtons(Buttons(dbtnFileSorting), CriterionWidth);
    FitButtons(Buttons(dbtnFolderDir) + Buttons(dbtnFileDir), DirectionWidth);
}

void TFormSortSettings::ShowProfile()
{
    // Without a profile the buttons keep their previous choices.
    if (!Profile)
        return;
    const TSortSettings &Sort = Profile->Sort();
    chkNumbersByValue->setChecked(Sort.NumbersByValue());
    chkIgnoreLdZeros->setChecked(Sort.IgnoreLeadingZeros());
    chkIgnoreFolderDepth->setChecked(Sort.IgnoreFolderDepth());
    for (int I = 0; I < 4; ++I) {
        const TSortSet &Folder = Sort.FolderSortGroup().SortSet(I + 1);
        const TSortSet &File = Sort.FileSortGroup().SortSet(I + 1);
        dbtnFolderSorting[I]->SetTextId(int(Folder.Kind()));
        dbtnFolderDir[I]->SetTextId(int(Folder.Direction()));
        dbtnFileSorting[I]->SetTextId(int(File.Kind()));
        dbtnFileDir[I]->SetTextId(int(File.Direction()));
    }
}

void TFormSortSettings::StoreSettings()
{
    // Nothing is written while the page shows the profile, or when there is none.
    if (FLoading || !Profile)
        return;
    {
        TSortSettings &Sort = Profile->Sort();
        // The lock is held across all writes, so the settings are changed as a whole; it is
        // released at the closing brace, before the update is planned.
        std::lock_guard<TSortSettings> Guard(Sort);
        for (int I = 0; I < 4; ++I) {
            TSortSet &Folder = Sort.FolderSortGroup().SortSet(I + 1);
            Folder.SetKind(TFileProperty(dbtnFolderSorting[I]->TextId()));
            Folder.SetDirection(TSortDirection(dbtnFolderDir[I]->TextId()));
            TSortSet &File = Sort.FileSortGroup().SortSet(I + 1);
            File.SetKind(TFileProperty(dbtnFileSorting[I]->TextId()));
            File.SetDirection(TSortDirection(dbtnFileDir[I]->TextId()));
        }
        Sort.SetNumbersByValue(chkNumbersByValue->isChecked());
        Sort.SetIgnoreLeadingZeros(chkIgnoreLdZeros->isChecked());
        Sort.SetIgnoreFolderDepth(chkIgnoreFolderDepth->isChecked());
    }
    // Planned on every change, even one that leaves the values as they were.
    ActionStates->UpdateFilter.MarkAsPlanned();
}
