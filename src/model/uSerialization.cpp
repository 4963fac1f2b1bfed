/*
 * Reads and writes profiles as XML documents. Save copies the global Profile into the serializer's
 * own profile, writes each section under one root element and stores the file without declaration
 * or indentation. Load reads a file into that private profile, section by section in a fixed
 * order, and copies the result into the global Profile under its lock only when every step
 * succeeded; otherwise it shows a warning and keeps a translated reason. Element names match
 * without regard to case, numbers are clamped into ProfileLimits ranges, and lengths are converted
 * from the file's unit into the working unit. TPeInfoSerializer handles the page-element displays
 * in both directions.
 */
#include "uSerialization.h"

#include "ProfileLimits.h"
#include "QEM.RTL.IO.Utils.h"
#include "QEM.RTL.MessageDialog.h"
#include "QEM.RTL.PublishedProperties.h"
#include "QEM.RTL.TextEncoding.h"
#include "QEM.RTL.Translation.h"
#include "uMessages.h"
#include "uProfile.h"
#include "uUser.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <stdexcept>

// Made by CreateSerializer and deleted by FreeSerializer.
TSerializer *Serializer = nullptr;

namespace {

// Shown in the warning dialog after any failed load. It and the reason texts below are registered
// with LanguageManager in CreateSerializer; "%s1" marks where ELoadError's parameter goes.
const char *const CLoadFailedText = "Das Profil konnte nicht geladen werden.";
// Why a profile was not loaded.
const char *const CNotXml = "Die Profildatei ist kein lesbares XML-Dokument: %s1";
const char *const CEmptyFile = "Die Profildatei ist leer.";
const char *const CVersionNoNumber = "Die Version des Profils ist keine Zahl: %s1";
const char *const CNoSort = "Dem Profil fehlen die Sortiereinstellungen.";
const char *const CNoExportType = "Dem Profil fehlt der Exporttyp.";
const char *const CUnknownExportType = "Unbekannter Exporttyp: %s1";
const char *const CTooManyColumns = "Das Profil hat mehr als %s1 Spalten.";
const char *const CTooManyRules = "Ein Filter des Profils hat mehr als %s1 Regeln.";
const char *const CTextTooLong = "Ein Text des Profils ist länger als %s1 Byte.";
const char *const CDocumentType =
    "Die Profildatei enthält eine Dokumenttypdeklaration (DOCTYPE), die nicht gelesen wird.";

// A reason text and its parameter, translated when the load has failed.
class ELoadError : public std::runtime_error {
public:
    // Only the pointer is kept, so AText must be one of the static constants above. A null AParam
    // means the text takes no parameter.
    explicit ELoadError(const char *AText, const QString &AParam = QString())
        : std::runtime_error(AText), Text(AText), Param(AParam)
    {
    }
    // Without a LanguageManager, the German text has "%s1" replaced directly. For example,
    // ELoadError(CTooManyColumns, "50") gives "Das Profil hat mehr als 50 Spalten.".
    QString Translated() const
    {
        const QString German = QString::fromUtf8(Text);
        if (!LanguageManager)
            return QString(German).replace(QLatin1String("%s1"), Param);
        // A null Param selects the lookup without a parameter; an empty but non-null Param still
        // goes through GetWithParam.
        return Param.isNull() ? LanguageManager->Get(German) : LanguageManager->GetWithParam(German, Param);
    }

    const char *Text;
    QString Param;
};

// Element names in a profile file are matched without regard to case.
TXmlNode Child(const TXmlNode &ANode, const QString &AName)
{
    // A null node yields a null node, so lookups can be chained through missing sections without
    // checks.
    return ANode.IsNull() ? TXmlNode() : ANode.Child(AName, xncIgnoreCase);
}

bool HasValue(const TXmlNode &ANode, const QString &AName)
{
    // False for a null node, which is how absent sections read as having no values.
    return !ANode.IsNull() && ANode.HasValue(AName, xncIgnoreCase);
}

// The value's text, or false when the file does not hold it.
bool ReadText(const TXmlNode &ANode, const QString &AName, QString &AText)
{
    // When the value is absent, AText is left untouched and the caller's default stands.
    if (!HasValue(ANode, AName))
        return false;
    AText = ANode.ReadValue(AName, QString(), xncIgnoreCase);
    return true;
}

// A value that cannot be converted keeps the property as it was.
void ReadProps(const TXmlNode &ANode, const TPublishedObject &AObject, std::initializer_list<const char *> ANames)
{
    // Each name is handled on its own, so one unconvertible or missing value does not stop the
    // others.
    for (const char *Name : ANames) {
        QString Text;
        if (!ReadText(ANode, QLatin1String(Name), Text))
            continue;
        try {
            AObject.SetText(QLatin1String(Name), Text);
        } catch (const EPropertyConvertError &) {
        }
    }
}

void WriteProps(TXmlNode ANode, const TPublishedObject &AObject, std::initializer_list<const char *> ANames)
{
    // Writes one child element per name, holding the property's text, in the order given.
    for (const char *Name : ANames)
        ANode.WriteChild(QLatin1String(Name), AObject.GetText(QLatin1String(Name)));
}

// An integer in decimal; a number too large for any integer type becomes the nearest end of the 64-bit range.
// False for a text that is not a number.
bool ParseWhole(const QString &AText, qint64 &AValue)
{
    // Surrounding blanks are ignored.
    const QString Text = AText.trimmed();
    bool Ok = false;
    AValue = Text.toLongLong(&Ok);
    if (Ok)
        return true;
    // Reached only when toLongLong fails. The pattern tells an out-of-range number from text that
    // is not a number: "99999999999999999999" gives the largest qint64, "-99999999999999999999"
    // gives the smallest, and "12a" gives false.
    static const QRegularExpression Digits(QStringLiteral("^[+-]?[0-9]+$"));
    if (!Digits.match(Text).hasMatch())
        return false;
    AValue =
        Text.startsWith(QLatin1Char('-')) ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return true;
}

// An integer in decimal, brought into ARange. False for a text that is not a number.
bool ParseInRange(const QString &AText, const TValueRange &ARange, int32_t &AValue)
{
    // On failure, AValue keeps its old value.
    qint64 Value = 0;
    if (!ParseWhole(AText, Value))
        return false;
    AValue = ARange.Clamp(Value);
    return true;
}

// A missing value or one that is not a number leaves AValue as it was.
void ReadInt(const TXmlNode &ANode, const char *AName, const TValueRange &ARange, int32_t &AValue)
{
    QString Text;
    if (ReadText(ANode, QLatin1String(AName), Text))
        ParseInRange(Text, ARange, AValue);
}

// A length: the file's number is converted from the file's unit AFrom into ATo, rounded half to even, and
// brought into ARange (a range in ATo); without a number AValue keeps its value, brought into the range.
void ReadLength(const TXmlNode &ANode, const char *AName, TTypeUnit AFrom, TTypeUnit ATo, const TValueRange &ARange,
                int32_t &AValue)
{
    // std::nearbyint rounds in the current rounding mode, which by default is half to even: 12.5
    // becomes 12 and 13.5 becomes 14. Text that is not a number also takes the else branch.
    QString Text;
    qint64 Value = 0;
    if (ReadText(ANode, QLatin1String(AName), Text) && ParseWhole(Text, Value))
        AValue = ARange.ClampWhole(std::nearbyint(ConvertLength(AFrom, ATo, double(Value))));
    else
        AValue = ARange.Clamp(AValue);
}

// A published integer property, brought into its range.
void ReadProp(const TXmlNode &ANode, const TPublishedObject &AObject, const char *AName, const TValueRange &ARange)
{
    // The clamped number is set through the property's text, so the property's own conversion
    // still applies. A value that is missing or not a number leaves the property unchanged.
    QString Text;
    int32_t Value = 0;
    if (ReadText(ANode, QLatin1String(AName), Text) && ParseInRange(Text, ARange, Value))
        AObject.SetText(QLatin1String(AName), QString::number(Value));
}

// The children named APrefix followed by an index from 0 to the number of children minus 1, in index
// order; of several with the same index the first counts. More than ALimit of them is refused.
std::map<int, TXmlNode> IndexedChildren(const TXmlNode &AParent, const QString &APrefix, int ALimit,
                                        const char *ATooMany)
{
    // Example: a parent whose five children are Item0, Item02, Item2, Item9 and ItemA, with prefix
    // "Item", gives {0, 2}. Item02 has a leading zero, Item9 is not below the child count of 5,
    // and ItemA is not a number. Gaps between indices are kept; the map returns them in ascending
    // order.
    std::map<int, TXmlNode> Result;
    const QList<TXmlNode> Children = AParent.Children();
    for (const TXmlNode &Node : Children) {
        const QString Name = Node.Name();
        // Requiring a longer name keeps Digits non-empty, so front() below is valid.
        if (Name.size() <= APrefix.size() || !Name.startsWith(APrefix, Qt::CaseInsensitive))
            continue;
        const QStringView Digits = QStringView(Name).mid(APrefix.size());
        // Written as QString::number writes it: no sign, no leading zeros.
        if (Digits.size() > 1 && Digits.front() == QLatin1Char('0'))
            continue;
        bool Ok = false;
        const uint Index = Digits.toUInt(&Ok);
        // A leading plus, which toUInt can accept, is refused. The bound counts all children of
        // the parent, including those with other names.
        if (!Ok || Digits.front() == QLatin1Char('+') || Index >= uint(Children.size()))
            continue;
        // emplace does not replace an existing key, so the first node with a given index wins and
        // duplicates do not add to the count.
        Result.emplace(int(Index), Node);
        // Checked after each insertion, so the error comes on reaching ALimit + 1 distinct
        // indices.
        if (int(Result.size()) > ALimit)
            throw ELoadError(ATooMany, QString::number(ALimit));
    }
    return Result;
}

// The per-rule properties in the order Save writes them; ReadFilter reads the same names back.
const char *const CFilterItemNames[] = {"FileProperty", "CompareType", "SizeUnit", "Text", "CharType", "Active"};

// ---------------------------------------------------------------------------------------------
// Page elements

struct TPeEntry {
    // Which page element an entry describes, looked up in the profile's PeInfoDict.
    TPageElement Element;
    // Properties of the element's own class, read and written after the shared Display values and
    // "Checked".
    std::initializer_list<const char *> OwnValues;
};

// The page elements that Save writes and Load reads, in this order.
const TPeEntry CPeEntries[] = {
    {peTitle, {"HeadLine", "ShowDate", "ShowSummary", "Prefix"}},
    {peColumnHeader, {}},
    {peFolderSummary, {"InclFolderCount", "InclFileCount", "InclSize"}},
    {peFolderInfo, {"ShowFileCount", "ShowEmptyLines", "ShowIcon", "IconSize"}},
    {peFileInfo, {"ShowEmptyLines", "ShowIcon", "IconSize", "RemoveDuplicates"}},
    {peHeader, {"HeaderText", "PrintOnFirstPage"}},
    {peFooter, {"FooterText", "ShowPageCount"}},
};

// The element's published values, through its own class.
TPublishedObject PeObject(TPeInfo *AInfo, TPageElement AElement)
{
    // Casts to the concrete class that belongs to the element, so the published object exposes
    // that class's properties. The cast relies on PeInfoDict holding that class for that element.
    switch (AElement) {
    case peTitle:
        return TPublishedObject(*static_cast<TTitleInfo *>(AInfo));
    case peColumnHeader:
        return TPublishedObject(*static_cast<TColumnHeaderInfo *>(AInfo));
    case peFolderSummary:
        return TPublishedObject(*static_cast<TFolderSummaryInfo *>(AInfo));
    case peFolderInfo:
        return TPublishedObject(*static_cast<TFolderInfo *>(AInfo));
    case peFileInfo:
        return TPublishedObject(*static_cast<TFileInfo *>(AInfo));
    case peHeader:
        return TPublishedObject(*static_cast<THeaderInfo *>(AInfo));
    case peFooter:
        return TPublishedObject(*static_cast<TFooterInfo *>(AInfo));
    default:
        // Any other element exposes only the base class's properties.
        return TPublishedObject(*AInfo);
    }
}

} // namespace

// A null parent node turns both Load and Save into no-ops.
TPeInfoSerializer::TPeInfoSerializer(TProfile *ASerProfile, TXmlNode AParentNode)
    : FSerProfile(ASerProfile), FParentNode(AParentNode)
{
}

void TPeInfoSerializer::Load()
{
    if (FParentNode.IsNull())
        return;
    for (const TPeEntry &Entry : CPeEntries) {
        TPeInfo *Info = FSerProfile->PeInfoDict().Items(Entry.Element);
        const TXmlNode Node = Child(FParentNode, Info->Name());
        // An element without its own node keeps all its current values.
        if (Node.IsNull())
            continue;
        TDisplay &Display = Info->Display();
        const TXmlNode Font = Child(Node, QStringLiteral("Font"));
        ReadProps(Font, TPublishedObject(Display.Font()), {"Name", "Style", "Color"});
        // Size is read separately so it can be clamped into the font-size range; Save writes it
        // together with the other font values.
        ReadProp(Font, TPublishedObject(Display.Font()), "Size", ProfileLimits::FontSize);
        ReadProps(Node, TPublishedObject(Display), {"Frame", "FrameColor", "BgColor", "AlternateBgColor"});
        // The copy takes BgColor as it was just read, before the clNone replacements below.
        if (!HasValue(Node, QStringLiteral("AlternateBgColor")))
            Display.SetAlternateBgColor(Display.BgColor());
        // Each clNone colour is replaced by a fixed default: black for the font, gray for the
        // frame, white for the background.
        if (Display.Font().Color() == clNone)
            Display.Font().SetColor(clBlack);
        if (Display.FrameColor() == clNone)
            Display.SetFrameColor(clGray);
        if (Display.BgColor() == clNone)
            Display.SetBgColor(clWhite);
        const TPublishedObject Object = PeObject(Info, Entry.Element);
        ReadProps(Node, Object, {"Checked"});
        for (const char *Name : Entry.OwnValues) {
            // IconSize is the only own value clamped into a range; the others go through ReadProps
            // without a range.
            if (qstrcmp(Name, "IconSize") == 0)
                ReadProp(Node, Object, Name, ProfileLimits::IconSize);
            else
                ReadProps(Node, Object, {Name});
        }
    }
}

void TPeInfoSerializer::Save()
{
    // Every element in CPeEntries gets a node, whether or not it is checked.
    if (FParentNode.IsNull())
        return;
    for (const TPeEntry &Entry : CPeEntries) {
        TPeInfo *Info = FSerProfile->PeInfoDict().Items(Entry.Element);
        TXmlNode Node = FParentNode.AddChild(Info->Name());
        TDisplay &Display = Info->Display();
        WriteProps(Node.AddChild(QStringLiteral("Font")), TPublishedObject(Display.Font()),
                   {"Name", "Size", "Style", "Color"});
        WriteProps(Node, TPublishedObject(Display), {"Frame", "FrameColor", "BgColor", "AlternateBgColor"});
        const TPublishedObject Object = PeObject(Info, Entry.Element);
        WriteProps(Node, Object, {"Checked"});
        WriteProps(Node, Object, Entry.OwnValues);
    }
}

// ---------------------------------------------------------------------------------------------

TSerializer::TSerializer() : FSerProfile(std::make_unique<TProfile>()) {}

// Defined here, where TProfile is a complete type, as destroying the unique_ptr requires.
TSerializer::~TSerializer() = default;

bool TSerializer::Save(const QString &AFileName, QString *AError)
{
    // The global Profile is copied first, so the document is built from a snapshot. FSerUnit
    // records the unit the lengths are written in, and the TypeUnit entry saves it for ReadFile.
    FSerProfile->Assign(*Profile);
    FSerUnit = CurrentTypeUnit();
    TProfile &P = *FSerProfile;

    TXmlDocument Doc;
    TXmlNode Root = Doc.CreateRoot(QStringLiteral("Quillon-Profile"));
    TXmlNode Info = Root.AddChild(QStringLiteral("Info"));
    // ReadFile chooses how to interpret older sections from this number.
    Info.WriteChild(QStringLiteral("Version"), QString::number(CurrentVersion));
    Info.WriteChild(QStringLiteral("TypeUnit"), GetTypeUnitValueName(FSerUnit));

    TXmlNode Filter = Root.AddChild(QStringLiteral("Filter"));
    WriteProps(Filter, TPublishedObject(P.Filter().FileFilter()), {"LimitLevel", "Level"});
    // Rules are numbered from 0 with no gaps, so IndexedChildren reads them back in the same
    // order. File rules use the prefix "Item" and folder rules "FolderItem".
    const auto WriteRules = [&](const TFilterItemList &AList, const QString &APrefix) {
        for (int I = 0; I < AList.Count(); ++I) {
            TXmlNode Item = Filter.AddChild(APrefix + QString::number(I));
            for (const char *Name : CFilterItemNames)
                Item.WriteChild(QLatin1String(Name), AList.Items(I)->GetPublishedText(QLatin1String(Name)));
        }
    };
    WriteRules(P.Filter().FileFilter().Items(), QStringLiteral("Item"));
    WriteRules(P.Filter().FolderFilter().Items(), QStringLiteral("FolderItem"));

    TXmlNode Sort = Root.AddChild(QStringLiteral("Sort"));
    const auto WriteGroup = [&](TSortGroup &AGroup, const QString &AName) {
        TXmlNode Group = Sort.AddChild(AName);
        // Always the four sets Set1 to Set4, matching what ReadSort reads.
        for (int I = 1; I <= 4; ++I)
            WriteProps(Group.AddChild(QStringLiteral("Set") + QString::number(I)), TPublishedObject(AGroup.SortSet(I)),
                       {"Kind", "Direction"});
    };
    WriteGroup(P.Sort().FolderSortGroup(), QStringLiteral("FolderSorting"));
    WriteGroup(P.Sort().FileSortGroup(), QStringLiteral("FileSorting"));
    WriteProps(Sort, TPublishedObject(P.Sort()), {"NumbersByValue", "IgnoreLeadingZeros", "IgnoreFolderDepth"});

    TXmlNode Columns = Root.AddChild(QStringLiteral("Columns"));
    for (int I = 0; I < P.Columns().Count(); ++I)
        WriteProps(Columns.AddChild(QStringLiteral("Item") + QString::number(I)),
                   TPublishedObject(*P.Columns().Items(I)),
                   {"Kind", "Width", "Alignment", "CustomCaption", "AutoWidth"});

    TPeInfoSerializer(&P, Root.AddChild(QStringLiteral("Displays"))).Save();

    TOtherSettings &Other = P.OtherSettings();
    TXmlNode OtherNode = Root.AddChild(QStringLiteral("OtherSettings"));
    WriteProps(OtherNode, TPublishedObject(Other),
               {"ShowTrailingPathDelim", "ShowPathInclComputername", "AudioTrackWithLeadingZero"});
    WriteProps(OtherNode.AddChild(QStringLiteral("SizeSettings")), TPublishedObject(Other.SizeSettings()),
               {"SizeUnit", "DecSepType", "ThousSepType", "Digits"});
    WriteProps(OtherNode.AddChild(QStringLiteral("DateTimeSettings")), TPublishedObject(Other.DateTimeSettings()),
               {"UseSystemsFormat", "CustomFormat"});
    WriteProps(OtherNode.AddChild(QStringLiteral("DurationSettings")), TPublishedObject(Other.DurationSettings()),
               {"AddLeadingZeros", "DurationFormat"});

    // Page values are written as plain numbers in the profile's current unit, which the TypeUnit
    // entry records.
    const TPageInfo &Page = P.Page();
    TXmlNode PageNode = Root.AddChild(QStringLiteral("Page"));
    PageNode.WriteChild(QStringLiteral("Orientation"), GetPrinterOrientationName(Page.Orientation()));
    PageNode.WriteChild(QStringLiteral("PaperSize"), QString::number(Page.PaperSize()));
    PageNode.WriteChild(QStringLiteral("PaperWidth"), QString::number(Page.PaperWidth()));
    PageNode.WriteChild(QStringLiteral("PaperHeight"), QString::number(Page.PaperHeight()));
    TXmlNode Margins = PageNode.AddChild(QStringLiteral("Margins"));
    Margins.WriteChild(QStringLiteral("Left"), QString::number(Page.Margins().Left()));
    Margins.WriteChild(QStringLiteral("Right"), QString::number(Page.Margins().Right()));
    Margins.WriteChild(QStringLiteral("Top"), QString::number(Page.Margins().Top()));
    Margins.WriteChild(QStringLiteral("Bottom"), QString::number(Page.Margins().Bottom()));

    const TPublishedObject ProfileObject(P);
    WriteProps(Root.AddChild(QStringLiteral("Export")), ProfileObject, {"ExportType"});
    // Each value sits inside an element of its own name, for example an Indent element holding an
    // Indent child; the readers look it up the same way.
    for (const char *Name : {"VerticalPESpace", "Indent", "VSpaceBetweenFolders", "FileKind"})
        WriteProps(Root.AddChild(QLatin1String(Name)), ProfileObject, {Name});

    // A folder that cannot be made, or a write that fails, is reported: the caller must not record a
    // profile file that does not exist.
    const QString Folder = QFileInfo(AFileName).absolutePath();
    // mkpath also returns true when the folder already exists.
    if (!QDir().mkpath(Folder)) {
        if (AError)
            *AError = QStringLiteral("Cannot create the folder %1").arg(Folder);
        return false;
    }
    try {
        TXmlSaveOptions Options;
        Options.Declaration = false;
        Options.Indent = false;
        Doc.SaveToFile(AFileName, Options);
    } catch (const TXmlError &E) {
        if (AError)
            *AError = E.Message();
        return false;
    }
    return true;
}

bool TSerializer::Load(const QString &AFileName)
{
    // The message receivers are informed after every call, including one for a path that is not a
    // file. In that case there is no dialog and the result is false.
    bool Loaded = false;
    FLoadError.clear();
    if (QFileInfo(AFileName).isFile()) {
        try {
            // Converts the lengths the private profile keeps from an earlier save or load into the
            // current unit before any file value is read.
            SetWorkingUnit(CurrentTypeUnit());
            ReadFile(AFileName);
            Loaded = true;
        } catch (const ELoadError &E) {
            FLoadError = E.Translated();
        } catch (const TXmlError &E) {
            FLoadError = ELoadError(CNotXml, E.Message()).Translated();
        } catch (const std::exception &E) {
            FLoadError = QString::fromUtf8(E.what());
        } catch (...) {
            // For an exception of unknown type, FLoadError stays empty while the warning is still
            // shown.
            Loaded = false;
        }
        // Values read before a failure stay only in the private profile; the global Profile is
        // changed only on success, under its recursive lock.
        if (Loaded) {
            std::lock_guard<std::recursive_mutex> Guard(Profile->Lock());
            Profile->Assign(*FSerProfile);
        } else {
            ShowMessageDlg(LanguageManager->Get(QString::fromUtf8(CLoadFailedText)), mtWarning);
        }
    }
    if (Messenger)
        Messenger->InformReceivers(msgProfileLoaded);
    return Loaded;
}

// Converts all lengths in the private profile from the previous working unit to AUnit, then makes
// AUnit the working unit.
void TSerializer::SetWorkingUnit(TTypeUnit AUnit)
{
    // Values a file lacks are taken from the working profile as they are: they must be in the unit the file's
    // own values are converted into.
    FSerProfile->ConvertLengths(FSerUnit, AUnit);
    FSerUnit = AUnit;
}

void TSerializer::ReadFile(const QString &AFileName)
{
    // Checks run in this order: empty file, XML parse, DOCTYPE, overlong text, version, then the
    // sections. Any failure throws before the global profile is touched.
    if (GetFileSize(AFileName) <= 0)
        throw ELoadError(CEmptyFile);
    TXmlDocument Doc;
    // A profile edited by hand in an 8-bit editor, without saying so, keeps its umlauts.
    TXmlLoadOptions Options;
    Options.ReadUndeclaredBytes = DecodeUtf8Or1252;
    Doc.LoadFromFile(AFileName, Options);
    // Its entities would stand unexpanded in the texts, or stand for texts the profile does not show.
    if (Doc.HadDocumentType())
        throw ELoadError(CDocumentType);
    // Looked at once here, so that no text of any length reaches the report.
    if (Doc.LongestValue() > size_t(ProfileLimits::MaxTextBytes))
        throw ELoadError(CTextTooLong, QString::number(ProfileLimits::MaxTextBytes));
    const TXmlNode Root = Doc.Root();

    // The unit is read from Info before the version so that every section can convert lengths from
    // FFileUnit.
    const TXmlNode Info = Child(Root, QStringLiteral("Info"));
    // A file without a known unit (every file written before the unit was recorded, and every template) is
    // in millimetres.
    FFileUnit = typMillimeter;
    QString UnitName;
    if (ReadText(Info, QStringLiteral("TypeUnit"), UnitName)) {
        bool Ok = false;
        const TTypeUnit Unit = TypeUnitFromName(UnitName.trimmed(), &Ok);
        // A unit name that is unknown, or one that names typNone, leaves millimetres.
        if (Ok && Unit != typNone)
            FFileUnit = Unit;
    }
    // No Info element gives version 0, the oldest handling in every section. An Info without a
    // Version is taken as current, and a non-numeric Version stops the load. Example: a version of
    // 3 reads sort groups, keeps folder name sorting, and turns numbering columns into file
    // numbering.
    if (Info.IsNull()) {
        FVersion = 0;
    } else {
        QString Text;
        if (!ReadText(Info, QStringLiteral("Version"), Text)) {
            FVersion = CurrentVersion;
        } else {
            bool Ok = false;
            FVersion = Text.trimmed().toInt(&Ok);
            if (!Ok)
                throw ELoadError(CVersionNoNumber, Text);
        }
    }

    // Sections absent from the file generally keep the private profile's earlier values. ReadSort
    // resets first, and ReadExportAndSpaces fails without an Export entry.
    ReadFilter(Root);
    ReadSort(Root);
    ReadColumns(Root);
    TPeInfoSerializer(FSerProfile.get(), Child(Root, QStringLiteral("Displays"))).Load();
    ReadOtherSettings(Root);
    ReadPage(Root);
    ReadExportAndSpaces(Root);
    ReadFileKind(Root);
}

void TSerializer::ReadFilter(const TXmlNode &ARoot)
{
    const TXmlNode Filter = Child(ARoot, QStringLiteral("Filter"));
    // Without a Filter element, both rule lists and the level settings stay as they were.
    if (Filter.IsNull())
        return;
    TFilter &F = FSerProfile->Filter();
    ReadProps(Filter, TPublishedObject(F.FileFilter()), {"LimitLevel"});
    ReadProp(Filter, TPublishedObject(F.FileFilter()), "Level", ProfileLimits::FilterLevel);
    const auto ReadRules = [&](TFilterItemList &AList, const QString &APrefix, bool AFileRules) {
        const std::map<int, TXmlNode> Nodes =
            IndexedChildren(Filter, APrefix, ProfileLimits::MaxFilterRules, CTooManyRules);
        // Cleared even when no rule nodes match, so a Filter element without rules leaves both
        // lists empty. Each rule starts from a default TFilterItem.
        AList.Clear();
        for (const auto &[Index, Node] : Nodes) {
            auto Item = std::make_unique<TFilterItem>();
            for (const char *Name : CFilterItemNames) {
                QString Text;
                if (ReadText(Node, QLatin1String(Name), Text))
                    Item->SetPublishedText(QLatin1String(Name), Text);
            }
            // The "current" kinds are first folded into name and path. File rules then use the
            // name without its extension, and folder rules the whole name. Example: a file rule
            // stored as sokCurrentName ends as sokNameWithoutExt.
            TFileProperty Property = Item->FileProperty();
            if (Property == sokCurrentName)
                Property = sokName;
            else if (Property == sokCurrentPath)
                Property = sokPath;
            if (AFileRules && Property == sokName)
                Property = sokNameWithoutExt;
            else if (!AFileRules && Property == sokNameWithoutExt)
                Property = sokName;
            Item->SetFileProperty(Property);
            AList.Add(std::move(Item));
        }
    };
    ReadRules(F.FileFilter().Items(), QStringLiteral("Item"), true);
    ReadRules(F.FolderFilter().Items(), QStringLiteral("FolderItem"), false);
}

void TSerializer::ReadSort(const TXmlNode &ARoot)
{
    TSortSettings &S = FSerProfile->Sort();
    // Reset first, so unlike most sections, values missing here take the defaults rather than
    // earlier ones.
    S.Reset();
    const TXmlNode Sort = Child(ARoot, QStringLiteral("Sort"));
    if (FVersion >= 2) {
        // From version 2 on, the Sort element is required.
        if (Sort.IsNull())
            throw ELoadError(CNoSort);
        const auto ReadGroup = [&](TSortGroup &AGroup, const QString &AName) {
            const TXmlNode Group = Child(Sort, AName);
            // A missing group keeps its reset values; a missing Set node reads as null and changes
            // nothing.
            for (int I = 1; I <= 4 && !Group.IsNull(); ++I)
                ReadProps(Child(Group, QStringLiteral("Set") + QString::number(I)), TPublishedObject(AGroup.SortSet(I)),
                          {"Kind", "Direction"});
        };
        ReadGroup(S.FolderSortGroup(), QStringLiteral("FolderSorting"));
        ReadGroup(S.FileSortGroup(), QStringLiteral("FileSorting"));
        ReadProps(Sort, TPublishedObject(S), {"NumbersByValue", "IgnoreLeadingZeros", "IgnoreFolderDepth"});
    } else {
        // Before version 2, Kind and Direction sit directly on the sort settings.
        ReadProps(Sort, TPublishedObject(S), {"Kind", "Direction", "NumbersByValue", "IgnoreLeadingZeros"});
    }
    // Up to version 2, folder sets sorting by name sort by full path instead, and an empty first
    // set also becomes full path. Example: a version-2 profile with folder Set1 Kind Name ends
    // with Set1 sorting by full path.
    if (FVersion <= 2) {
        TSortGroup &Folders = S.FolderSortGroup();
        for (int I = 1; I <= 4; ++I)
            if (Folders.SortSet(I).Kind() == sokName)
                Folders.SortSet(I).SetKind(sokFullPath);
        if (Folders.SortSet1().Kind() == sokNone)
            Folders.SortSet1().SetKind(sokFullPath);
    }
}

void TSerializer::ReadColumns(const TXmlNode &ARoot)
{
    const TXmlNode Columns = Child(ARoot, QStringLiteral("Columns"));
    // Without a Columns element, the previous column list stays. With one, the list is rebuilt
    // even when it holds no Item nodes.
    if (Columns.IsNull())
        return;
    const std::map<int, TXmlNode> Nodes =
        IndexedChildren(Columns, QStringLiteral("Item"), ProfileLimits::MaxColumns, CTooManyColumns);
    TColumnInfoList &List = FSerProfile->Columns();
    List.Clear();
    // The width limits are expressed in the working unit, the unit ReadLength converts into.
    const TValueRange WidthRange = ProfileLimits::ColumnWidth.In(FSerUnit);
    for (const auto &[Index, Node] : Nodes) {
        auto Column = std::make_unique<TColumnInfo>();
        const TPublishedObject Object(*Column);
        ReadProps(Node, Object, {"Kind"});
        // A missing width starts from a new column's default width, which is then clamped.
        int32_t Width = Column->Width();
        ReadLength(Node, "Width", FFileUnit, FSerUnit, WidthRange, Width);
        Column->SetWidth(Width);
        ReadProps(Node, Object, {"Alignment", "CustomCaption", "AutoWidth"});
        // Up to version 3, a numbering column becomes a file-numbering column.
        if (FVersion <= 3 && Column->Kind() == sokNumbering)
            Column->SetKind(sokFileNumbering);
        List.Add(std::move(Column));
    }
}

void TSerializer::ReadOtherSettings(const TXmlNode &ARoot)
{
    const TXmlNode Node = Child(ARoot, QStringLiteral("OtherSettings"));
    if (Node.IsNull())
        return;
    TOtherSettings &Other = FSerProfile->OtherSettings();
    ReadProps(Node, TPublishedObject(Other),
              {"ShowTrailingPathDelim", "ShowPathInclComputername", "AudioTrackWithLeadingZero"});
    // A missing subsection gives a null node, so its values are simply not read.
    const TXmlNode Size = Child(Node, QStringLiteral("SizeSettings"));
    ReadProps(Size, TPublishedObject(Other.SizeSettings()), {"SizeUnit", "DecSepType", "ThousSepType"});
    // Digits is clamped into its range; the other size values pass through ReadProps as they are.
    ReadProp(Size, TPublishedObject(Other.SizeSettings()), "Digits", ProfileLimits::SizeDigits);
    ReadProps(Child(Node, QStringLiteral("DateTimeSettings")), TPublishedObject(Other.DateTimeSettings()),
              {"UseSystemsFormat", "CustomFormat"});
    ReadProps(Child(Node, QStringLiteral("DurationSettings")), TPublishedObject(Other.DurationSettings()),
              {"AddLeadingZeros", "DurationFormat"});
}

void TSerializer::ReadPage(const TXmlNode &ARoot)
{
    const TXmlNode Node = Child(ARoot, QStringLiteral("Page"));
    if (Node.IsNull())
        return;
    TPageInfo &Page = FSerProfile->Page();
    QString Text;
    if (ReadText(Node, QStringLiteral("Orientation"), Text)) {
        bool Ok = false;
        // An orientation name that is not recognised leaves the orientation unchanged.
        const TPrinterOrientation Orientation = PrinterOrientationFromName(Text.trimmed(), &Ok);
        if (Ok)
            Page.SetOrientation(Orientation);
    }
    // The paper code's setter sets the code's size; stored sizes read afterwards win.
    // A paper code is any number; the code's setter knows which it has a size for.
    int32_t PaperSize = Page.PaperSize();
    if (HasValue(Node, QStringLiteral("PaperSize"))) {
        // The full int32 range only turns numbers beyond it into its ends; a value that is not a
        // number keeps the current code.
        ReadInt(Node, "PaperSize", {INT32_MIN, INT32_MAX}, PaperSize);
        Page.SetPaperSize(PaperSize);
    }
    // A custom paper's size follows the length unit; a printer paper's is the code's size in report units.
    using ProfileLimits::PaperLength;
    // Tested after the code is set; without a PaperSize entry, the code already in place decides.
    const bool Custom = Page.PaperSize() == PaperSizeCustom;
    // For a printer paper, the source and target units are the same, so the stored size is taken
    // without conversion. A custom paper's size is converted from the file's unit.
    const TTypeUnit PaperFrom = Custom ? FFileUnit : FSerUnit;
    const TValueRange PaperRange = Custom ? PaperLength.In(FSerUnit) : PaperLength.InReportUnits();
    int32_t Width = Page.PaperWidth();
    int32_t Height = Page.PaperHeight();
    // A missing width or height keeps the size the paper code set, clamped into the range.
    ReadLength(Node, "PaperWidth", PaperFrom, FSerUnit, PaperRange, Width);
    ReadLength(Node, "PaperHeight", PaperFrom, FSerUnit, PaperRange, Height);
    Page.SetPaperWidth(Width);
    Page.SetPaperHeight(Height);
    const TXmlNode Margins = Child(Node, QStringLiteral("Margins"));
    // Without a Margins element, all four margins keep their values.
    if (Margins.IsNull())
        return;
    const TValueRange MarginRange = ProfileLimits::Margin.In(FSerUnit);
    TPageMargins &M = Page.Margins();
    int32_t Left = M.Left(), Right = M.Right(), Top = M.Top(), Bottom = M.Bottom();
    ReadLength(Margins, "Left", FFileUnit, FSerUnit, MarginRange, Left);
    ReadLength(Margins, "Right", FFileUnit, FSerUnit, MarginRange, Right);
    ReadLength(Margins, "Top", FFileUnit, FSerUnit, MarginRange, Top);
    ReadLength(Margins, "Bottom", FFileUnit, FSerUnit, MarginRange, Bottom);
    M.SetLeft(Left);
    M.SetRight(Right);
    M.SetTop(Top);
    M.SetBottom(Bottom);
}

void TSerializer::ReadExportAndSpaces(const TXmlNode &ARoot)
{
    const TXmlNode Export = Child(ARoot, QStringLiteral("Export"));
    QString Type;
    // A profile without an export type is refused, not given a default.
    if (Export.IsNull() || !ReadText(Export, QStringLiteral("ExportType"), Type))
        throw ELoadError(CNoExportType);
    // A name that is no format (also "expRtf", which the program no longer offers) would write the export
    // in whatever format the previous profile had, under a name that asks for another.
    const TPublishedObject Object(*FSerProfile);
    try {
        Object.SetText(QStringLiteral("ExportType"), Type);
    } catch (const EPropertyConvertError &) {
        // The reason shows the stored name trimmed.
        throw ELoadError(CUnknownExportType, Type.trimmed());
    }
    // A name that converts to expNone is refused like an unknown name.
    if (FSerProfile->ExportType() == expNone)
        throw ELoadError(CUnknownExportType, Type.trimmed());
    const std::pair<const char *, TValueRange> Spaces[] = {
        {"VerticalPESpace", ProfileLimits::VerticalPESpace},
        {"Indent", ProfileLimits::Indent},
        {"VSpaceBetweenFolders", ProfileLimits::VSpaceBetweenFolders}};
    // Each spacing value is read from its own element, clamped into a fixed range and not
    // unit-converted.
    for (const auto &[Name, Range] : Spaces)
        ReadProp(Child(ARoot, QLatin1String(Name)), Object, Name, Range);
}

void TSerializer::ReadFileKind(const TXmlNode &ARoot)
{
    // From version 5 on, the FileKind element is read directly.
    if (FVersion >= 5) {
        ReadProps(Child(ARoot, QStringLiteral("FileKind")), TPublishedObject(*FSerProfile), {"FileKind"});
        return;
    }
    QString Text;
    // Older files only mark folders-only with "True" in any case. Any other value, or none, leaves
    // FileKind as it was.
    if (ReadText(Child(ARoot, QStringLiteral("ReadFoldersOnly")), QStringLiteral("ReadFoldersOnly"), Text) &&
        Text.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        FSerProfile->SetFileKind(flkNoFiles);
}

void CreateSerializer()
{
    // Registers every reason text with LanguageManager, which must exist at this point, before any
    // load can need its translation.
    for (const char *Text : {CLoadFailedText, CNotXml, CEmptyFile, CVersionNoNumber, CNoSort, CNoExportType,
                             CUnknownExportType, CTooManyColumns, CTooManyRules, CTextTooLong, CDocumentType})
        LanguageManager->Add(QString::fromUtf8(Text));
    Serializer = new TSerializer();
}

void FreeSerializer()
{
    delete Serializer;
    // Reset so the pointer no longer refers to the deleted object and a second call deletes
    // nothing.
    Serializer = nullptr;
}
