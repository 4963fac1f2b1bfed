/*
 * Tests for column descriptions and column lists. They cover TColumnInfo defaults by property,
 * copies, captions and published properties, and TColumnInfoList adding, removing, moving and
 * assigning. They also check widths: the current profile's column widths are compared with the
 * printable page, and msgColumnsFit or msgColumnsTooWide is posted on the Messenger bus. TBusLog
 * listens for its lifetime and keeps only those two messages. The ColumnModel fixture routes
 * automatic widths through CalculatedWidth, which reads millimetres per property from
 * GCalculatedMillimetres. Most tests work on the global Profile, Options and ColumnCatalog.
 */
#include "uColumns.h"

#include "QEM.RTL.Metrics.h"
#include "QEM.RTL.PublishedProperties.h"
#include "QEM.RTL.Translation.h"
#include "uFilePropertyGroups.h"
#include "uMessages.h"
#include "uProfile.h"
#include "uUser.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Records what the bus carries.
class TBusLog : public IReceiveMessages {
public:
    // Subscribes for the object's lifetime, so a log scoped to one case sees only that case's
    // messages.
    TBusLog() { Messenger->AddReceiver(this); }
    ~TBusLog() { Messenger->RemoveReceiver(this); }
    void OnMessage(const TMsgInfo &AMsg) override
    {
        // Other bus traffic is dropped so tests can count width results exactly.
        if (AMsg.Msg == msgColumnsFit || AMsg.Msg == msgColumnsTooWide)
            Results.push_back(AMsg);
    }
    std::vector<TMsgInfo> Results;
};

// Computed widths handed out by a stand-in width calculator, in millimetres per property.
QHash<int, double> GCalculatedMillimetres;
// A property with no entry yields 0, which is what appears as "Auto (0)" in captions.
double CalculatedWidth(TFileProperty AKind) { return GCalculatedMillimetres.value(AKind) * ReportUnitsPerMillimetre; }

// Works on the current profile with a stand-in width calculator; the reset before the next test puts the
// profile, the options and the program's width calculator back.
class ColumnModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Cleared so computed widths from one test do not leak into the next.
        GCalculatedMillimetres.clear();
        SetCalculatedWidthSource(CalculatedWidth);
    }

    // Replaces the profile's columns by columns of the given widths (mm); a negative width is an
    // automatic column whose computed width is its absolute value.
    static void SetColumns(std::initializer_list<double> AWidths)
    {
        TColumnInfoList &Columns = Profile->Columns();
        Columns.Clear();
        // Kinds run consecutively from sokPath, so each column has its own property and its own
        // key in GCalculatedMillimetres.
        int Kind = sokPath;
        for (double Width : AWidths) {
            TColumnInfo *Info = Columns.Add(TFileProperty(Kind++));
            if (Width < 0) {
                Info->SetAutoWidth(true);
                GCalculatedMillimetres[Info->Kind()] = -Width;
            } else
                Info->SetWidth(int32_t(Width));
        }
    }
};

TEST(ColumnInfo, DefaultsByProperty)
{
    // Widths are in millimetres, the unit in effect here; captions are in German, the language in
    // effect here.
    const struct {
        TFileProperty Kind;
        int Width;
        TAlignment Alignment;
        const char *Caption;
    } Cases[] = {
        {sokName, 60, taLeftJustify, "Name"},
        {sokPath, 70, taLeftJustify, "Pfad"},
        {sokFullPath, 90, taLeftJustify, "Vollständiger Pfad"},
        {sokExtension, 50, taLeftJustify, "Typ"},
        {sokSize, 20, taRightJustify, "Größe"},
        {sokNameWithoutExt, 50, taLeftJustify, "Name ohne Endung"},
        {sokCreationDate, 40, taRightJustify, "Erstellungsdatum"},
        {sokFileAttributes, 40, taCenter, "Dateiattribute"},
        {sokFileCount, 20, taRightJustify, "Dateianzahl"},
        {sokDomainName, 40, taLeftJustify, "Name der Domäne"},
        {sokOwner, 40, taLeftJustify, "Besitzer"},
        // The numbering columns hold texts: left-aligned.
        {sokNumbering, 10, taLeftJustify, "Nummer"},
        {sokFileNumbering, 10, taLeftJustify, "Dateinummer"},
        {sokFolderNumbering, 10, taLeftJustify, "Ordnernummer"},
        {sokWhiteSpace, 5, taLeftJustify, ""},
        {sokIsFile, 40, taLeftJustify, "Datei"},        // no value kind
        {sokExifXPRating, 20, taRightJustify, nullptr}, // integer
        {sokEMailMessageDate, 40, taRightJustify, nullptr},
    };
    for (const auto &C : Cases) {
        const TColumnInfo Info(C.Kind);
        EXPECT_EQ(Info.Kind(), C.Kind);
        EXPECT_EQ(Info.Width(), C.Width) << GetPropertyName(C.Kind).toStdString();
        EXPECT_EQ(Info.Alignment(), C.Alignment) << GetPropertyName(C.Kind).toStdString();
        // A null caption skips the caption check for that property.
        if (C.Caption) {
            EXPECT_EQ(Info.Caption(), QString::fromUtf8(C.Caption)) << GetPropertyName(C.Kind).toStdString();
        }
        EXPECT_FALSE(Info.AutoWidth());
        EXPECT_TRUE(Info.CustomCaption().isEmpty());
        EXPECT_TRUE(Info.CatName().isEmpty());
    }
}

TEST(ColumnInfo, EmptyValuesCopiesAndCaptions)
{
    // A default-constructed column has no property and a width of 100.
    const TColumnInfo Empty;
    EXPECT_EQ(Empty.Kind(), sokNone);
    EXPECT_EQ(Empty.Width(), 100);
    EXPECT_EQ(Empty.Alignment(), taLeftJustify);
    EXPECT_EQ(Empty.CatID(), 0);
    EXPECT_FALSE(Empty.AutoWidth());

    TColumnInfo Spacer(sokWhiteSpace);
    EXPECT_TRUE(Spacer.Caption().isEmpty());
    Spacer.SetCustomCaption(QStringLiteral("Lücke"));
    EXPECT_EQ(Spacer.Caption(), "Lücke");

    TColumnInfo Source(QStringLiteral("Exif-Daten"), 33, sokExifCameraMake, 1);
    Source.SetAlignment(taCenter);
    Source.SetAutoWidth(true);
    Source.SetCustomCaption(QStringLiteral("Kamera"));
    // The copy keeps every field; changing Source afterwards leaves Copy's width at 33.
    const TColumnInfo Copy(Source);
    Source.SetWidth(1);
    EXPECT_EQ(Copy.CatName(), "Exif-Daten");
    EXPECT_EQ(Copy.CatID(), 1);
    EXPECT_EQ(Copy.Kind(), sokExifCameraMake);
    EXPECT_EQ(Copy.Width(), 33);
    EXPECT_EQ(Copy.Alignment(), taCenter);
    EXPECT_TRUE(Copy.AutoWidth());
    EXPECT_EQ(Copy.Caption(), "Kamera");
}

TEST(ColumnInfo, AlignmentTextsFollowTheLanguage)
{
    EXPECT_EQ(TColumnInfo::GetHAlignAsString(taLeftJustify), "Links");
    EXPECT_EQ(TColumnInfo::GetHAlignAsString(taRightJustify), "Rechts");
    EXPECT_EQ(TColumnInfo(sokFileAttributes).GetHAlignAsString(), "Zentriert");
    // Loads the translations from the source tree; the language is set back to German at the end
    // so later tests see German captions.
    LanguageManager->Load(QStringLiteral(QUILLON_SOURCE_DIR "/resources/languages.xml"));
    LanguageManager->SetLanguage(lngEn);
    EXPECT_EQ(TColumnInfo::GetHAlignAsString(taCenter), "Centered");
    EXPECT_EQ(TColumnInfo(sokExtension).Caption(), "Type");
    LanguageManager->SetLanguage(lngDe);
}

TEST(ColumnInfo, PublishedPropertiesByValueName)
{
    TColumnInfo Info(sokCreationDate);
    const TPublishedObject Published(Info);
    EXPECT_EQ(Published.GetText("Kind"), "sokCreationDate");
    EXPECT_EQ(Published.GetText("Alignment"), "taRightJustify");
    EXPECT_EQ(Published.GetText("AutoWidth"), "False");
    // A lower-case value name is accepted.
    Published.SetText("Kind", "sokname");
    Published.SetText("Alignment", "taCenter");
    EXPECT_EQ(Info.Kind(), sokName);
    EXPECT_EQ(Info.Alignment(), taCenter);
    // Unknown value names throw instead of leaving the field unchanged.
    EXPECT_THROW(Published.SetText("Kind", "sokNoSuchThing"), EPropertyConvertError);
    EXPECT_THROW(Published.SetText("Alignment", "taJustify"), EPropertyConvertError);
    Published.SetText("Kind", "sokNone");
    EXPECT_EQ(Info.Kind(), sokNone);
}

TEST(ColumnInfoList, AddRemoveMoveFindAndAssign)
{
    TColumnInfoList List;
    List.Add(sokName)->SetWidth(1);
    List.Add(sokSize);
    // Duplicate properties are allowed; FindColumn returns the first, of width 1.
    List.Add(sokName)->SetWidth(2);
    EXPECT_EQ(List.FindColumn(sokName)->Width(), 1);
    EXPECT_EQ(List.FindColumn(sokPath), nullptr);
    EXPECT_TRUE(List.ContainsFileProperty(sokSize));

    // Remove takes the later of two columns of one property.
    List.Remove(sokName);
    ASSERT_EQ(List.Count(), 2);
    EXPECT_EQ(List.Items(0)->Width(), 1);
    // Removing a property the list lacks leaves the count at 2.
    List.Remove(sokPath); // not there: nothing happens
    EXPECT_EQ(List.Count(), 2);

    // Moving item 1 up swaps it with item 0; moving item 0 down swaps them back.
    List.MoveItem(1, vdUp);
    EXPECT_EQ(List.Items(0)->Kind(), sokSize);
    List.MoveItem(0, vdDown);
    EXPECT_EQ(List.Items(0)->Kind(), sokName);

    TColumnInfoList Copy;
    Copy.Add(sokOwner);
    // Assign drops the existing sokOwner column and copies each item into a new object, so later
    // edits to List do not reach Copy.
    Copy.Assign(List);
    ASSERT_EQ(Copy.Count(), 2);
    EXPECT_NE(Copy.Items(0), List.Items(0));
    List.Items(0)->SetWidth(77);
    EXPECT_EQ(Copy.Items(0)->Width(), 1);
    EXPECT_EQ(Copy.Items(1)->Kind(), sokSize);
}

TEST(ColumnInfoList, FolderInfoPathKind)
{
    const struct {
        std::vector<TFileProperty> Kinds;
        TFileProperty Expected;
    } Cases[] = {
        {{}, sokName},
        {{sokPath}, sokName},
        {{sokPath, sokSize, sokName}, sokPath},
        {{sokName, sokFullPath, sokPath}, sokFullPath},
    };
    for (const auto &C : Cases) {
        TColumnInfoList List;
        for (TFileProperty Kind : C.Kinds)
            List.Add(Kind);
        EXPECT_EQ(List.GetFolderInfoPathKind(), C.Expected);
    }
}

TEST_F(ColumnModel, WidthCheckAgainstThePrintablePage)
{
    const struct {
        const char *Name;
        std::vector<double> Widths; // negative: automatic column of that computed width
        int PaperSize;
        TPrinterOrientation Orientation;
        TExportType ExportType;
        bool Fits;
        qint64 Excess;
    } Cases[] = {
        {"120 mm on A4", {100, 20}, 9, poPortrait, expPdf, true, 0},
        {"default columns, 190 of 190.08 mm", {110, 20, 40, 20}, 9, poPortrait, expPdf, true, 0},
        {"201 mm on A4", {110, 20, 40, 20, 11}, 9, poPortrait, expPdf, false, 11},
        {"200.6 mm on A4", {180, -20.6}, 9, poPortrait, expXls, false, 11},
        {"A4 landscape, margins top and bottom", {280}, 9, poLandscape, expPdf, false, 3},
        {"Letter by the engine's size", {195}, 1, poPortrait, expPdf, true, 0},
        {"too wide for Letter", {200}, 1, poPortrait, expPdf, false, 4},
        {"CSV", {900}, 9, poPortrait, expCsv, true, 0},
        {"TXT", {900}, 9, poPortrait, expTxt, true, 0},
        {"HTML", {900}, 9, poPortrait, expHtml, true, 0},
        {"paper sized to the columns", {900}, 577, poPortrait, expPdf, true, 0},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Name);
        Profile->Columns().Clear();
        int Kind = sokPath;
        for (double Width : C.Widths) {
            TColumnInfo *Info = Profile->Columns().Add(TFileProperty(Kind++));
            if (Width < 0) {
                Info->SetAutoWidth(true);
                GCalculatedMillimetres[Info->Kind()] = -Width;
            } else
                Info->SetWidth(int32_t(Width));
        }
        Profile->Page().SetPaperSize(C.PaperSize);
        Profile->Page().SetOrientation(C.Orientation);
        Profile->SetExportType(C.ExportType);

        TBusLog Log;
        ColumnCatalog->CheckWidthValidity(); // works on the current profile, whatever list it is called on
        // Each check posts exactly one result.
        ASSERT_EQ(Log.Results.size(), 1u);
        EXPECT_EQ(Log.Results[0].Msg, C.Fits ? msgColumnsFit : msgColumnsTooWide);
        if (!C.Fits) {
            // The excess travels as a qint64 in the message parameter.
            EXPECT_EQ(Log.Results[0].Param.typeId(), QMetaType::fromType<qint64>().id());
            EXPECT_EQ(Log.Results[0].Param.value<qint64>(), C.Excess);
        }
    }
}

TEST_F(ColumnModel, CustomPaperAndMarginsInTheOptionsUnit)
{
    // Paper size 256 with an explicit width of 15, and margins of 1 on every side, all read in the
    // options' unit, centimetres.
    Profile->Page().SetPaperSize(256);
    Profile->Page().SetPaperWidth(15); // cm
    Profile->Page().Margins().SetAllValuesTo(1);
    Options->SetTypeUnit(typCentimeter);
    SetColumns({13}); // 130 mm of 150 - 20
    TBusLog Log;
    Profile->Columns().CheckWidthValidity();
    SetColumns({14});
    Profile->Columns().CheckWidthValidity();
    ASSERT_EQ(Log.Results.size(), 2u);
    EXPECT_EQ(Log.Results[0].Msg, msgColumnsFit);
    EXPECT_EQ(Log.Results[1].Msg, msgColumnsTooWide);
    // The excess is 140 − 130 = 10, given in millimetres although the options use centimetres.
    EXPECT_EQ(Log.Results[1].Param.value<qint64>(), 10);
}

TEST_F(ColumnModel, ChangesAnnouncedOnTheBusRecheckTheWidths)
{
    // A single 300 mm column exceeds the page by 110 mm in every check below.
    SetColumns({300});
    for (int Msg : {msgColumnsAdded, msgProfileLoaded, msgOptionsChanged, msgColumnWidthsCalculated,
                    msgExportTypeChanged, msgColumnWidthChanged}) {
        TBusLog Log;
        // Each listed message is expected to trigger a new width check.
        Messenger->InformReceivers(Msg);
        ASSERT_FALSE(Log.Results.empty()) << Msg;
        EXPECT_EQ(Log.Results.back().Msg, msgColumnsTooWide);
        EXPECT_EQ(Log.Results.back().Param.value<qint64>(), 110);
    }
    TBusLog Log;
    // A message that is not about columns, page or export triggers no check.
    Messenger->InformReceivers(msgFilterApplied);
    EXPECT_TRUE(Log.Results.empty());
}

TEST_F(ColumnModel, ReportWidthsAndWidthCaptions)
{
    SetColumns({110, -10.2});
    TColumnInfo *Fixed = Profile->Columns().Items(0);
    TColumnInfo *Auto = Profile->Columns().Items(1);
    // Changed after SetColumns, and the caption shows 11, so the computed width is read when asked
    // for.
    GCalculatedMillimetres[Auto->Kind()] = 11; // the calculator rounds to whole millimetres
    EXPECT_DOUBLE_EQ(Fixed->WidthAsExtended(), 110 * ReportUnitsPerMillimetre);
    EXPECT_EQ(Fixed->GetWidthColumnCaption(), "110");
    EXPECT_EQ(Auto->GetWidthColumnCaption(), "Auto (11)");
    // 110 fixed plus 11 computed gives 121 mm in all.
    EXPECT_DOUBLE_EQ(Profile->Columns().GetTotalColumnsWidth(), 121 * ReportUnitsPerMillimetre);
    EXPECT_NEAR(Profile->Columns().GetColumnsWidthAsMMExt(), 121, 1e-9);
    EXPECT_EQ(Profile->Columns().GetColumnsWidthAsMM(), 121);
    // The pixel width is the report-unit total rounded up.
    EXPECT_EQ(Profile->Columns().GetColumnsWidthAsPx(), int64_t(std::ceil(121 * ReportUnitsPerMillimetre)));

    // Every column of a CSV profile takes the computed width.
    Profile->SetExportType(expCsv);
    // Under CSV even a fixed column reports the computed width, here 7 mm.
    GCalculatedMillimetres[Fixed->Kind()] = 7;
    EXPECT_EQ(Fixed->GetWidthColumnCaption(), "Auto (7)");
    EXPECT_DOUBLE_EQ(Fixed->WidthAsExtended(), 7 * ReportUnitsPerMillimetre);

    // Without a width calculator there is no computed width.
    SetCalculatedWidthSource(nullptr);
    EXPECT_EQ(Fixed->GetWidthColumnCaption(), "Auto (0)");

    // Stored widths are in the options' unit.
    Profile->SetExportType(expPdf);
    Options->SetTypeUnit(typCentimeter);
    // With centimetres as the unit, a stored 2 means 20 mm.
    Fixed->SetWidth(2);
    EXPECT_DOUBLE_EQ(Fixed->WidthAsExtended(), 20 * ReportUnitsPerMillimetre);
}

TEST_F(ColumnModel, ANewColumnIsAsWideInEveryUnit)
{
    const struct {
        TTypeUnit Unit;
        // The default widths are converted into the unit and rounded to the nearest whole number:
        // 60 mm is 2.36 in, which gives 2, and 20 mm is 0.79 in, which gives 1.
        int Name; // 60 mm
        int Size; // 20 mm
    } Cases[] = {
        {typMillimeter, 60, 20},
        {typCentimeter, 6, 2},
        {typInch, 2, 1},     // 2.36 in, 0.79 in
        {typPoint, 170, 57}, // 170.08 pt, 56.69 pt
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(GetTypeUnitValueName(C.Unit).toStdString());
        Options->SetTypeUnit(C.Unit);
        EXPECT_EQ(TColumnInfo(sokName).Width(), C.Name);
        EXPECT_EQ(Profile->Columns().Add(sokSize)->Width(), C.Size);
    }
}

TEST_F(ColumnModel, UpdateMetricValuesConvertsTheProfilesColumns)
{
    TColumnInfoList Other;
    Other.Add(sokName)->SetWidth(10);
    Other.UpdateMetricValues(typMillimeter, typPoint); // converts the current profile's columns
    // Other's own width stays 10, since only the profile's columns are converted.
    EXPECT_EQ(Other.Items(0)->Width(), 10);
    const TColumnInfoList &Columns = Profile->Columns();
    // The profile's columns of 110, 20 and 40 mm round to the nearest point.
    EXPECT_EQ(Columns.Items(0)->Width(), 312); // 110 mm = 311.8 pt
    EXPECT_EQ(Columns.Items(1)->Width(), 57);  // 20 mm = 56.7 pt
    EXPECT_EQ(Columns.Items(2)->Width(), 113); // 40 mm = 113.4 pt
    Profile->Columns().UpdateMetricValues(typPoint, typMillimeter);
    // Converting back gives the original millimetre widths.
    EXPECT_EQ(Columns.Items(0)->Width(), 110);
    EXPECT_EQ(Columns.Items(1)->Width(), 20);
    EXPECT_EQ(Columns.Items(2)->Width(), 40);
}

TEST(ColumnCatalog, EveryGroupInItsOrder)
{
    // The ten groups, indexed by CatID from 0 to 9.
    const QList<TFileProperty> *Lists[] = {
        &FilePropertyGroups->GeneralList(), &FilePropertyGroups->ExifList(),     &FilePropertyGroups->IptcList(),
        &FilePropertyGroups->ImageList(),   &FilePropertyGroups->AudioList(),    &FilePropertyGroups->VideoList(),
        &FilePropertyGroups->PdfList(),     &FilePropertyGroups->DocumentList(), &FilePropertyGroups->EmailList(),
        &FilePropertyGroups->OtherList(),
    };
    const char *Names[] = {"Allgemein",   "Exif-Daten", "IPTC-Daten",     "Bild-Daten",   "Audio-Daten",
                           "Video-Daten", "PDF-Daten",  "Dokument-Daten", "E-Mail-Daten", "Sonstiges"};
    int Index = 0;
    for (int CatID = 0; CatID < 10; ++CatID) {
        ASSERT_FALSE(Lists[CatID]->isEmpty()) << CatID;
        // The catalog lists each group's properties consecutively, in group order, each with width
        // 100 and left alignment.
        for (TFileProperty Kind : *Lists[CatID]) {
            ASSERT_LT(Index, ColumnCatalog->Count());
            const TColumnInfo *Info = ColumnCatalog->Items(Index++);
            EXPECT_EQ(Info->CatID(), CatID);
            EXPECT_EQ(Info->CatName(), QString::fromUtf8(Names[CatID]));
            EXPECT_EQ(Info->Kind(), Kind);
            EXPECT_EQ(Info->Width(), 100);
            EXPECT_EQ(Info->Alignment(), taLeftJustify);
            EXPECT_FALSE(Info->AutoWidth());
        }
    }
    // The catalog has no entries beyond the ten groups.
    EXPECT_EQ(Index, ColumnCatalog->Count());
}

} // namespace
