/*
 * Builds the output type page. On the left is the paper: margins, vertical spacing, orientation
 * tiles, and a paper size with optional custom width and height. On the right is the output type
 * drop-down. ShowProfile copies the profile into the controls while FLoading is set. Every control
 * change goes through WritePage, which copies all controls back into the profile but returns early
 * while FLoading is set, so filling the controls never writes partial values. Length fields take
 * their ranges and suffixes in the options' unit, refreshed on show, on a unit change and on a
 * language change. Choosing an output type writes the page, shows that type's settings page and
 * announces msgExportTypeChanged. That message also decides whether the paper column is shown.
 */
#include "frmOutputType.h"

#include "ProfileLimits.h"
#include "QEM.RTL.FastReport.Export.h"
#include "QEM.RTL.FastReport.Page.h"
#include "QEM.RTL.FastReport.Types.h"
#include "QEM.RTL.Metrics.h"
#include "QEM.RTL.Translation.h"
#include "ZYQCmdImage.h"
#include "ZYQDropDownButton.h"
#include "ZYQSpinEdit.h"
#include "ZYQ_ImageList.h"
#include "private/ExportPageKit.h"
#include "private/PageWidgets.h"
#include "uDesignSize.h"
#include "uModelRequests.h"
#include "uPageServices.h"
#include "uProfile.h"
#include "uUser.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TFormOutputType *FormOutputType = nullptr;

namespace {

using PageWidgets::NewLabel;

// The same captions BuildMenus translates for the type items, registered through RegisterTexts.
const char *const CTexts[] = {"PDF-Datei", "XLS-Datei", "CSV-Datei", "Textdatei", "HTML-Datei", "Excel XML-Datei"};

// A 96 by 24 spin edit that is a tab stop. The range given here is replaced for the length fields
// by ApplyLengthRanges.
TZYQSpinEdit *NewSpinEdit(QWidget *AParent, const char *AName, int AMin, int AMax)
{
    auto *Edit = new TZYQSpinEdit(AParent);
    Edit->setObjectName(QString::fromLatin1(AName));
    Edit->SetMinValue(AMin);
    Edit->SetMaxValue(AMax);
    Edit->setFixedSize(DesignSize(96, 24));
    Edit->SetTabStop(true);
    return Edit;
}

} // namespace

TFormOutputType::TFormOutputType(QWidget *AParent) : TRegisteredForm(AParent)
{
    setObjectName(QStringLiteral("FormOutputType"));
    RegisterTexts(CTexts);

    // Image index 0 is used for PDF, 1 for CSV and text, and 2 for XLS, HTML and Excel XML (see
    // AddType in BuildMenus).
    imgl36 = new TZYQImageList(36, 36, this);
    imgl36->setObjectName(QStringLiteral("imgl36"));
    imgl36->AddIcons({QStringLiteral("file-pdf"), QStringLiteral("file-text"), QStringLiteral("file-table")});
    // Index 0 is portrait and 1 is landscape in both lists, matching the tiles' SetImageIndex
    // values.
    imglOrientation = new TZYQImageList(32, 32, this);
    imglOrientation->AddIcons({QStringLiteral("portrait"), QStringLiteral("landscape")});
    imglOrientationOff = new TZYQImageList(32, 32, this);
    imglOrientationOff->AddIcons({QStringLiteral("portrait-off"), QStringLiteral("landscape-off")});
    CheckBoxStyler = new TZYQCheckBoxStyler(this);

    // Left the paper: margins, orientation, size and spacing; right the output type and its settings.
    pnlPage = new QWidget(this);
    pnlPage->setObjectName(QStringLiteral("pnlPage"));
    auto *Page = new QGridLayout(pnlPage);
    Page->setContentsMargins(DesignMargins(10, 10, 10, 10));
    Page->setHorizontalSpacing(DesignValue(6));
    Page->setVerticalSpacing(DesignValue(5));

    lblMargins = NewLabel(pnlPage, "lblMargins", "Seitenränder:", true);
    lblLeftMargin = NewLabel(pnlPage, "lblLeftMargin", "Links:");
    lblRightMargin = NewLabel(pnlPage, "lblRightMargin", "Rechts:");
    lblTopMargin = NewLabel(pnlPage, "lblTopMargin", "Oben:");
    lblBottomMargin = NewLabel(pnlPage, "lblBottomMargin", "Unten:");
    // The length fields take their ranges in the options' unit (ApplyLengthRanges).
    const TValueRange Margin = ProfileLimits::Margin.In(typMillimeter);
    spedtLeftMargin = NewSpinEdit(pnlPage, "spedtLeftMargin", Margin.Min, Margin.Max);
    spedtRightMargin = NewSpinEdit(pnlPage, "spedtRightMargin", Margin.Min, Margin.Max);
    spedtTopMargin = NewSpinEdit(pnlPage, "spedtTopMargin", Margin.Min, Margin.Max);
    spedtBottomMargin = NewSpinEdit(pnlPage, "spedtBottomMargin", Margin.Min, Margin.Max);
    Page->addWidget(lblMargins, 0, 0, 1, 4);
    Page->addWidget(lblLeftMargin, 1, 0);
    Page->addWidget(spedtLeftMargin, 1, 1);
    Page->addWidget(lblRightMargin, 1, 2);
    Page->addWidget(spedtRightMargin, 1, 3);
    Page->addWidget(lblTopMargin, 2, 0);
    Page->addWidget(spedtTopMargin, 2, 1);
    Page->addWidget(lblBottomMargin, 2, 2);
    Page->addWidget(spedtBottomMargin, 2, 3);

    lblVSpace = NewLabel(pnlPage, "lblVSpace", "Vertikaler Abstand:");
    // The vertical spacing keeps this range in every unit. ApplyLengthRanges and
    // UpdateUnitSuffixes leave this field alone.
    spedtVSpace =
        NewSpinEdit(pnlPage, "spedtVSpace", ProfileLimits::VerticalPESpace.Min, ProfileLimits::VerticalPESpace.Max);
    Page->addWidget(lblVSpace, 3, 0, 1, 3);
    Page->addWidget(spedtVSpace, 3, 3);

    // The orientation tiles form a group of their own (grouped image check boxes share their parent).
    lblOrientation = NewLabel(pnlPage, "lblOrientation", "Ausrichtung:", true);
    pnlOrientation = new QWidget(pnlPage);
    pnlOrientation->setObjectName(QStringLiteral("pnlOrientation"));
    auto *Tiles = new QGridLayout(pnlOrientation);
    Tiles->setContentsMargins(0, 0, 0, 0);
    Tiles->setHorizontalSpacing(DesignValue(10));
    Tiles->setVerticalSpacing(DesignValue(2));
    // Each tile is 56 by 48 and shows the checked or unchecked image list at the same index. A
    // click goes to chkOrientationClick, which writes the whole page.
    auto NewTile = [this](const char *AName, int AIndex) {
        auto *Tile = new TZYQImgCheckBox(pnlOrientation);
        Tile->setObjectName(QString::fromLatin1(AName));
        Tile->SetSymbols(imglOrientation);
        Tile->SetSymbolsUnchecked(imglOrientationOff);
        Tile->SetImageIndex(AIndex);
        Tile->SetStyler(CheckBoxStyler);
        Tile->setFixedSize(DesignSize(56, 48));
        Tile->SetGrouped(true);
        connect(Tile, &TZYQImgCheckBox::clicked, this, [this] { chkOrientationClick(); });
        return Tile;
    };
    chkPortrait = NewTile("chkPortrait", 0);
    chkLandscape = NewTile("chkLandscape", 1);
    lblPortrait = NewLabel(pnlOrientation, "lblPortrait", "Hochformat");
    lblLandscape = NewLabel(pnlOrientation, "lblLandscape", "Querformat");
    Tiles->addWidget(chkPortrait, 0, 0, Qt::AlignHCenter);
    Tiles->addWidget(chkLandscape, 0, 1, Qt::AlignHCenter);
    Tiles->addWidget(lblPortrait, 1, 0, Qt::AlignHCenter);
    Tiles->addWidget(lblLandscape, 1, 1, Qt::AlignHCenter);
    // Column 4 is an empty 14-wide gap between the margin fields (columns 0 to 3) and the
    // orientation in column 5.
    Page->setColumnMinimumWidth(4, DesignValue(14));
    Page->addWidget(lblOrientation, 0, 5);
    Page->addWidget(pnlOrientation, 1, 5, 3, 1, Qt::AlignLeft | Qt::AlignTop);

    lblPaperSize = NewLabel(pnlPage, "lblPaperSize", "Größe:", true);
    dbtnPaperSize = new TZYQDropDownButton(pnlPage);
    dbtnPaperSize->setObjectName(QStringLiteral("dbtnPaperSize"));
    dbtnPaperSize->setFixedSize(DesignSize(150, 25));
    dbtnPaperSize->SetTabStop(true);
    pnlCustomSize = new QWidget(pnlPage);
    pnlCustomSize->setObjectName(QStringLiteral("pnlCustomSize"));
    auto *Custom = new QGridLayout(pnlCustomSize);
    Custom->setContentsMargins(0, 0, 0, 0);
    Custom->setHorizontalSpacing(DesignValue(6));
    Custom->setVerticalSpacing(DesignValue(5));
    lblPaperWidth = NewLabel(pnlCustomSize, "lblPaperWidth", "Breite:");
    lblPaperHeight = NewLabel(pnlCustomSize, "lblPaperHeight", "Höhe:");
    const TValueRange Paper = ProfileLimits::PaperLength.In(typMillimeter);
    spedtPaperWidth = NewSpinEdit(pnlCustomSize, "spedtPaperWidth", Paper.Min, Paper.Max);
    spedtPaperHeight = NewSpinEdit(pnlCustomSize, "spedtPaperHeight", Paper.Min, Paper.Max);
    Custom->addWidget(lblPaperWidth, 0, 0);
    Custom->addWidget(spedtPaperWidth, 0, 1);
    Custom->addWidget(lblPaperHeight, 1, 0);
    Custom->addWidget(spedtPaperHeight, 1, 1);
    Custom->setColumnStretch(2, 1);
    // The size goes below the margins and a custom size below the orientation, so the output type's settings
    // beside them keep room for their tabs at the window's first size.
    Page->setRowMinimumHeight(4, DesignValue(6));
    // Row 4 is a 6-high gap under the vertical spacing, and row 8 takes the spare height so the
    // rows stay at the top.
    Page->addWidget(lblPaperSize, 5, 0, 1, 4);
    Page->addWidget(dbtnPaperSize, 6, 0, 1, 4, Qt::AlignLeft);
    Page->addWidget(pnlCustomSize, 5, 5, 3, 1, Qt::AlignLeft | Qt::AlignTop);
    Page->setRowStretch(8, 1);
    // The paper column takes no more width than it needs, leaving the stretch of the row below to
    // the output settings column.
    pnlPage->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);

    pnlOutputSettings = new QWidget(this);
    pnlOutputSettings->setObjectName(QStringLiteral("pnlOutputSettings"));
    auto *TypeColumn = new QVBoxLayout(pnlOutputSettings);
    TypeColumn->setContentsMargins(DesignMargins(10, 10, 10, 0));
    TypeColumn->setSpacing(DesignValue(4));
    pnlOutputType = new QWidget(pnlOutputSettings);
    pnlOutputType->setObjectName(QStringLiteral("pnlOutputType"));
    auto *TypeRow = new QHBoxLayout(pnlOutputType);
    TypeRow->setContentsMargins(0, 0, 0, 0);
    TypeRow->setSpacing(DesignValue(8));
    lblOutputType = NewLabel(pnlOutputType, "lblOutputType", "Ausgabetyp:", true);
    dbtnOutputType = new TZYQDropDownButton(pnlOutputType);
    dbtnOutputType->setObjectName(QStringLiteral("dbtnOutputType"));
    dbtnOutputType->SetImages(imgl36);
    dbtnOutputType->setFixedSize(DesignSize(200, 52));
    dbtnOutputType->SetTabStop(true);
    TypeRow->addWidget(lblOutputType);
    TypeRow->addWidget(dbtnOutputType);
    TypeRow->addStretch(1);
    TypeColumn->addWidget(pnlOutputType);

    auto *Columns = new QHBoxLayout(this);
    Columns->setContentsMargins(0, 0, 0, 0);
    Columns->setSpacing(0);
    Columns->addWidget(pnlPage);
    Columns->addWidget(pnlOutputSettings, 1);

    // Each of the seven fields writes the page and asks for a new report.
    for (TZYQSpinEdit *Edit : {spedtLeftMargin, spedtRightMargin, spedtTopMargin, spedtBottomMargin, spedtPaperWidth,
                               spedtPaperHeight, spedtVSpace})
        connect(Edit, &TZYQSpinEdit::changed, this, [this] { spedtChange(); });
    connect(dbtnPaperSize, &TZYQDropDownButton::itemClicked, this, [this](int AID) { dbtnPaperSizeClick(AID); });
    connect(dbtnOutputType, &TZYQDropDownButton::itemClicked, this, [this](int AID) { dbtnOutputTypeClick(AID); });

    Register(FormOutputType);
    DockAndJoinBus(this);
    FLoading = false;
    BuildMenus();
    // The custom size fields stay hidden until a profile with PaperSizeCustom is shown or chosen.
    pnlCustomSize->hide();
}

void TFormOutputType::OnMessage(const TMsgInfo &AMsg)
{
    switch (AMsg.Msg) {
    case msgProfileLoaded:
        ShowProfile();
        break;
    case msgExportTypeChanged:
        UpdatePageVisibility();
        break;
    case msgTypeUnitChanged:
        // The profile's lengths were converted to the new unit: the fields must not write the old numbers back,
        // and their ranges are the new unit's.
        ShowLengths();
        // A unit change also needs the new suffixes and unit names, so it continues into the
        // language case.
        [[fallthrough]];
    case msgLanguageChanged:
        UpdateUnitSuffixes();
        BuildMenus();
        // "Ausrichtung:" of the columns reads "Alignment:"; the paper's is an orientation.
        if (LanguageManager && LanguageManager->Language() == lngEn)
            lblOrientation->setText(QStringLiteral("Orientation:"));
        break;
    default:
        break;
    }
}

void TFormOutputType::showEvent(QShowEvent *AEvent)
{
    QWidget::showEvent(AEvent);
    ApplyLengthRanges();
}

void TFormOutputType::ApplyLengthRanges()
{
    const TTypeUnit Unit = CurrentTypeUnit();
    const TValueRange Paper = ProfileLimits::PaperLength.In(Unit);
    const TValueRange Margin = ProfileLimits::Margin.In(Unit);
    // A value a new range moves is shown moved; the profile keeps its own until the page writes it.
    const bool WasLoading = FLoading;
    FLoading = true;
    for (TZYQSpinEdit *Edit : {spedtPaperWidth, spedtPaperHeight}) {
        Edit->SetMinValue(Paper.Min);
        Edit->SetMaxValue(Paper.Max);
    }
    for (TZYQSpinEdit *Edit : {spedtLeftMargin, spedtRightMargin, spedtTopMargin, spedtBottomMargin}) {
        Edit->SetMinValue(Margin.Min);
        Edit->SetMaxValue(Margin.Max);
    }
    FLoading = WasLoading;
}

void TFormOutputType::BuildMenus()
{
    // Clear drops the selection, so the shown ids are kept and reselected. A language change
    // therefore keeps, for example, HTML and A4 selected.
    const int ShownType = dbtnOutputType->TextId();
    TPmItemDataList &Types = dbtnOutputType->Items();
    Types.Clear();
    auto AddType = [&Types](TExportType AType, const char *ACaption, int AImage) {
        Types.Add(int(AType), TranslatedText(QString::fromUtf8(ACaption))).ImageIndex = AImage;
    };
    AddType(expPdf, "PDF-Datei", 0);
    Types.AddDelimiter();
    AddType(expCsv, "CSV-Datei", 1);
    AddType(expTxt, "Textdatei", 1);
    Types.AddDelimiter();
    // XLS is offered only when Excel is installed; ShowProfile shows an XLS profile as Excel XML
    // otherwise.
    if (Settings && Settings->FrExport().ExcelInstalled())
        AddType(expXls, "XLS-Datei", 2);
    AddType(expHtml, "HTML-Datei", 2);
    AddType(expXml, "Excel XML-Datei", 2);
    dbtnOutputType->SetTextId(ShownType);
    ExportPageKit::FitButtonToItems(dbtnOutputType, 200);

    const int ShownPaper = dbtnPaperSize->TextId();
    TPmItemDataList &Papers = dbtnPaperSize->Items();
    Papers.Clear();
    const std::pair<int, const char *> PaperItems[] = {
        {66, "A2"}, {8, "A3"}, {9, "A4"}, {11, "A5"}, {1, "Letter"}, {PaperSizeCustom, "Benutzerdefiniert"}};
    for (const auto &[Code, Caption] : PaperItems)
        Papers.Add(Code, TranslatedText(QString::fromUtf8(Caption)).toUpper());
    dbtnPaperSize->SetTextId(ShownPaper);
    ExportPageKit::FitButtonToItems(dbtnPaperSize, 150);
}

void TFormOutputType::UpdateUnitSuffixes()
{
    // A leading space keeps the number and the unit's short name apart in every length field.
    const QString Suffix = QLatin1Char(' ') + GetTypeUnitName(CurrentTypeUnit(), /*AShort=*/true);
    for (TZYQSpinEdit *Edit :
         {spedtPaperWidth, spedtPaperHeight, spedtLeftMargin, spedtRightMargin, spedtTopMargin, spedtBottomMargin})
        Edit->SetSuffix(Suffix);
}

void TFormOutputType::UpdatePageVisibility()
{
    if (!Profile)
        return;
    // The paper column is shown only for export types with the efPageSettings feature.
    pnlPage->setVisible(HasExportTypeFeature(GetExportTypeFeatures(Profile->ExportType()), efPageSettings));
}

void TFormOutputType::ShowProfile()
{
    if (!Profile)
        return;
    FLoading = true;
    // Without a spreadsheet program an XLS profile is shown as Excel XML; the profile keeps XLS until the
    // page is written back.
    TExportType Shown = Profile->ExportType();
    if (Shown == expXls && !(Settings && Settings->FrExport().ExcelInstalled()))
        Shown = expXml;
    dbtnOutputType->SetTextId(int(Shown));
    // Shows that type's settings page. WritePage returns at once inside it because FLoading is
    // set, so the profile keeps its own type, including XLS.
    dbtnOutputTypeClick(int(Shown));

    const TPageInfo &PageInfo = Profile->Page();
    spedtVSpace->SetValue(Profile->VerticalPESpace());
    chkPortrait->SetChecked(PageInfo.Orientation() == poPortrait);
    chkLandscape->SetChecked(PageInfo.Orientation() == poLandscape);
    dbtnPaperSize->SetTextId(PageInfo.PaperSize());
    // Lengths come after the ranges inside ShowLengths. The custom fields are shown only for
    // PaperSizeCustom.
    ShowLengths();
    pnlCustomSize->setVisible(PageInfo.PaperSize() == PaperSizeCustom);
    FLoading = false;
    // Sent after FLoading is cleared, so receivers such as UpdatePageVisibility see a fully filled
    // page.
    Messenger->InformReceivers(msgExportTypeChanged);
}

void TFormOutputType::ShowLengths()
{
    if (!Profile)
        return;
    // The ranges are set before the values, so each value is checked against the current unit's
    // range rather than the previous unit's.
    ApplyLengthRanges();
    const bool WasLoading = FLoading;
    FLoading = true;
    const TPageInfo &PageInfo = Profile->Page();
    spedtPaperWidth->SetValue(PageInfo.PaperWidth());
    spedtPaperHeight->SetValue(PageInfo.PaperHeight());
    const TPageMargins &Margins = PageInfo.Margins();
    spedtLeftMargin->SetValue(Margins.Left());
    spedtRightMargin->SetValue(Margins.Right());
    spedtTopMargin->SetValue(Margins.Top());
    spedtBottomMargin->SetValue(Margins.Bottom());
    FLoading = WasLoading;
}

void TFormOutputType::WritePage(bool ARequestReport)
{
    if (FLoading || !Profile)
        return;
    // Only ids strictly between expNone and ExportTypeCount are written. No selection or any other
    // id leaves the profile's type as it is.
    if (dbtnOutputType->TextId() > int(expNone) && dbtnOutputType->TextId() < ExportTypeCount)
        Profile->SetExportType(TExportType(dbtnOutputType->TextId()));
    Profile->SetVerticalPESpace(int32_t(spedtVSpace->Value()));
    TPageInfo &PageInfo = Profile->Page();
    PageInfo.SetOrientation(chkPortrait->Checked() ? poPortrait : poLandscape);
    PageInfo.SetPaperSize(dbtnPaperSize->TextId());
    // Width and height are stored only for a custom size; a standard size leaves the stored custom
    // lengths untouched.
    if (dbtnPaperSize->TextId() == PaperSizeCustom) {
        PageInfo.SetPaperWidth(int32_t(spedtPaperWidth->Value()));
        PageInfo.SetPaperHeight(int32_t(spedtPaperHeight->Value()));
    }
    TPageMargins &Margins = PageInfo.Margins();
    Margins.SetLeft(int32_t(spedtLeftMargin->Value()));
    Margins.SetRight(int32_t(spedtRightMargin->Value()));
    Margins.SetTop(int32_t(spedtTopMargin->Value()));
    Margins.SetBottom(int32_t(spedtBottomMargin->Value()));
    // Sent on every write, whatever control changed.
    Messenger->InformReceivers(msgColumnWidthChanged);
    // dbtnOutputTypeClick passes false because it requests the update itself after switching the
    // settings page.
    if (ARequestReport)
        RequestReportUpdate();
}

void TFormOutputType::spedtChange() { WritePage(true); }

void TFormOutputType::chkOrientationClick() { WritePage(true); }

void TFormOutputType::dbtnPaperSizeClick(int AID)
{
    pnlCustomSize->setVisible(AID == PaperSizeCustom);
    // Choosing a custom size starts both fields at the smallest paper length in the current unit.
    // They are set while FLoading is on, then stored by the WritePage below.
    if (AID == PaperSizeCustom) {
        // The smallest paper, in the options' unit.
        const int32_t Smallest = ProfileLimits::PaperLength.In(CurrentTypeUnit()).Min;
        const bool WasLoading = FLoading;
        FLoading = true;
        spedtPaperWidth->SetValue(Smallest);
        spedtPaperHeight->SetValue(Smallest);
        FLoading = WasLoading;
    }
    WritePage(true);
}

void TFormOutputType::dbtnOutputTypeClick(int AID)
{
    // The page is written first, so the profile holds the new type before its settings page is
    // shown and the message goes out.
    WritePage(false);
    ShowExportPage(TExportType(AID));
    Messenger->InformReceivers(msgExportTypeChanged);
    RequestReportUpdate();
}
