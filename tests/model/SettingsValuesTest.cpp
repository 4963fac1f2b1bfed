// Every value of the settings classes survives Assign, and every value a profile, the options or the
// settings store survives their files. The values are found by walking each class's published properties,
// so a property added later is covered without a change here; what is deliberately not copied or not
// stored is listed below with the reason.

#include "QEM.RTL.FastReport.Export.h"
#include "QEM.RTL.PublishedProperties.h"
#include "uProfile.h"
#include "uSerialization.h"
#include "uUser.h"

#include <QMetaProperty>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <typeinfo>
#include <vector>

// The page and its margins publish no properties of their own: this view publishes their values.
class TPageValues {
    // Q_GADGET gives the view a staticMetaObject, so Part can walk its properties like those of
    // any published class; the generated code comes from the .moc included at the end.
    Q_GADGET
    Q_PROPERTY(int Orientation READ Orientation WRITE SetOrientation)
    Q_PROPERTY(int PaperSize READ PaperSize WRITE SetPaperSize)
    Q_PROPERTY(int PaperWidth READ PaperWidth WRITE SetPaperWidth)
    Q_PROPERTY(int PaperHeight READ PaperHeight WRITE SetPaperHeight)
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Right READ Right WRITE SetRight)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int Bottom READ Bottom WRITE SetBottom)

public:
    // Keeps a pointer to the page, so the page must outlive the view.
    explicit TPageValues(TPageInfo &APage) : FPage(&APage) {}

    int Orientation() const { return int(FPage->Orientation()); }
    void SetOrientation(int AValue) { FPage->SetOrientation(TPrinterOrientation(AValue)); }
    int PaperSize() const { return FPage->PaperSize(); }
    // The code alone: a profile file's stored size wins over the code's own.
    void SetPaperSize(int AValue)
    {
        // The width and height are read before the code is set and written back afterwards, so
        // setting PaperSize leaves the stored dimensions as they were.
        const int Width = FPage->PaperWidth(), Height = FPage->PaperHeight();
        FPage->SetPaperSize(AValue);
        FPage->SetPaperWidth(Width);
        FPage->SetPaperHeight(Height);
    }
    int PaperWidth() const { return FPage->PaperWidth(); }
    void SetPaperWidth(int AValue) { FPage->SetPaperWidth(AValue); }
    int PaperHeight() const { return FPage->PaperHeight(); }
    void SetPaperHeight(int AValue) { FPage->SetPaperHeight(AValue); }
    int Left() const { return FPage->Margins().Left(); }
    void SetLeft(int AValue) { FPage->Margins().SetLeft(AValue); }
    int Right() const { return FPage->Margins().Right(); }
    void SetRight(int AValue) { FPage->Margins().SetRight(AValue); }
    int Top() const { return FPage->Margins().Top(); }
    void SetTop(int AValue) { FPage->Margins().SetTop(AValue); }
    int Bottom() const { return FPage->Margins().Bottom(); }
    void SetBottom(int AValue) { FPage->Margins().SetBottom(AValue); }

private:
    TPageInfo *FPage;
};

namespace {

// One published object inside a settings tree, found by its path.
struct TPart {
    // The prefix of each value name, as in "Sort/Folder1" for "Sort/Folder1.Kind".
    QString Path;
    // Lists the properties that are walked, including those the class inherits.
    const QMetaObject *Class;
    // The raw object that readOnGadget and writeOnGadget work on.
    void *Instance;
    // Reads and writes each value as its stored text.
    TPublishedObject Object;
    // Views made for the walk live as long as the part.
    std::shared_ptr<void> Keep;
};

using TParts = std::vector<TPart>;

// T must carry a staticMetaObject. Keep stays null because the object belongs to the caller's
// settings tree.
template <class T> TPart Part(const QString &APath, T &AObject)
{
    return {APath, &T::staticMetaObject, &AObject, TPublishedObject(AObject), nullptr};
}

// The element's own class, so that its own values are walked too.
template <class... T> TPart ElementPart(const QString &APath, TPeInfo &AInfo)
{
    // The fold tries each listed class in turn, and every class the element's dynamic type derives
    // from replaces the part, so the last match in the list wins; a TFileInfo element, for
    // example, ends up walked with TFileInfo's properties and not only TPeInfo's.
    TPart Result = Part(APath, AInfo);
    ((dynamic_cast<T *>(&AInfo) ? void(Result = Part(APath, *dynamic_cast<T *>(&AInfo))) : void()), ...);
    return Result;
}

// ChangeEveryValue pairs the parts of two profiles by index, so this order must depend only on the
// profile's structure; a different column count would make the two lists differ in size.
TParts ProfileParts(TProfile &P)
{
    TParts Parts = {Part(QStringLiteral("Profile"), P), Part(QStringLiteral("Sort"), P.Sort())};
    // Sort sets are numbered from 1 to 4, and each one is taken from both the folder group and the
    // file group.
    for (int I = 1; I <= 4; ++I) {
        Parts.push_back(Part(QStringLiteral("Sort/Folder%1").arg(I), P.Sort().FolderSortGroup().SortSet(I)));
        Parts.push_back(Part(QStringLiteral("Sort/File%1").arg(I), P.Sort().FileSortGroup().SortSet(I)));
    }
    Parts.push_back(Part(QStringLiteral("FileFilter"), P.Filter().FileFilter()));
    Parts.push_back(Part(QStringLiteral("FolderFilter"), P.Filter().FolderFilter()));
    // Each element's name becomes its path, so left-out patterns such as "peNone*" can match it.
    const std::pair<TPageElement, const char *> Elements[] = {{peNone, "peNone"},
                                                              {peTitle, "peTitle"},
                                                              {peColumnHeader, "peColumnHeader"},
                                                              {peFolderSummary, "peFolderSummary"},
                                                              {peFolderInfo, "peFolderInfo"},
                                                              {peFileInfo, "peFileInfo"},
                                                              {peHeader, "peHeader"},
                                                              {peFooter, "peFooter"},
                                                              {peNumbering, "peNumbering"}};
    for (const auto &[Element, Name] : Elements) {
        // Every listed element must have an entry in the profile's dictionary.
        TPeInfo &Info = *P.PeInfoDict().Items(Element);
        const QString Path = QLatin1String(Name);
        const TPart Own = ElementPart<TTitleInfo, TColumnHeaderInfo, TFolderSummaryInfo, TFolderInfo, TFileInfo,
                                      THeaderInfo, TFooterInfo, TNumberingInfo>(Path, Info);
        // An element class missing from the list above would hide its own values.
        EXPECT_TRUE(QByteArray(typeid(Info).name()).endsWith(Own.Class->className())) << Name;
        Parts.push_back(Own);
        // The element's display and font get their own parts, such as "peTitle/Display" and
        // "peTitle/Font".
        Parts.push_back(Part(Path + QStringLiteral("/Display"), Info.Display()));
        Parts.push_back(Part(Path + QStringLiteral("/Font"), Info.Display().Font()));
    }
    TOtherSettings &Other = P.OtherSettings();
    Parts.push_back(Part(QStringLiteral("Other"), Other));
    Parts.push_back(Part(QStringLiteral("Other/Size"), Other.SizeSettings()));
    Parts.push_back(Part(QStringLiteral("Other/DateTime"), Other.DateTimeSettings()));
    Parts.push_back(Part(QStringLiteral("Other/Numbering"), Other.NumberingSettings()));
    Parts.push_back(Part(QStringLiteral("Other/Duration"), Other.DurationSettings()));
    // One part per column, "Column0", "Column1" and so on, which the "Column*" patterns cover.
    for (int I = 0; I < P.Columns().Count(); ++I)
        Parts.push_back(Part(QStringLiteral("Column%1").arg(I), *P.Columns().Items(I)));
    // The view is made on the heap and owned by Keep, so the address stored in Instance stays
    // valid however the vector of parts is copied or grown.
    auto Page = std::make_shared<TPageValues>(P.Page());
    Parts.push_back(Part(QStringLiteral("Page"), *Page));
    Parts.back().Keep = Page;
    return Parts;
}

// The PDF settings are walked as three parts; the other export formats are walked as one each.
TParts ExportParts(TFRExport &E)
{
    return {Part(QStringLiteral("CSV"), E.CSVInfo()),
            Part(QStringLiteral("PDF/Description"), E.PdfInfo().Description()),
            Part(QStringLiteral("PDF/Display"), E.PdfInfo().Display()),
            Part(QStringLiteral("PDF/OtherSettings"), E.PdfInfo().OtherSettings()),
            Part(QStringLiteral("XLS"), E.XLSInfo()),
            Part(QStringLiteral("HTML"), E.HTMLInfo()),
            Part(QStringLiteral("XML"), E.XMLInfo())};
}

// The export parts come first and the settings object last; both trees built from this function
// must give the same order.
TParts SettingsParts(TSettings &S)
{
    TParts Parts = ExportParts(S.FrExport());
    Parts.push_back(Part(QStringLiteral("Settings"), S));
    return Parts;
}

// A value deliberately not copied or not stored: "Path.Property", with * for any text.
struct TLeftOut {
    // For example, "Column*.CatID" covers the CatID value of every column.
    const char *Value;
    const char *Reason;
};

using TLeftOuts = std::vector<TLeftOut>;

// For example, path "Sort/Folder1" and property Kind give "Sort/Folder1.Kind".
QString ValueName(const TPart &APart, const QMetaProperty &AProp)
{
    return APart.Path + QLatin1Char('.') + QLatin1String(AProp.name());
}

bool IsLeftOut(const QString &AValue, const TLeftOuts &ALeftOut)
{
    // Each pattern is split at its stars, each piece is escaped, and the pieces are joined with
    // ".*" and anchored, so the whole name must match; "Column*.CatID" matches "Column3.CatID" but
    // not "Column3.CatIDs". Because a star also matches slashes, "peNone*" covers
    // "peNone/Font.Size" too.
    return std::any_of(ALeftOut.begin(), ALeftOut.end(), [&](const TLeftOut &L) {
        QStringList Parts = QString::fromLatin1(L.Value).split(QLatin1Char('*'));
        for (QString &Part : Parts)
            Part = QRegularExpression::escape(Part);
        return QRegularExpression(QRegularExpression::anchoredPattern(Parts.join(QStringLiteral(".*"))))
            .match(AValue)
            .hasMatch();
    });
}

// Values of types the settings use besides switches, numbers, texts and Q_ENUM enumerations: two
// different ones each, so that one of them differs from any default.
std::vector<QVariant> KnownValues(QMetaType AType)
{
    // The two values in each row share one type; whichever of them differs from the fresh default
    // is the one kept.
    const std::vector<std::vector<QVariant>> Known = {
        {QVariant::fromValue(TFrame{linTop}), QVariant::fromValue(TFrame{linLeft})},
        {QVariant::fromValue(TFont::TFontStyles{TFont::fsBold}), QVariant::fromValue(TFont::TFontStyles{})},
        {QVariant::fromValue(suKiloByte), QVariant::fromValue(suGigaByte)},
        {QVariant::fromValue(dstPoint), QVariant::fromValue(dstComma)},
        {QVariant::fromValue(tstSpace), QVariant::fromValue(tstNone)},
        {QVariant::fromValue(sodDown), QVariant::fromValue(sodUp)},
        {QVariant::fromValue(sokSize), QVariant::fromValue(sokName)},
        {QVariant::fromValue(taCenter), QVariant::fromValue(taLeftJustify)},
        {QVariant::fromValue(expHtml), QVariant::fromValue(expCsv)},
        {QVariant::fromValue(flkFirst10), QVariant::fromValue(flkNoFiles)},
        // cdtOther first: only then does Delimiter show the user's own text.
        {QVariant::fromValue(cdtOther), QVariant::fromValue(cdtTab)},
        {QVariant::fromValue(lngEn), QVariant::fromValue(lngDe)},
        {QVariant::fromValue(typInch), QVariant::fromValue(typMillimeter)},
        {QVariant::fromValue(TActiveExcls{aexNames}), QVariant::fromValue(TActiveExcls{aexPaths})},
    };
    // A row is chosen by the type of its first value; for a type with no row the result is empty,
    // and ChangeEveryValue then reports the property.
    for (const std::vector<QVariant> &Values : Known)
        if (Values.front().metaType() == AType)
            return Values;
    return {};
}

std::vector<QVariant> Candidates(const QMetaProperty &AProp, const QVariant &ACurrent)
{
    // Switches are flipped, numbers raised by one and texts changed, with "Wert" when a text is
    // empty and "-2" appended otherwise, so a single candidate always differs from the current
    // value.
    switch (AProp.metaType().id()) {
    case QMetaType::Bool:
        return {!ACurrent.toBool()};
    case QMetaType::Int:
        return {ACurrent.toInt() + 1};
    case QMetaType::QString:
        return {ACurrent.toString().isEmpty() ? QStringLiteral("Wert") : ACurrent.toString() + QStringLiteral("-2")};
    default:
        break;
    }
    // Every key of the enumeration is offered as its name, to be set as text, so the first key
    // that differs from the default is used.
    if (AProp.isEnumType()) {
        std::vector<QVariant> Keys;
        const QMetaEnum Enum = AProp.enumerator();
        for (int I = 0; I < Enum.keyCount(); ++I)
            Keys.push_back(QString::fromLatin1(Enum.key(I)));
        return Keys;
    }
    return KnownValues(AProp.metaType());
}

using TValues = std::map<QString, QString>;

// The stored text of every value that is not left out, by "Path.Property".
TValues Values(const TParts &AParts, const TLeftOuts &ALeftOut)
{
    // Values that are left out are skipped here as well, so the expected and actual maps cover the
    // same names.
    TValues Result;
    for (const TPart &P : AParts)
        for (int I = 0; I < P.Class->propertyCount(); ++I) {
            const QMetaProperty Prop = P.Class->property(I);
            if (!IsLeftOut(ValueName(P, Prop), ALeftOut))
                Result[ValueName(P, Prop)] = P.Object.GetText(QLatin1String(Prop.name()));
        }
    return Result;
}

// Gives every value that is not left out a value other than the one AFresh, as made, holds.
void ChangeEveryValue(const TParts &AParts, const TParts &AFresh, const TLeftOuts &ALeftOut)
{
    // The parts are paired by position, so both trees must give the same number of parts in the
    // same order.
    ASSERT_EQ(AParts.size(), AFresh.size());
    for (size_t N = 0; N < AParts.size(); ++N) {
        const TPart &P = AParts[N];
        for (int I = 0; I < P.Class->propertyCount(); ++I) {
            const QMetaProperty Prop = P.Class->property(I);
            const QString Name = QLatin1String(Prop.name());
            if (IsLeftOut(ValueName(P, Prop), ALeftOut))
                continue;
            // The comparison is with a freshly made object rather than with the current value, so
            // a value that is still the default after the copy cannot pass by chance.
            const QString Fresh = AFresh[N].Object.GetText(Name);
            bool Changed = false;
            for (const QVariant &Value : Candidates(Prop, Prop.readOnGadget(P.Instance))) {
                // Enumerations are set by key name through the published object; every other type
                // is written directly onto the gadget.
                if (Prop.isEnumType())
                    P.Object.SetText(Name, Value.toString());
                else
                    Prop.writeOnGadget(P.Instance, Value);
                // The loop stops at the first candidate that differs from the default, so that
                // candidate stays written; if none differs, the last one tried stays written and
                // the check below fails.
                Changed = P.Object.GetText(Name) != Fresh;
                if (Changed)
                    break;
            }
            EXPECT_TRUE(Changed) << "no value but the default for " << qPrintable(ValueName(P, Prop)) << " ("
                                 << Prop.typeName() << "): add two of its type to KnownValues";
        }
    }
}

// Makes three objects of T, changes every value of the source, lets ACopy carry the source's values to the
// target (by Assign or through a file), and expects the target to hold every value not left out.
template <class T>
void ExpectEveryValueCarried(TParts (*AParts)(T &), const TLeftOuts &ALeftOut,
                             const std::function<void(T &ATarget, T &ASource)> &ACopy)
{
    // Fresh serves only as the default to compare against; Source gets the changed values, and
    // Target starts as made and receives the copy.
    T Fresh, Source, Target;
    ChangeEveryValue(AParts(Source), AParts(Fresh), ALeftOut);
    ACopy(Target, Source);
    // The source is read after the copy, so whatever ACopy did to it is what the target must
    // match.
    const TValues Expected = Values(AParts(Source), ALeftOut);
    const TValues Actual = Values(AParts(Target), ALeftOut);
    for (const auto &[Name, Text] : Expected) {
        const auto It = Actual.find(Name);
        // A name missing from the target stops this comparison, since the part lists then differ.
        ASSERT_NE(It, Actual.end()) << qPrintable(Name);
        EXPECT_EQ(It->second.toStdString(), Text.toStdString()) << qPrintable(Name);
    }
}

TParts OptionsParts(TOptions &O) { return {Part(QStringLiteral("Options"), O)}; }

// Assign of the profile copies its parts by their own Assign, down to each key, element and value format.
const TLeftOuts AssignLeftOut = {
    {"Sort.Kind", "the one-key sort of old profiles becomes key 1 of both groups, and is reset"},
    {"Sort.Direction", "the one-key sort of old profiles becomes key 1 of both groups, and is reset"},
};

// The profile case also goes through Assign, into and out of the current profile, so these entries
// repeat Assign's left-outs.
const TLeftOuts ProfileFileLeftOut = {
    {"Sort.Kind", "the one-key sort of old profiles is read, never written"},
    {"Sort.Direction", "the one-key sort of old profiles is read, never written"},
    {"FolderFilter.*", "the folder rows have no level limit"},
    {"peNone*", "the placeholder element is not an element of the report"},
    {"peNumbering*", "the numbering settings of the page elements are not part of a profile"},
    {"peFolderInfo.TotalSizeIncludesSubFolders", "not part of a profile"},
    {"Other/Numbering.*", "the row numbering is set from what the report lists"},
    {"Column*.CatName", "only the column catalogue's entries belong to a group"},
    {"Column*.CatID", "only the column catalogue's entries belong to a group"},
};

const TLeftOuts OptionsFileLeftOut = {
    {"Options.Version", "the file holds the version of its own format"},
    {"Options.ReadOwnerFiles", "every start begins without owner files"},
};

TEST(SettingsValues, EveryValueSurvivesAssignAndEveryStoredValueItsFile)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    // The temporary folder and the three files in it are removed when Dir goes out of scope.
    const QString ProfileFile = Dir.filePath(QStringLiteral("Werte.qnlp"));
    const QString OptionsFile = Dir.filePath(QStringLiteral("Options.xml"));
    const QString SettingsFile = Dir.filePath(QStringLiteral("Settings.xml"));

    // The cases run one after another inside a single test, and SCOPED_TRACE adds each case's name
    // to its failures.
    const struct {
        const char *What;
        std::function<void()> Run;
    } Cases[] = {
        {"profile Assign",
         [] {
             ExpectEveryValueCarried<TProfile>(ProfileParts, AssignLeftOut,
                                               [](TProfile &ATarget, TProfile &ASource) { ATarget.Assign(ASource); });
         }},
        {"export settings Assign",
         [] {
             // The export object is copied part by part, with nothing left out, so every export
             // value must survive its own Assign.
             ExpectEveryValueCarried<TFRExport>(ExportParts, {}, [](TFRExport &ATarget, TFRExport &ASource) {
                 ATarget.CSVInfo().Assign(ASource.CSVInfo());
                 ATarget.PdfInfo().Assign(ASource.PdfInfo());
                 ATarget.XLSInfo().Assign(ASource.XLSInfo());
                 ATarget.HTMLInfo().Assign(ASource.HTMLInfo());
                 ATarget.XMLInfo().Assign(ASource.XMLInfo());
             });
         }},
        {"profile file",
         [&] {
             ExpectEveryValueCarried<TProfile>(
                 ProfileParts, ProfileFileLeftOut, [&](TProfile &ATarget, TProfile &ASource) {
                     // The serializer saves the current profile, so the source is first assigned
                     // into it.
                     Profile->Assign(ASource);
                     QString Error;
                     ASSERT_TRUE(TSerializer().Save(ProfileFile, &Error)) << qPrintable(Error);
                     // A serializer of its own and a fresh current profile: only the file carries the values.
                     const TProfile Fresh;
                     Profile->Assign(Fresh);
                     // Loading fills the current profile, which is then assigned to the target;
                     // the values therefore pass through Assign on both sides of the file.
                     ASSERT_TRUE(TSerializer().Load(ProfileFile));
                     ATarget.Assign(*Profile);
                 });
         }},
        {"options file",
         [&] {
             ExpectEveryValueCarried<TOptions>(OptionsParts, OptionsFileLeftOut,
                                               [&](TOptions &ATarget, TOptions &ASource) {
                                                   ASSERT_TRUE(ASource.Save(OptionsFile));
                                                   // The target reads back the file that the source has
                                                   // just written.
                                                   ATarget.Load(OptionsFile);
                                               });
         }},
        {"settings file",
         [&] {
             ExpectEveryValueCarried<TSettings>(SettingsParts, {}, [&](TSettings &ATarget, TSettings &ASource) {
                 ASSERT_TRUE(ASource.Save(SettingsFile));
                 ASSERT_TRUE(ATarget.Load(SettingsFile));
             });
         }},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.What);
        C.Run();
    }
}

} // namespace

#include "SettingsValuesTest.moc"
