/*
 * Models the report's columns and checks whether they fit on the page. Each column holds a file
 * property, a width in the options' length unit, an alignment and an optional caption. The list
 * owns its columns and sums their widths in report units. CheckWidthValidity compares that sum,
 * for the current profile, with the printable width of the profile's page and announces the result
 * on the message bus. Every list owns a notifier that re-runs this check whenever a width-related
 * message arrives. The catalogue is built once from the property groups, with each entry tagged
 * with its group name and group index.
 */
#include "uColumns.h"

#include "QEM.RTL.EnumNames.h"
#include "QEM.RTL.FastReport.Page.h"
#include "QEM.RTL.FastReport.Types.h"
#include "QEM.RTL.PublishedProperties.h"
#include "QEM.RTL.Translation.h"
#include "ReportTypes.h"
#include "uFilePropertyGroups.h"
#include "uProfile.h"
#include "uUser.h"

#include <algorithm>
#include <cmath>
#include <mutex>

// Created by CreateColumnCatalog; FreeColumnCatalog deletes it and sets it back to nullptr.
TColumnInfoList *ColumnCatalog = nullptr;

namespace {

// The index equals the TAlignment value, so this order must match the enum; three entries are
// assumed wherever it is used.
const char *const GAlignmentNames[] = {"taLeftJustify", "taRightJustify", "taCenter"};

// Stays nullptr until a source is installed; WidthAsExtended then yields 0 for every calculated
// width.
TCalculatedWidthSource GCalculatedWidthSource = nullptr;

// Whole millimetres of a report width that is a multiple of a millimetre up to rounding noise.
int64_t WholeMillimetresRoundedUp(double AReportUnits)
{
    // The tiny subtraction keeps float noise from adding a millimetre: a value just above 25 mm
    // gives 25, not 26.
    return int64_t(std::ceil(AReportUnits / ReportUnitsPerMillimetre - 1e-9));
}

QString Translated(const char *AGerman) { return TranslatedText(QString::fromUtf8(AGerman)); }

// call_once makes the registration run a single time, even when columns are first constructed on
// several threads.
void RegisterColumnTextForms()
{
    static std::once_flag Once;
    std::call_once(Once, [] {
        RegisterEnumTextForm<TAlignment>(GAlignmentNames, 3);
        RegisterPropertyTextForm(QMetaType::fromType<TFileProperty>(),
                                 {[](const QVariant &AValue) { return GetPropertyName(AValue.value<TFileProperty>()); },
                                  [](const QString &AText, QVariant &AValue) {
                                      // PropertyFromName also returns sokNone for unknown text, so
                                      // sokNone is accepted only when the text really names it;
                                      // anything else is rejected.
                                      const TFileProperty Kind = PropertyFromName(AText.trimmed());
                                      if (Kind == sokNone && !SameEnumName(AText.trimmed(), "sokNone"))
                                          return false;
                                      AValue = QVariant::fromValue(Kind);
                                      return true;
                                  }});
    });
}

// The catalogue groups in CatID order, with the property group each is filled from.
struct TCatalogueGroup {
    const char *Name;
    // Pointer to the TFilePropertyGroups getter for this group; CreateColumnCatalog calls it on
    // the global FilePropertyGroups.
    const QList<TFileProperty> &(TFilePropertyGroups::*List)() const;
};

// The position in this array is the CatID (0 to 9); the German names are both the translation
// sources and the stored CatName.
const TCatalogueGroup GCatalogueGroups[] = {
    {"Allgemein", &TFilePropertyGroups::GeneralList},  {"Exif-Daten", &TFilePropertyGroups::ExifList},
    {"IPTC-Daten", &TFilePropertyGroups::IptcList},    {"Bild-Daten", &TFilePropertyGroups::ImageList},
    {"Audio-Daten", &TFilePropertyGroups::AudioList},  {"Video-Daten", &TFilePropertyGroups::VideoList},
    {"PDF-Daten", &TFilePropertyGroups::PdfList},      {"Dokument-Daten", &TFilePropertyGroups::DocumentList},
    {"E-Mail-Daten", &TFilePropertyGroups::EmailList}, {"Sonstiges", &TFilePropertyGroups::OtherList},
};

// The paper width in millimetres across the page as it is turned.
double PaperWidthInMillimetres(const TPageInfo &APage, const TPageMillimetres &AInMillimetres)
{
    const bool Portrait = APage.Orientation() == poPortrait;
    // A custom paper's own dimensions, already converted to millimetres, are used directly.
    if (APage.PaperSize() == PaperSizeCustom)
        return Portrait ? AInMillimetres.PaperWidth : AInMillimetres.PaperHeight;
    const TPaperDimensions Known = GetPaperDimensions(APage.PaperSize());
    if (Known.Width > 0) {
        // The page holds these sizes in report units, rounded up; they do not follow the length unit.
        const double W = std::ceil(Known.Width * ReportUnitsPerMillimetre);
        const double H = std::ceil(Known.Height * ReportUnitsPerMillimetre);
        return (Portrait ? W : H) / ReportUnitsPerMillimetre;
    }
    // A printer paper the page keeps no size for (Letter, Legal, ...): the report engine prints on it
    // with the engine's size, so the check measures against that instead of a zero width.
    double W = 0, H = 0;
    // frxPaperSizeOf returns true and fills W and H in millimetres when the engine knows the size.
    if (frxPaperSizeOf(APage.PaperSize(), W, H))
        return Portrait ? W : H;
    // The page's own dimensions are used when neither source knows the paper.
    return Portrait ? AInMillimetres.PaperWidth : AInMillimetres.PaperHeight;
}

} // namespace

QString GetAlignmentName(TAlignment AAlignment)
{
    const int Index = int(AAlignment);
    // Any value outside 0..2 is written as its decimal number.
    return Index >= 0 && Index < 3 ? QString::fromLatin1(GAlignmentNames[Index]) : QString::number(Index);
}

TAlignment AlignmentFromName(const QString &AName, bool *AOk)
{
    // A negative index means the name is unknown; the result is then taLeftJustify and *AOk, if
    // given, is false.
    const int Index = IndexOfEnumName(AName, GAlignmentNames, 3);
    if (AOk)
        *AOk = Index >= 0;
    return Index < 0 ? taLeftJustify : TAlignment(Index);
}

// Passing nullptr removes the source.
void SetCalculatedWidthSource(TCalculatedWidthSource ASource) { GCalculatedWidthSource = ASource; }

QString GetDefaultColumnCaption(TFileProperty AKind)
{
    // Three kinds have their own captions; every other kind uses the property's short caption.
    switch (AKind) {
    case sokExtension:
        return Translated("Typ");
    case sokSize:
        return Translated("Größe");
    case sokNameWithoutExt:
        return Translated("Name ohne Endung");
    default:
        return GetPropertyShortCaption(AKind);
    }
}

// ---------------------------------------------------------------------------------------------
// TColumnInfo

TColumnInfo::TColumnInfo() { RegisterColumnTextForms(); }

// The delegating call registers the text forms first. The width is kept as given and the alignment
// stays left.
TColumnInfo::TColumnInfo(const QString &ACatName, int32_t AWidth, TFileProperty AKind, int32_t ACatID) : TColumnInfo()
{
    FCatName = ACatName;
    FWidth = AWidth;
    FKind = AKind;
    FCatID = ACatID;
}

TColumnInfo::TColumnInfo(TFileProperty AKind) : TColumnInfo()
{
    FKind = AKind;
    // The default widths are millimetres: a column added under another unit prints as wide.
    FWidth = int32_t(std::nearbyint(ConvertLength(typMillimeter, CurrentTypeUnit(), GetDefaultWidth(AKind))));
    // Numbers, sizes and dates are right-aligned, file attributes are centred, and everything else
    // is left-aligned (see GetDefaultHAlign).
    FAlignment = GetDefaultHAlign(AKind);
}

QString TColumnInfo::Caption() const
{
    // A typed caption wins even for the white-space column.
    if (!FCustomCaption.isEmpty())
        return FCustomCaption;
    if (FKind == sokWhiteSpace)
        return QString();
    return GetDefaultCaption(FKind);
}

// Under a CSV export every column uses the computed width, whatever its AutoWidth; with no
// profile, only AutoWidth counts.
bool TColumnInfo::UsesCalculatedWidth() const { return FAutoWidth || (Profile && Profile->ExportType() == expCsv); }

double TColumnInfo::WidthAsExtended() const
{
    if (UsesCalculatedWidth())
        return GCalculatedWidthSource ? GCalculatedWidthSource(FKind) : 0.0;
    // The width goes from the options' unit to millimetres and then to report units, with no
    // rounding.
    return ConvertLength(CurrentTypeUnit(), typMillimeter, FWidth) * ReportUnitsPerMillimetre;
}

QString TColumnInfo::GetWidthColumnCaption() const
{
    if (!UsesCalculatedWidth())
        return QString::number(FWidth);
    // For example, a computed width worth 25 mm plus rounding noise shows as "Auto (25)".
    return QStringLiteral("Auto (") + QString::number(WholeMillimetresRoundedUp(WidthAsExtended())) + QLatin1Char(')');
}

QString TColumnInfo::GetHAlignAsString() const { return GetHAlignAsString(FAlignment); }

QString TColumnInfo::GetHAlignAsString(TAlignment AAlignment)
{
    // Any other value, including one out of range, shows as "Links".
    switch (AAlignment) {
    case taRightJustify:
        return Translated("Rechts");
    case taCenter:
        return Translated("Zentriert");
    default:
        return Translated("Links");
    }
}

int32_t TColumnInfo::GetDefaultWidth(TFileProperty AKind)
{
    // Specific kinds come first. The rest fall back to their value kind; all values are in
    // millimetres.
    switch (AKind) {
    case sokName:
        return 60;
    case sokPath:
        return 70;
    case sokFullPath:
        return 90;
    case sokDomainName:
    case sokOwner:
    case sokFileAttributes: // a short letter code, though its values are text
        return 40;
    case sokNumbering:
    case sokFileNumbering:
    case sokFolderNumbering:
        return 10;
    case sokWhiteSpace:
        return 5;
    default:
        break;
    }
    switch (GetPropertyValueKind(AKind)) {
    case pvkText:
        return 50;
    case pvkInteger:
    case pvkSize:
        return 20;
    default:
        return 40;
    }
}

TAlignment TColumnInfo::GetDefaultHAlign(TFileProperty AKind)
{
    if (AKind == sokFileAttributes)
        return taCenter;
    switch (GetPropertyValueKind(AKind)) {
    case pvkInteger:
    case pvkSize:
    case pvkDateTime:
        return taRightJustify;
    default:
        return taLeftJustify;
    }
}

QString TColumnInfo::GetDefaultCaption(TFileProperty AKind) { return GetDefaultColumnCaption(AKind); }

// ---------------------------------------------------------------------------------------------
// TColumnInfoList::TNotifier

TColumnInfoList::TNotifier::TNotifier()
{
    // The notifier registers only if the bus exists at construction. The destructor unregisters
    // only if the bus still exists.
    if (Messenger)
        Messenger->AddReceiver(this);
}

TColumnInfoList::TNotifier::~TNotifier()
{
    if (Messenger)
        Messenger->RemoveReceiver(this);
}

void TColumnInfoList::TNotifier::OnMessage(const TMsgInfo &AMsg)
{
    // The check runs on the current profile's columns, not on this list. Every live list has a
    // notifier, so one message may run it several times.
    switch (AMsg.Msg) {
    case msgColumnsAdded:
    case msgProfileLoaded:
    case msgOptionsChanged:
    case msgColumnWidthsCalculated:
    case msgExportTypeChanged:
    case msgColumnWidthChanged:
        if (Profile)
            Profile->Columns().CheckWidthValidity();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// TColumnInfoList

TColumnInfoList::TColumnInfoList() : FNotifier(std::make_unique<TNotifier>()) {}

TColumnInfoList::~TColumnInfoList()
{
    // The notifier leaves the bus before the columns are destroyed.
    FNotifier.reset();
    FItems.clear();
}

TColumnInfo *TColumnInfoList::Add(TFileProperty AKind) { return Add(std::make_unique<TColumnInfo>(AKind)); }

TColumnInfo *TColumnInfoList::Add(std::unique_ptr<TColumnInfo> AInfo)
{
    // Ownership moves into the list. The returned pointer stays valid until the column is deleted,
    // because reallocation moves only the unique_ptrs.
    FItems.push_back(std::move(AInfo));
    return FItems.back().get();
}

void TColumnInfoList::Remove(TFileProperty AKind)
{
    // The search runs from the back, so the last matching column goes; std::next(It).base() is the
    // forward iterator to that same element.
    for (auto It = FItems.rbegin(); It != FItems.rend(); ++It)
        if ((*It)->Kind() == AKind) {
            FItems.erase(std::next(It).base());
            return;
        }
}

// AIndex must lie in 0..Count()-1; erase does no check.
void TColumnInfoList::Delete(int AIndex) { FItems.erase(FItems.begin() + AIndex); }

void TColumnInfoList::Clear() { FItems.clear(); }

void TColumnInfoList::MoveItem(int AIndex, TVertDirection ADirection)
{
    const int Target = ADirection == vdUp ? AIndex - 1 : AIndex + 1;
    // at() throws std::out_of_range when the target is missing, for example when moving index 0
    // up.
    std::swap(FItems.at(size_t(AIndex)), FItems.at(size_t(Target)));
}

void TColumnInfoList::Assign(const TColumnInfoList &AList)
{
    // Without this guard, clearing first would destroy the source's columns before they are
    // copied.
    if (&AList == this)
        return;
    FItems.clear();
    FItems.reserve(AList.FItems.size());
    for (const auto &Info : AList.FItems)
        FItems.push_back(std::make_unique<TColumnInfo>(*Info));
}

bool TColumnInfoList::ContainsFileProperty(TFileProperty AKind) const { return FindColumn(AKind) != nullptr; }

TColumnInfo *TColumnInfoList::FindColumn(TFileProperty AKind) const
{
    for (const auto &Info : FItems)
        if (Info->Kind() == AKind)
            return Info.get();
    return nullptr;
}

double TColumnInfoList::GetTotalColumnsWidth() const
{
    double Sum = 0;
    for (const auto &Info : FItems)
        Sum += Info->WidthAsExtended();
    return Sum;
}

// Rounded up to whole report units.
int64_t TColumnInfoList::GetColumnsWidthAsPx() const { return int64_t(std::ceil(GetTotalColumnsWidth())); }

double TColumnInfoList::GetColumnsWidthAsMMExt() const { return GetTotalColumnsWidth() / ReportUnitsPerMillimetre; }

// Rounded up to whole millimetres.
int64_t TColumnInfoList::GetColumnsWidthAsMM() const { return int64_t(std::ceil(GetColumnsWidthAsMMExt())); }

TFileProperty TColumnInfoList::GetFolderInfoPathKind() const
{
    // For example, columns Name and Path give sokPath, while Path alone gives sokName.
    if (ContainsFileProperty(sokFullPath))
        return sokFullPath;
    if (ContainsFileProperty(sokPath) && ContainsFileProperty(sokName))
        return sokPath;
    return sokName;
}

void TColumnInfoList::UpdateMetricValues(TTypeUnit APrevTypeUnit, TTypeUnit ACurrTypeUnit) const
{
    // This acts on the profile's list, not on this one, and does nothing without a profile.
    if (Profile)
        Profile->Columns().ConvertWidths(APrevTypeUnit, ACurrTypeUnit);
}

void TColumnInfoList::ConvertWidths(TTypeUnit AFromUnit, TTypeUnit AToUnit)
{
    for (int I = 0; I < Count(); ++I) {
        TColumnInfo *Info = Items(I);
        // nearbyint rounds in the current rounding mode, half to even by default. The clamp keeps
        // the int32 conversion defined for huge results.
        const double Rounded = std::nearbyint(ConvertLength(AFromUnit, AToUnit, Info->Width()));
        Info->SetWidth(int32_t(std::clamp(Rounded, double(INT32_MIN), double(INT32_MAX))));
    }
}

void TColumnInfoList::CheckWidthValidity() const
{
    // Without a profile or a bus nothing is sent.
    if (!Profile || !Messenger)
        return;
    const TPageInfo &Page = Profile->Page();
    const TExportType ExportType = Profile->ExportType();
    // Fit-to-columns paper and CSV, TXT and HTML exports have no width limit, so the columns are
    // always reported as fitting.
    if (Page.PaperSize() == PaperSizeFitToColumns || ExportType == expCsv || ExportType == expTxt ||
        ExportType == expHtml) {
        Messenger->InformReceivers(msgColumnsFit);
        return;
    }
    const TPageMillimetres InMillimetres = Page.InMillimetres(CurrentTypeUnit());
    const bool Portrait = Page.Orientation() == poPortrait;
    const double PaperWidth = PaperWidthInMillimetres(Page, InMillimetres);
    // On a landscape page the top and bottom margins lie across the width.
    const double Margins =
        Portrait ? InMillimetres.Left + InMillimetres.Right : InMillimetres.Top + InMillimetres.Bottom;
    const double Available = PaperWidth - Margins;
    const double Used = Profile->Columns().GetColumnsWidthAsMMExt();
    // For example, a paper 210 mm wide with margins of 10 and 10 leaves 190 mm; columns of 195.4
    // mm then give an excess of 195 − 190 = 5.
    if (Used <= Available) {
        Messenger->InformReceivers(msgColumnsFit);
        return;
    }
    // Both values are rounded separately before the subtraction, so the excess is in whole
    // millimetres.
    const qint64 Excess = qint64(std::nearbyint(Used)) - qint64(std::nearbyint(Available));
    Messenger->InformReceivers(msgColumnsTooWide, QVariant::fromValue(Excess));
}

// ---------------------------------------------------------------------------------------------
// ColumnCatalog

void CreateColumnCatalog()
{
    // The group names, and the captions this file translates, are registered with the language
    // manager so they can be translated.
    for (const TCatalogueGroup &Group : GCatalogueGroups)
        LanguageManager->Add(QString::fromUtf8(Group.Name));
    for (const char *Text : {"Links", "Zentriert", "Rechts", "Typ", "Größe", "Name ohne Endung"})
        LanguageManager->Add(QString::fromUtf8(Text));

    ColumnCatalog = new TColumnInfoList;
    for (int CatID = 0; CatID < int(std::size(GCatalogueGroups)); ++CatID) {
        const TCatalogueGroup &Group = GCatalogueGroups[CatID];
        // Each property of each group becomes an entry with width 100 and CatID equal to the group
        // index; a property listed in two groups appears twice.
        for (TFileProperty Kind : (FilePropertyGroups->*Group.List)())
            ColumnCatalog->Add(std::make_unique<TColumnInfo>(QString::fromUtf8(Group.Name), 100, Kind, CatID));
    }
}

void FreeColumnCatalog()
{
    delete ColumnCatalog;
    ColumnCatalog = nullptr;
}
