/*
 * Builds two test forms out of the ZYQ controls: a control gallery and a filter gallery. Each form
 * is a parentless QWidget with an align layout. Small helpers make panels, labels, cards and
 * lines, size them in design units through DesignSize and DesignValue, and align them with
 * SetAlign. CreateControlGallery stacks a header, a status line and three rows of cards. It
 * records the controls a caller needs in the returned TControlGallery: the (widget, state)
 * samples, the two status labels, the edits, the menu button and the hint component. Drop-down
 * choices and the link label report each click by writing to ChoiceStatus. Both builders call
 * finishLoading on the form once every child exists.
 */
#include "ControlGallery.h"

#include "ZYQButton.h"
#include "ZYQCmdButton.h"
#include "ZYQCmdImage.h"
#include "ZYQDropDownButton.h"
#include "ZYQFilter.h"
#include "ZYQLabel.h"
#include "ZYQPanel.h"
#include "ZYQSpinEdit.h"
#include "ZYQ_ImageList.h"
#include "ZyqEdit.h"
#include "ZyqHints.h"
#include "ZyqLvButton.h"
#include "uDesignSize.h"
#include "uVclAlignLayout.h"

#include <QAction>
#include <QFont>

#include <algorithm>

namespace {

// Colour values for the card fill, the card and header border, and thin lines; they are shared by
// cards, the status line and the sample panels.
const TColor CCardColor = 16250098;
const TColor CCardBorder = 15385770;
const TColor CLineColor = 13814982;

// Every panel gets its object name, a design-unit size and an alignment. The size along the
// aligned edge is what matters to callers, and many of them resize the width afterwards.
TZYQPanel *Panel(QWidget *AParent, const char *AName, TAlign AAlign, int ADesignWidth, int ADesignHeight)
{
    auto *Result = new TZYQPanel(AParent);
    Result->setObjectName(QString::fromLatin1(AName));
    Result->resize(DesignSize(ADesignWidth, ADesignHeight));
    SetAlign(Result, AAlign);
    return Result;
}

// The height is set to 22 design units while the current width is kept; the kind defaults to
// lkInfo.
TZYQLabel *Label(QWidget *AParent, const char *AName, const QString &ACaption, TAlign AAlign,
                 TCustomZYQLabel::TLabelKind AKind = TCustomZYQLabel::lkInfo)
{
    auto *Result = new TZYQLabel(AParent);
    Result->setObjectName(QString::fromLatin1(AName));
    Result->resize(Result->width(), DesignValue(22));
    SetAlign(Result, AAlign);
    Result->SetKind(AKind);
    Result->SetCaption(ACaption);
    return Result;
}

// A positive APointSize first turns UseSystemFontSize off in the label's font options and then
// sets the size. Zero only makes the text bold.
void Bold(TZYQLabel *ALabel, int APointSize = 0)
{
    QFont Font = ALabel->font();
    Font.setBold(true);
    if (APointSize > 0) {
        ALabel->FontOptions().SetUseSystemFontSize(false);
        Font.setPointSize(APointSize);
    }
    ALabel->setFont(Font);
}

// A card is a rounded, bordered, coloured panel whose padding frames the content; its bold title
// sits at the top, 28 units high, with no text padding. The default width is 330, and callers
// resize it to the width they need.
TZYQPanel *Card(QWidget *AParent, const char *AName, TAlign AAlign, const QString &ATitle)
{
    TZYQPanel *Result = Panel(AParent, AName, AAlign, 330, 100);
    Result->SetBgColor(CCardColor);
    Result->SetUseParentColor(false);
    Result->Border().SetColor(CCardBorder);
    Result->Border().SetRounded(true);
    Result->SetPadding(DesignMargins(14, 10, 14, 12));
    TZYQLabel *Title = Label(Result, "lblTitle", ATitle, alTop);
    Title->resize(Title->width(), DesignValue(28));
    Title->SetHorzTextPadding(0);
    Title->SetVertAlignment(vaTop);
    Title->SetVertTextPadding(0);
    Bold(Title);
    return Result;
}

// One sample panel of the panel card, with its caption inside.
TZYQPanel *Sample(QWidget *ACard, const char *AName, const QString &ACaption)
{
    // The 10-unit bottom margin separates the stacked samples. Each sample switches UseParentColor
    // off, as Card does, next to setting its own white fill.
    TZYQPanel *Result = Panel(ACard, AName, alTop, 100, 50);
    SetAlignWithMargins(Result, true);
    SetMargins(Result, DesignMargins(0, 0, 0, 10));
    Result->SetBgColor(0xFFFFFF);
    Result->SetUseParentColor(false);
    Result->SetPadding(DesignMargins(10, 0, 10, 0));
    Label(Result, "lblSample", ACaption, alClient);
    return Result;
}

// One line of the label card: a description on the left, the sample on the right.
TZYQLabel *Row(QWidget *ACard, const char *AName, const QString &AWhat, const QString &ACaption,
               TCustomZYQLabel::TLabelKind AKind)
{
    // Autosize is off and the description is fixed at 140 units, so the samples of all rows start
    // at the same x. The returned label is the sample, so callers can restyle it.
    TZYQPanel *Line = Panel(ACard, AName, alTop, 100, 30);
    Line->Border().SetEnabled(false);
    TZYQLabel *What = Label(Line, "lblWhat", AWhat, alLeft, TCustomZYQLabel::lkDescription);
    What->SetAutoSize(false);
    What->resize(DesignValue(140), What->height());
    What->SetHorzTextPadding(0);
    return Label(Line, "lblSample", ACaption, alClient, AKind);
}

// One line of a control card: what it shows on the left, the controls after it.
TZYQPanel *Line(QWidget *ACard, const char *AName, const QString &AWhat, int ADesignHeight = 36)
{
    // Same pattern as Row with a 118-unit description; the panel itself is returned, so callers
    // can Place controls on it.
    TZYQPanel *Result = Panel(ACard, AName, alTop, 100, ADesignHeight);
    Result->Border().SetEnabled(false);
    TZYQLabel *What = Label(Result, "lblWhat", AWhat, alLeft, TCustomZYQLabel::lkDescription);
    What->SetAutoSize(false);
    What->resize(DesignValue(118), What->height());
    What->SetHorzTextPadding(0);
    return Result;
}

// Puts AControl after the controls already on its line, vertically centred, with a gap after it.
template <typename T> T *Place(T *AControl, const char *AName, QSize ASize)
{
    AControl->setObjectName(QString::fromLatin1(AName));
    AControl->resize(ASize);
    SetAlign(AControl, alLeft);
    SetAlignWithMargins(AControl, true);
    // Free is taken from the line's current pixel height, so the line must already have its
    // height; a control taller than the line gets 0. For example, a 36-pixel line and a 29-pixel
    // control give Free 7, so the margin is 3 above and 4 below, with the odd pixel going below.
    const int Free = std::max(0, AControl->parentWidget()->height() - ASize.height());
    SetMargins(AControl, QMargins(0, Free / 2, DesignValue(8), Free - Free / 2));
    return AControl;
}

TZYQButton *PushButton(QWidget *ALine, const char *AName, const QString &ACaption, TCustomImageList *AIcons = nullptr,
                       int AIcon = -1)
{
    // With an image list, the button shows AIcon as its inactive image and is set to autosize;
    // without one, it stays a plain caption button.
    auto *Result = Place(new TZYQButton(ALine), AName, DesignSize(136, 32));
    Result->SetCaption(ACaption);
    if (AIcons) {
        Result->ImgInfo().SetImages(AIcons);
        Result->ImgInfo().SetInactiveIndex(AIcon);
        Result->SetAutosize(true);
    }
    return Result;
}

// A choice button with the look of the settings pages; its choices are named in AStatus.
TZYQDropDownButton *Choice(QWidget *ALine, const char *AName, int ADesignWidth, TZYQLabel *AStatus,
                           int ADesignHeight = 30)
{
    // The border and the three gradient pairs give every choice button the same colours.
    auto *Result = Place(new TZYQDropDownButton(ALine), AName, DesignSize(ADesignWidth, ADesignHeight));
    Result->SetTabStop(true);
    Result->Border().SetColor(12497833);
    Result->GradientActive().SetStartColor(16577771);
    Result->GradientActive().SetEndColor(16575965);
    Result->GradientInactive().SetStartColor(16250098);
    Result->GradientInactive().SetEndColor(15657446);
    Result->GradientDown().SetStartColor(16575450);
    Result->GradientDown().SetEndColor(16572612);
    // AStatus is the context object, so the connection ends with the status label. The lambda
    // writes the button's Text() and the clicked id.
    QObject::connect(Result, &TBasicButton::itemClicked, AStatus, [Result, AStatus](int AID) {
        AStatus->SetCaption(QStringLiteral("Gewählt: %1 (Kennung %2)").arg(Result->Text()).arg(AID));
    });
    return Result;
}

void BuildButtonCard(TControlGallery &AGallery, QWidget *ARow)
{
    QWidget *Form = AGallery.Form;
    // The five icons take indices 0 to 4 in this order, which is the Icon column of the rows
    // below. The disabled clipboard variant is added afterwards, and the index AddIcon returns is
    // kept.
    auto *Icons = new TZYQImageList(16, 16, Form);
    Icons->setObjectName(QStringLiteral("imgl16"));
    Icons->AddIcons({QStringLiteral("open"), QStringLiteral("export"), QStringLiteral("print"), QStringLiteral("save"),
                     QStringLiteral("clipboard")});
    const int GreyClipboard = Icons->AddIcon(QStringLiteral("clipboard"), QIcon::Disabled);
    TZYQPanel *Card = ::Card(ARow, "pnlButtons", alLeft, QStringLiteral("Schaltflächen"));
    Card->resize(DesignValue(480), Card->height());
    // The heads line has an empty description, so its labels start where the buttons do. Plain's
    // width of 136 + 8 is the button width plus Place's 8-unit gap, so "Mit Symbol" sits over the
    // icon buttons.
    TZYQPanel *Heads = Line(Card, "pnlHeads", QString(), 26);
    TZYQLabel *Plain = Label(Heads, "lblPlain", QStringLiteral("Ohne Symbol"), alLeft, TCustomZYQLabel::lkDescription);
    Plain->SetAutoSize(false);
    Plain->SetHorzTextPadding(0);
    Plain->resize(DesignValue(136 + 8), Plain->height());
    Label(Heads, "lblWithIcon", QStringLiteral("Mit Symbol"), alClient, TCustomZYQLabel::lkDescription)
        ->SetHorzTextPadding(0);
    // Sample selects the rows whose two buttons are recorded in Samples with State; the Normal and
    // Disabled rows are not recorded, so their State is not read.
    const struct {
        const char *Name;
        QString What, Caption;
        int Icon;
        bool Sample;
        TGallerySample::TState State;
    } Rows[] = {
        {"pnlNormal", QStringLiteral("Normal"), QStringLiteral("Öffnen..."), 0, false, TGallerySample::gsHovered},
        {"pnlHovered", QStringLiteral("Zeiger darüber"), QStringLiteral("Exportieren..."), 1, true,
         TGallerySample::gsHovered},
        {"pnlPressed", QStringLiteral("Gedrückt"), QStringLiteral("Drucken..."), 2, true, TGallerySample::gsPressed},
        {"pnlFocused", QStringLiteral("Mit Fokus"), QStringLiteral("Speichern"), 3, true, TGallerySample::gsFocused},
        {"pnlDisabled", QStringLiteral("Nicht verfügbar"), QStringLiteral("Zwischenablage"), 4, false,
         TGallerySample::gsHovered},
    };
    for (const auto &Row : Rows) {
        TZYQPanel *Line = ::Line(Card, Row.Name, Row.What);
        TZYQButton *Plain = PushButton(Line, "btnPlain", Row.Caption);
        TZYQButton *WithIcon = PushButton(Line, "btnWithIcon", Row.Caption, Icons, Row.Icon);
        if (Row.Sample) {
            AGallery.Samples.push_back({Plain, Row.State});
            AGallery.Samples.push_back({WithIcon, Row.State});
        }
        // The disabled row is found by its panel name. Both its buttons are disabled, and the icon
        // button gets the grey clipboard as its disabled image.
        if (QString::fromLatin1(Row.Name) == QLatin1String("pnlDisabled")) {
            Plain->setEnabled(false);
            WithIcon->setEnabled(false);
            WithIcon->ImgInfo().SetDisabledIndex(GreyClipboard);
        }
    }
}

void BuildMenuCard(TControlGallery &AGallery, QWidget *ARow)
{
    TZYQLabel *Status = AGallery.ChoiceStatus;
    // Aligned right with a 16-unit left margin, so it keeps its 400 units on the right of the top
    // row.
    TZYQPanel *Card = ::Card(ARow, "pnlMenu", alRight, QStringLiteral("Menü eines Auswahlfelds"));
    Card->resize(DesignValue(400), Card->height());
    SetAlignWithMargins(Card, true);
    SetMargins(Card, DesignMargins(16, 0, 0, 0));
    // The sort key: a titled menu with groups, a separator and the direction as radio items.
    TZYQPanel *Line = Panel(Card, "pnlSort", alTop, 100, 36);
    Line->Border().SetEnabled(false);
    TZYQDropDownButton *Sort = Choice(Line, "dbtnSort", 190, Status);
    Sort->SetTitle(QStringLiteral("Sortierung"));
    // Entries added with id -1 hold a List of sub-entries. Their children pass a third, fuller
    // text besides the short caption.
    TPmItemData &General = Sort->Items().Add(-1, QStringLiteral("Allgemein"));
    General.List.Add(1, QStringLiteral("Name"), QStringLiteral("Allgemein - Name"));
    General.List.Add(2, QStringLiteral("Größe"), QStringLiteral("Allgemein - Größe"));
    General.List.Add(3, QStringLiteral("Änderungsdatum"), QStringLiteral("Allgemein - Änderungsdatum"));
    TPmItemData &Picture = Sort->Items().Add(-1, QStringLiteral("Bild"));
    Picture.List.Add(20, QStringLiteral("Breite"), QStringLiteral("Bild - Breite"));
    Picture.List.Add(21, QStringLiteral("Höhe"), QStringLiteral("Bild - Höhe"));
    Sort->Items().Add(4, QStringLiteral("Dateityp"));
    Sort->Items().AddDelimiter();
    TPmItemData &Ascending = Sort->Items().Add(100, QStringLiteral("Aufsteigend"));
    Ascending.Kind = itkRadio;
    Ascending.Checked = true;
    Sort->Items().Add(101, QStringLiteral("Absteigend")).Kind = itkRadio;
    Sort->Items().AddDelimiter();
    TPmItemData &Folders = Sort->Items().Add(102, QStringLiteral("Ordner zuerst"));
    Folders.Kind = itkCheckbox;
    Folders.Checked = true;
    // Id 2 is the "Größe" entry inside the "Allgemein" group, not a top-level item.
    Sort->SetTextId(2);
    // The radio and check marks follow the choice, as a page keeps them.
    QObject::connect(Sort, &TBasicButton::itemClicked, Sort, [Sort](int AID) {
        TPmItemDataList &Items = Sort->Items();
        if (AID == 100 || AID == 101) {
            Items.GetItemDataById(100)->Checked = AID == 100;
            Items.GetItemDataById(101)->Checked = AID == 101;
        } else if (AID == 102) {
            Items.GetItemDataById(102)->Checked = !Items.GetItemDataById(102)->Checked;
        }
    });
    // Stored so a caller can open and drive this menu.
    AGallery.MenuButton = Sort;

    TZYQLabel *Hint = Label(Card, "lblMenuHint",
                            QStringLiteral("Ein Klick oder die Eingabetaste öffnet das Menü; die Wahl steht danach "
                                           "in der Statuszeile."),
                            alBottom, TCustomZYQLabel::lkDescription);
    // Word wrap, no padding and top alignment let the two-sentence hint fill its fixed 48-unit
    // band at the card's bottom.
    Hint->SetWordWrap(true);
    Hint->SetHorzTextPadding(0);
    Hint->SetVertTextPadding(0);
    Hint->SetVertAlignment(vaTop);
    Hint->resize(Hint->width(), DesignValue(48));
}

void BuildChoiceCard(TControlGallery &AGallery, QWidget *ARow)
{
    QWidget *Form = AGallery.Form;
    TZYQLabel *Status = AGallery.ChoiceStatus;
    TZYQPanel *Card = ::Card(ARow, "pnlChoices", alLeft, QStringLiteral("Auswahlfelder"));
    Card->resize(DesignValue(370), Card->height());
    SetAlignWithMargins(Card, true);
    SetMargins(Card, DesignMargins(16, 0, 0, 0));

    // Line returns the line panel, which goes straight to Choice as the parent.
    TZYQDropDownButton *Align =
        Choice(Line(Card, "pnlAlign", QStringLiteral("Ausrichtung")), "dbtnColumnHAlign", 190, Status);
    Align->Items().Add(0, QStringLiteral("Links"));
    Align->Items().Add(1, QStringLiteral("Zentriert"));
    Align->Items().Add(2, QStringLiteral("Rechts"));
    Align->SetTextId(1);

    auto *Types = new TZYQImageList(36, 36, Form);
    Types->setObjectName(QStringLiteral("imgl36"));
    Types->AddIcons({QStringLiteral("file-pdf"), QStringLiteral("file-text"), QStringLiteral("file-table")});
    // The line is 54 units high for a 50-unit button, so Place centres it with a small gap; the
    // 36-pixel images need that height.
    TZYQDropDownButton *Output =
        Choice(Line(Card, "pnlOutputType", QStringLiteral("Ausgabetyp"), 54), "dbtnOutputType", 190, Status, 50);
    Output->SetImages(Types);
    // The ids are not in list order, and image indices repeat: CSV and text share image 1, HTML
    // and Excel share image 2. SetTextId(2) therefore selects the PDF entry by id, not by
    // position.
    Output->Items().Add(2, QStringLiteral("PDF-Datei")).ImageIndex = 0;
    Output->Items().AddDelimiter();
    Output->Items().Add(1, QStringLiteral("CSV-Datei")).ImageIndex = 1;
    Output->Items().Add(4, QStringLiteral("Textdatei")).ImageIndex = 1;
    Output->Items().AddDelimiter();
    Output->Items().Add(5, QStringLiteral("HTML-Datei")).ImageIndex = 2;
    Output->Items().Add(6, QStringLiteral("Excel XML-Datei")).ImageIndex = 2;
    Output->SetTextId(2);

    auto *Icons = new TZYQImageList(16, 16, Form);
    Icons->setObjectName(QStringLiteral("imglMenu"));
    Icons->AddIcons({QStringLiteral("profile"), QStringLiteral("open"), QStringLiteral("save"),
                     QStringLiteral("recent"), QStringLiteral("menu"), QStringLiteral("help"),
                     QStringLiteral("options"), QStringLiteral("about")});
    // Two autosized buttons share one line. Their captions and caption images come from
    // CaptionSettings with AllowChange off: index 0 for the profile button and index 4 for the
    // main menu.
    TZYQPanel *Menus = Line(Card, "pnlMenus", QStringLiteral("Menüs"));
    TZYQDropDownButton *Profile = Choice(Menus, "dbtnProfile", 100, Status);
    Profile->SetImages(Icons);
    Profile->SetAutosize(true);
    Profile->CaptionSettings().SetAllowChange(false);
    Profile->CaptionSettings().SetCaption(QStringLiteral("Profil"));
    Profile->CaptionSettings().SetImages(Icons);
    Profile->CaptionSettings().SetImageIndex(0);
    Profile->Items().Add(0, QStringLiteral("Laden...")).ImageIndex = 1;
    Profile->Items().Add(1, QStringLiteral("Speichern...")).ImageIndex = 2;
    Profile->Items().AddDelimiter();
    TPmItemData &Recent = Profile->Items().Add(-1, QStringLiteral("Zuletzt verwendet"));
    Recent.ImageIndex = 3;
    // Ids 1000 and 1001 keep the recent entries apart from the top-level ids 0 and 1 of the same
    // button.
    Recent.List.Add(1000, QStringLiteral("Fotos 2024.qnlp"));
    Recent.List.Add(1001, QStringLiteral("Musiksammlung.qnlp"));
    TZYQDropDownButton *Main = Choice(Menus, "dbtnMainMenu", 100, Status);
    Main->SetImages(Icons);
    Main->SetAutosize(true);
    Main->CaptionSettings().SetAllowChange(false);
    Main->CaptionSettings().SetCaption(QStringLiteral("Menü"));
    Main->CaptionSettings().SetImages(Icons);
    Main->CaptionSettings().SetImageIndex(4);
    Main->Items().Add(0, QStringLiteral("Programmhilfe")).ImageIndex = 5;
    Main->Items().AddDelimiter();
    Main->Items().Add(1, QStringLiteral("Optionen...")).ImageIndex = 6;
    Main->Items().AddDelimiter();
    Main->Items().Add(4, QStringLiteral("Über...")).ImageIndex = 7;

    // A single entry, chosen and then disabled, shows the disabled look of a choice button.
    TZYQDropDownButton *Paper =
        Choice(Line(Card, "pnlPaper", QStringLiteral("Nicht verfügbar")), "dbtnPaperSize", 190, Status);
    Paper->Items().Add(9, QStringLiteral("A4"));
    Paper->SetTextId(9);
    Paper->setEnabled(false);

    TZYQPanel *Compare = Line(Card, "pnlCompare", QStringLiteral("Verknüpfung"));
    // A TBasicLabel holds items like a choice button. Choice only wires drop-down buttons, so its
    // click is connected to the status line here.
    auto *Link = Place(new TBasicLabel(Compare), "lblCompare", DesignSize(80, 30));
    Link->SetHorzTextPadding(0);
    Link->Items().Add(1, QStringLiteral("Beginnt mit"));
    Link->Items().Add(2, QStringLiteral("Endet mit"));
    Link->Items().Add(3, QStringLiteral("Enthält"));
    Link->Items().Add(4, QStringLiteral("Entspricht"));
    Link->SetTextId(3);
    QObject::connect(Link, &TBasicLabel::itemClicked, Status, [Link, Status](int AID) {
        Status->SetCaption(QStringLiteral("Gewählt: %1 (Kennung %2)").arg(Link->Text()).arg(AID));
    });
}

void BuildSymbolCard(TControlGallery &AGallery, QWidget *ARow)
{
    QWidget *Form = AGallery.Form;
    // alClient, unlike the two alLeft cards built before it in the same row.
    TZYQPanel *Card = ::Card(ARow, "pnlSymbols", alClient, QStringLiteral("Symbole und Kacheln"));
    SetAlignWithMargins(Card, true);
    SetMargins(Card, DesignMargins(16, 0, 0, 0));

    // The buttons of the column pages, each bound to an action; the first action is not available.
    auto *Icons = new TZYQImageList(16, 16, Form);
    Icons->setObjectName(QStringLiteral("imglColumns"));
    const QStringList Names{QStringLiteral("move-up"), QStringLiteral("move-down"), QStringLiteral("remove"),
                            QStringLiteral("clear-list")};
    Icons->AddIcons(Names);
    for (const QString &Name : Names)
        Icons->AddIcon(Name, QIcon::Disabled);
    TZYQPanel *Columns = Line(Card, "pnlColumns", QStringLiteral("Spaltenliste"));
    const char *const ButtonNames[] = {"btnMoveUp", "btnMoveDown", "btnRemoveColumn", "btnClearColumnList"};
    const char *const Captions[] = {"Nach oben", "Nach unten", "Entfernen", "Liste leeren"};
    for (int I = 0; I < 4; ++I) {
        auto *Button = Place(new TZYQImageButton(Columns), ButtonNames[I], DesignSize(30, 30));
        // Keeps the centring margins Place computed and narrows only the right gap to 5 units; the
        // later loops do the same.
        SetMargins(Button, QMargins(0, GetMargins(Button).top(), DesignValue(5), GetMargins(Button).bottom()));
        Button->SetTabStop(true);
        Button->Border().SetColor(15914941);
        Button->GradientActive().SetStartColor(16777213);
        Button->GradientActive().SetEndColor(16710121);
        Button->GradientActive().SetHeightPerc(50);
        Button->GradientInactive().SetStartColor(16316664);
        Button->GradientInactive().SetEndColor(16118513);
        Button->GradientInactive().SetHeightPerc(50);
        Button->SetSymbols(Icons);
        Button->SetImageIndex(I);
        Button->SetDisabledImageIndex(4 + I);
        // Each action is parented to the form. The first one is created disabled, and the buttons
        // are bound to them through setAction.
        auto *Action = new QAction(QString::fromUtf8(Captions[I]), Form);
        Action->setEnabled(I != 0);
        Button->setAction(Action);
    }

    // Portrait and landscape: one group, the chosen page in colour.
    auto *Styler = new TZYQCheckBoxStyler(Form);
    Styler->setObjectName(QStringLiteral("ZYQCheckBoxStyler1"));
    auto *Pages = new TZYQImageList(32, 32, Form);
    Pages->setObjectName(QStringLiteral("imglOrientation"));
    Pages->AddIcons({QStringLiteral("portrait"), QStringLiteral("landscape")});
    auto *PagesOff = new TZYQImageList(32, 32, Form);
    PagesOff->setObjectName(QStringLiteral("imglOrientationOff"));
    PagesOff->AddIcons({QStringLiteral("portrait-off"), QStringLiteral("landscape-off")});
    TZYQPanel *Orientation = Line(Card, "pnlOrientation", QStringLiteral("Ausrichtung"), 52);
    const char *const BoxNames[] = {"chkPortrait", "chkLandscape"};
    const char *const BoxCaptions[] = {"Hochformat", "Querformat"};
    for (int I = 0; I < 2; ++I) {
        auto *Box = Place(new TZYQImgCheckBox(Orientation), BoxNames[I], DesignSize(46, 46));
        SetMargins(Box, QMargins(0, GetMargins(Box).top(), DesignValue(4), GetMargins(Box).bottom()));
        Box->SetStyler(Styler);
        Box->SetSymbols(Pages);
        Box->SetSymbolsUnchecked(PagesOff);
        Box->SetImageIndex(I);
        Box->SetGrouped(true);
        // The caption label is created right after its box, and its 14-unit right margin separates
        // the first pair from the second.
        TZYQLabel *Caption =
            Label(Orientation, I == 0 ? "lblPortrait" : "lblLandscape", QString::fromUtf8(BoxCaptions[I]), alLeft);
        Caption->SetHorzTextPadding(0);
        SetAlignWithMargins(Caption, true);
        SetMargins(Caption, DesignMargins(0, 0, 14, 0));
    }

    TZYQPanel *Lists = Line(Card, "pnlListButtons", QStringLiteral("Listenknöpfe"));
    const TLvButtonKind Kinds[] = {lbkUp, lbkDown, lbkPlus, lbkMinus};
    const char *const LvNames[] = {"btnUp", "btnDown", "btnAdd", "btnDelete"};
    for (int I = 0; I < 4; ++I) {
        // The button kind goes to the constructor, in the order of Kinds and LvNames.
        auto *Button = Place(new TLvButton(Kinds[I], Lists), LvNames[I], DesignSize(24, 24));
        SetMargins(Button, QMargins(0, GetMargins(Button).top(), DesignValue(5), GetMargins(Button).bottom()));
    }

    auto *TileIcons = new TZYQImageList(16, 16, Form);
    TileIcons->setObjectName(QStringLiteral("imglTiles"));
    TileIcons->AddIcons({QStringLiteral("folder-add")});
    TZYQPanel *Tiles = Line(Card, "pnlTiles", QStringLiteral("Befehlskachel"), 86);
    // An 80-unit tile in an 86-unit line; its image is shown through HoverInfo, and it is recorded
    // as a hovered sample.
    auto *Tile = Place(new TCmdButton(Tiles), "btnAddFolders", DesignSize(290, 80));
    Tile->SetCaption(QStringLiteral("Ordner hinzufügen"));
    Tile->SetDescription(QStringLiteral("Wählt weitere Ordner zum Auflisten aus"));
    Tile->HoverInfo().SetImages(TileIcons);
    Tile->HoverInfo().SetInactiveIndex(0);
    AGallery.Samples.push_back({Tile, TGallerySample::gsHovered});

    TZYQPanel *Close = Line(Card, "pnlClose", QStringLiteral("Einzeilig"));
    Place(new TZYQSingleCmdButton(Close), "btnClose", DesignSize(120, 34))->SetCaption(QStringLiteral("Schließen"));
}

// The input fields, in two columns: the file-name edit on top, so the balloon of a refused character
// opens over the cards above it.
void BuildFieldCard(TControlGallery &AGallery, QWidget *ARow)
{
    // Two borderless 480-unit columns are aligned left inside the card, and the right one is
    // indented by 16. Every edit is stored in the gallery, and the focused one is also recorded as
    // a focused sample.
    TZYQPanel *Card = ::Card(ARow, "pnlFields", alClient, QStringLiteral("Eingabefelder"));
    TZYQPanel *Left = Panel(Card, "pnlLeftFields", alLeft, 480, 100);
    Left->Border().SetEnabled(false);
    TZYQPanel *Right = Panel(Card, "pnlRightFields", alLeft, 480, 100);
    Right->Border().SetEnabled(false);
    SetAlignWithMargins(Right, true);
    SetMargins(Right, DesignMargins(16, 0, 0, 0));

    AGallery.FileNameEdit =
        Place(new TZYQEdit(Line(Left, "pnlFileName", QStringLiteral("Dateiname"))), "edtFileName", DesignSize(260, 29));
    // SetOnlyFileNames limits what the edit takes; the starting text is one it accepts.
    AGallery.FileNameEdit->SetOnlyFileNames(true);
    AGallery.FileNameEdit->SetText(QStringLiteral("Bericht"));
    AGallery.PlaceholderEdit = Place(new TZYQEdit(Line(Left, "pnlPlaceholder", QStringLiteral("Mit Platzhalter"))),
                                     "edtColumnCaption", DesignSize(260, 29));
    AGallery.PlaceholderEdit->SetTextHint(QStringLiteral("Beschriftung der Spalte"));
    AGallery.FocusedEdit =
        Place(new TZYQEdit(Line(Right, "pnlFocused", QStringLiteral("Mit Fokus"))), "edtTitle", DesignSize(260, 29));
    AGallery.FocusedEdit->SetText(QStringLiteral("Jahresübersicht 2024"));
    AGallery.Samples.push_back({AGallery.FocusedEdit, TGallerySample::gsFocused});
    AGallery.SpinEdit =
        Place(new TZYQSpinEdit(Line(Right, "pnlSpin", QStringLiteral("Drehfeld"))), "spedtMargin", DesignSize(110, 29));
    // MaxValue is set before Value, and TabStop makes the spin edit reachable by keyboard.
    AGallery.SpinEdit->SetMaxValue(1000);
    AGallery.SpinEdit->SetSuffix(QStringLiteral(" mm"));
    AGallery.SpinEdit->SetValue(25);
    AGallery.SpinEdit->SetTabStop(true);
}

} // namespace

// The form has no parent, so whoever receives Gallery.Form owns it and must delete it. Its
// children and image lists are all parented into it.
TControlGallery CreateControlGallery()
{
    TControlGallery Gallery;
    auto *Form = new QWidget;
    Gallery.Form = Form;
    Form->setObjectName(QStringLiteral("frmControlGallery"));
    Form->setWindowTitle(QStringLiteral("Steuerelemente"));
    Form->resize(DesignSize(1400, 940));
    QPalette FormPalette = Form->palette();
    FormPalette.setColor(QPalette::Window, Qt::white);
    Form->setPalette(FormPalette);
    // The align layout is created on the form before any child panel is added.
    new TVclAlignLayout(Form);

    // Header: a gradient band with a bottom line.
    TZYQPanel *Header = Panel(Form, "pnlHeader", alTop, 100, 70);
    Header->SetUseParentColor(false);
    Header->Gradient().SetEnabled(true);
    Header->Gradient().SetHeightPerc(100);
    Header->Gradient().SetEndColor(16250098);
    Header->Border().SetEnabledLines({TBorder::elBottom});
    Header->Border().SetColor(CCardBorder);
    Header->SetPadding(DesignMargins(16, 10, 16, 8));
    TZYQLabel *Title = Label(Header, "lblHeader", QStringLiteral("Steuerelemente"), alTop);
    Title->resize(Title->width(), DesignValue(30));
    Title->SetHorzTextPadding(0);
    Bold(Title, 13);
    Label(Header, "lblHeaderInfo",
          QStringLiteral("Flächen, Rahmen, Beschriftungen und Schaltflächen, aus denen jede Seite besteht"), alTop,
          TCustomZYQLabel::lkDescription)
        ->SetHorzTextPadding(0);

    // Status line: the top line only, text on the left, a link on the right.
    TZYQPanel *Status = Panel(Form, "pnlStatus", alBottom, 100, 30);
    Status->SetBgColor(CCardColor);
    Status->SetUseParentColor(false);
    Status->Border().SetEnabledLines({TBorder::elTop});
    Status->Border().SetColor(CLineColor);
    Status->SetPadding(DesignMargins(12, 0, 12, 0));
    // ChoiceStatus is aligned left, and both Choice and the link label write into it. The help
    // link and then PointerStatus are aligned right, and PointerStatus's 24-unit right margin
    // spaces it from the link.
    Gallery.ChoiceStatus = Label(Status, "lblStatus", QStringLiteral("Bereit"), alLeft, TCustomZYQLabel::lkDescription);
    Label(Status, "lblHelp", QStringLiteral("Hilfe"), alRight, TCustomZYQLabel::lkLink)->SetHorzAlignment(haRight);
    // Left of the help link: the name of the control under the pointer, from the hint component.
    Gallery.PointerStatus =
        Label(Status, "lblPointer", QStringLiteral("Unter dem Zeiger: -"), alRight, TCustomZYQLabel::lkDescription);
    SetAlignWithMargins(Gallery.PointerStatus, true);
    SetMargins(Gallery.PointerStatus, DesignMargins(0, 0, 24, 0));

    TZYQPanel *Body = Panel(Form, "pnlBody", alClient, 100, 100);
    Body->Border().SetEnabled(false);
    Body->SetPadding(DesignMargins(16, 14, 16, 14));

    // The body holds three rows: the top row is 362 units high at the top, the field row is 126
    // units high at the bottom, and the bottom row fills what remains between them. The last two
    // each get a 16-unit top gap.
    TZYQPanel *TopRow = Panel(Body, "pnlTopRow", alTop, 100, 362);
    TopRow->Border().SetEnabled(false);
    TZYQPanel *FieldRow = Panel(Body, "pnlFieldRow", alBottom, 100, 126);
    FieldRow->Border().SetEnabled(false);
    SetAlignWithMargins(FieldRow, true);
    SetMargins(FieldRow, DesignMargins(0, 16, 0, 0));
    TZYQPanel *BottomRow = Panel(Body, "pnlBottomRow", alClient, 100, 100);
    BottomRow->Border().SetEnabled(false);
    SetAlignWithMargins(BottomRow, true);
    SetMargins(BottomRow, DesignMargins(0, 16, 0, 0));

    TZYQPanel *Panels = Card(TopRow, "pnlPanels", alLeft, QStringLiteral("Flächen und Rahmen"));
    Panels->resize(DesignValue(330), Panels->height());
    // The panel samples stack in the order they are created, each restyled from Sample's white
    // default.
    TZYQPanel *Flat = Sample(Panels, "pnlFlat", QStringLiteral("Einfarbig, eckiger Rahmen"));
    Flat->Border().SetColor(CLineColor);
    TZYQPanel *Gradient = Sample(Panels, "pnlGradient", QStringLiteral("Farbverlauf"));
    Gradient->Gradient().SetEnabled(true);
    Gradient->Gradient().SetStartColor(0xFFFFFF);
    Gradient->Gradient().SetEndColor(15780518);
    Gradient->Gradient().SetHeightPerc(100);
    Gradient->Border().SetColor(CCardBorder);
    TZYQPanel *Rounded = Sample(Panels, "pnlRounded", QStringLiteral("Runder Rahmen"));
    Rounded->Border().SetRounded(true);
    Rounded->Border().SetColor(12497833);
    // The look of the choice buttons: rounded, with a colour run over nine tenths of the height.
    TZYQPanel *Choice = Sample(Panels, "pnlChoice", QStringLiteral("Runder Rahmen mit Farbverlauf"));
    Choice->Border().SetRounded(true);
    Choice->Border().SetColor(12497833);
    Choice->Gradient().SetEnabled(true);
    Choice->Gradient().SetStartColor(16250098);
    Choice->Gradient().SetEndColor(15657446);
    // The gradient covers 90 percent of the height here, against 100 for the gradient sample above
    // it.
    Choice->Gradient().SetHeightPerc(90);
    TZYQPanel *Line = Sample(Panels, "pnlLine", QStringLiteral("Nur die untere Linie"));
    Line->SetBgColor(CCardColor);
    Line->Border().SetEnabledLines({TBorder::elBottom});
    Line->Border().SetColor(CLineColor);

    // The labels card is alClient and created before BuildMenuCard adds the right-aligned menu
    // card to the same row. It takes the width left between the panels card and the menu card, and
    // its 16-unit margin separates it from the panels card.
    TZYQPanel *Labels = Card(TopRow, "pnlLabels", alClient, QStringLiteral("Beschriftungen"));
    BuildMenuCard(Gallery, TopRow);
    SetAlignWithMargins(Labels, true);
    SetMargins(Labels, DesignMargins(16, 0, 0, 0));
    Row(Labels, "pnlInfo", QStringLiteral("Angabe"), QStringLiteral("/home/anna/Bilder/Urlaub 2024"),
        TCustomZYQLabel::lkInfo);
    Row(Labels, "pnlValue", QStringLiteral("Wert"), QStringLiteral("1.284 Dateien, 3,2 GB"), TCustomZYQLabel::lkValue);
    TZYQLabel *Description =
        Row(Labels, "pnlDescription", QStringLiteral("Beschreibung"),
            QStringLiteral("Listet die Dateien der gewählten Ordner auf"), TCustomZYQLabel::lkDescription);
    // Only the description sample is made italic; the other rows keep the kind's font.
    QFont Italic = Description->font();
    Italic.setItalic(true);
    Description->setFont(Italic);
    Row(Labels, "pnlLink", QStringLiteral("Verknüpfung"), QStringLiteral("Profil öffnen"), TCustomZYQLabel::lkLink);
    Gallery.HoverLink = Row(Labels, "pnlLinkHovered", QStringLiteral("Unter dem Zeiger"),
                            QStringLiteral("Vorlage wählen"), TCustomZYQLabel::lkLink);
    Row(Labels, "pnlLinkDisabled", QStringLiteral("Nicht verfügbar"), QStringLiteral("Bericht drucken"),
        TCustomZYQLabel::lkLink)
        ->setEnabled(false);
    Gallery.TrimmedLabel = Row(Labels, "pnlTrimmed", QStringLiteral("Gekürzt"),
                               QStringLiteral("/home/anna/Dokumente/Projekte/Quillon/Berichte/2024/Jahresübersicht der "
                                              "Abteilungen und Standorte.pdf"),
                               TCustomZYQLabel::lkInfo);
    // With autosize off, the label keeps the row's width instead of growing to fit the long path.
    Gallery.TrimmedLabel->SetAutoSize(false);
    TZYQLabel *Right = Row(Labels, "pnlRight", QStringLiteral("Rechtsbündig"), QStringLiteral("12.345.678 Bytes"),
                           TCustomZYQLabel::lkValue);
    Right->SetHorzAlignment(haRight);
    // The wrapped text fills what the rows leave of the card, starting 10 units below the last
    // row.
    TZYQLabel *Wrapped = Label(Labels, "lblWrapped",
                               QStringLiteral("Lange Beschreibungen werden an Leerzeichen umbrochen; was keinen "
                                              "Platz mehr findet, endet mit drei Punkten."),
                               alClient, TCustomZYQLabel::lkDescription);
    Wrapped->SetWordWrap(true);
    Wrapped->SetHorzTextPadding(0);
    Wrapped->SetVertAlignment(vaTop);
    SetAlignWithMargins(Wrapped, true);
    SetMargins(Wrapped, DesignMargins(0, 10, 0, 0));

    // Samples gathers (widget, state) pairs in build order: this link first, then the button rows,
    // the command tile and the focused edit.
    Gallery.Samples.push_back({Gallery.HoverLink, TGallerySample::gsHovered});

    // The button and choice cards are aligned left in this order, and the symbol card then fills
    // the rest of the bottom row.
    BuildButtonCard(Gallery, BottomRow);
    BuildChoiceCard(Gallery, BottomRow);
    BuildSymbolCard(Gallery, BottomRow);
    BuildFieldCard(Gallery, FieldRow);

    // The hint component belongs to the form. Its hint signal carries the name of the control
    // under the pointer, and an empty name shows as "-".
    Gallery.Hints = new TZyqHints(Form);
    TZYQLabel *Pointer = Gallery.PointerStatus;
    QObject::connect(Gallery.Hints, &TZyqHints::hint, Pointer, [Pointer](const QString &AName) {
        const QString Caption = QStringLiteral("Unter dem Zeiger: ") + (AName.isEmpty() ? QStringLiteral("-") : AName);
        // The hint comes with every move; the label repaints only for a new name.
        if (Pointer->Caption() != Caption)
            Pointer->SetCaption(Caption);
    });
    // Run comes after the connection, so every hint emitted from then on reaches the pointer
    // label.
    Gallery.Hints->Run();

    // finishLoading runs once, after every child, image list and connection of the form exists.
    finishLoading(Form);
    return Gallery;
}

namespace {

// The list fills its card 4 units below the title. It takes the page colours, shows names without
// extension by default, and offers eight file properties, each with its short caption, as the
// choices for a row.
TZYQFilter *FilterList(QWidget *ACard, const char *AName)
{
    auto *List = new TZYQFilter(ACard);
    List->setObjectName(QString::fromLatin1(AName));
    SetAlign(List, alClient);
    SetAlignWithMargins(List, true);
    SetMargins(List, DesignMargins(0, 4, 0, 0));
    // What the filter pages give their lists.
    List->ItemSettings().SetPageColors();
    List->ItemSettings().SetDefaultTextId(sokNameWithoutExt);
    for (TFileProperty Property : {sokName, sokNameWithoutExt, sokExtension, sokSize, sokModificationDate,
                                   sokCreationDate, sokImageWidth, sokImageHeight})
        List->DataList().Add(Property, GetPropertyShortCaption(Property));
    return List;
}

// Three criteria are built into a local list and handed to the filter: name contains "foo", size
// greater than 5 MB, and modified after the compact date-time text given.
void ShowSampleCriteria(TZYQFilter *AList)
{
    TFilterItemList Items;
    TFilterItem *Name = Items.Add();
    Name->SetFileProperty(sokName);
    Name->SetCompareType(cmpContainsStr);
    Name->SetText(QStringLiteral("foo"));
    TFilterItem *Size = Items.Add();
    Size->SetFileProperty(sokSize);
    Size->SetCompareType(cmpGreaterThan);
    Size->SetText(QStringLiteral("5"));
    Size->SetSizeUnit(suMegaByte);
    TFilterItem *Date = Items.Add();
    Date->SetFileProperty(sokModificationDate);
    Date->SetCompareType(cmpGreaterThan);
    Date->SetText(QStringLiteral("20240301T083000"));
    AList->SetFilterItemList(Items);
}

} // namespace

TFilterGallery CreateFilterGallery()
{
    TFilterGallery Gallery;
    auto *Form = new QWidget;
    Gallery.Form = Form;
    Form->setObjectName(QStringLiteral("frmFilterGallery"));
    Form->setWindowTitle(QStringLiteral("Filterkriterien"));
    // A second parentless form, owned like the control gallery's by whoever takes Gallery.Form.
    Form->resize(DesignSize(1100, 420));
    QPalette FormPalette = Form->palette();
    FormPalette.setColor(QPalette::Window, Qt::white);
    Form->setPalette(FormPalette);
    new TVclAlignLayout(Form);

    TZYQPanel *Body = Panel(Form, "pnlBody", alClient, 100, 100);
    Body->Border().SetEnabled(false);
    Body->SetPadding(DesignMargins(16, 14, 16, 14));

    // The left card has a fixed width of 520 units and the full-height list.
    TZYQPanel *Full = Card(Body, "pnlFilter", alLeft, QStringLiteral("Filterkriterien"));
    Full->resize(DesignValue(520), Full->height());
    Gallery.List = FilterList(Full, "propFilter");

    TZYQPanel *Short = Card(Body, "pnlShortFilter", alClient, QStringLiteral("Mehr Kriterien, als Platz haben"));
    SetAlignWithMargins(Short, true);
    SetMargins(Short, DesignMargins(16, 0, 0, 0));
    TZYQLabel *Note =
        Label(Short, "lblNote", QStringLiteral("Passen die Zeilen nicht in die Liste, erscheint die Bildlaufleiste."),
              alTop, TCustomZYQLabel::lkDescription);
    Note->SetHorzTextPadding(0);
    // The 120-unit bottom spacer takes height from the short list, so its three rows exceed the
    // space, as the note above it says.
    TZYQPanel *Spacer = Panel(Short, "pnlSpacer", alBottom, 100, 120);
    Spacer->Border().SetEnabled(false);
    Gallery.ShortList = FilterList(Short, "propShortFilter");

    finishLoading(Form);
    // The criteria are set only after finishLoading, and both lists get the same three.
    ShowSampleCriteria(Gallery.List);
    ShowSampleCriteria(Gallery.ShortList);
    return Gallery;
}
