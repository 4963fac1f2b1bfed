/*
 * Checks the page-element settings. TPeInfoDict holds one TPeInfo per TPageElement, each with a
 * name, a caption, a checked flag and a TDisplay of font, frame and colours, plus options for its
 * element reached through typed accessors. The tests cover every default, the stored colour
 * numbers against the QColor they paint, captions that follow the loaded language, title row
 * counting and Assign copying into the objects already held. They also cover TDisplay's style
 * names, TDisplayFormatter and the text forms used for storing values through TPublishedObject.
 */
#include "uPeInfo.h"

#include "QEM.RTL.PublishedProperties.h"
#include "QEM.RTL.System.h"
#include "QEM.RTL.Translation.h"
#include "ReportModel.h"
#include "uDisplay.h"
#include "uPeInfoDict.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFont>

namespace {

// Only these display values differ between elements; ExpectDisplay checks the others against one
// set of values.
struct TDisplayDefaults {
    TColor FontColor;
    bool Italic;
    bool Framed;
    TColor BgColor;
};

// Every element uses the system font family at size 10 and shares the frame colour and alternate
// background.
void ExpectDisplay(const TDisplay &ADisplay, const TDisplayDefaults &AExpected, const char *AWhat)
{
    SCOPED_TRACE(AWhat);
    QFont System;
    AssignSystemFont(System);
    EXPECT_EQ(ADisplay.Font().Name(), System.family());
    EXPECT_EQ(ADisplay.Font().Size(), 10);
    EXPECT_EQ(ADisplay.Font().Color(), AExpected.FontColor);
    // An italic element has exactly that style, and all other elements have no style at all.
    EXPECT_EQ(ADisplay.Font().Style(), AExpected.Italic ? TFont::TFontStyles{TFont::fsItalic} : TFont::TFontStyles{});
    EXPECT_EQ(ADisplay.Frame(), AExpected.Framed ? TFrame::All() : TFrame());
    // The same stored number is paired with its QColor in the frame-lines case of the next test.
    EXPECT_EQ(ADisplay.FrameColor(), 13948116);
    EXPECT_EQ(ADisplay.BgColor(), AExpected.BgColor);
    EXPECT_EQ(ADisplay.AlternateBgColor(), clWhite);
}

TEST(PeInfo, EveryElementHasItsDefaults)
{
    const struct {
        TPageElement Element;
        const char *Name;
        const char *Caption;
        TDisplayDefaults Display;
    } Cases[] = {
        {peNone, "", "", {clBlack, false, true, clWhite}},
        {peTitle, "Title", "Titel", {8155237, true, false, clWhite}},
        {peColumnHeader, "ColumnHeader", "Spaltenkopf", {clBlack, false, false, 15394529}},
        {peFolderSummary, "FolderSummary", "Zusammenfassung", {9671571, true, false, 16250871}},
        {peFolderInfo, "FolderInfo", "Ordnerzeilen", {clBlack, false, false, 14807284}},
        {peFileInfo, "FileInfo", "Dateizeilen", {clBlack, false, false, clWhite}},
        {peHeader, "Header", "Kopfzeile", {9671571, false, false, clWhite}},
        {peFooter, "Footer", "Fußzeile", {9671571, false, false, clWhite}},
        {peNumbering, "", "", {clBlack, false, true, clWhite}},
    };
    TPeInfoDict Dict;
    for (const auto &C : Cases) {
        const TPeInfo *Info = Dict.Items(C.Element);
        EXPECT_EQ(Info->Name(), QString::fromUtf8(C.Name));
        EXPECT_EQ(Info->Caption(), QString::fromUtf8(C.Caption));
        EXPECT_TRUE(Info->Checked());
        // The element name labels the trace, so the two cases with an empty name show no label.
        ExpectDisplay(Info->Display(), C.Display, C.Name);
    }

    const TTitleInfo *Title = Dict.PeInfoTitle();
    EXPECT_TRUE(Title->ShowSummary());
    EXPECT_TRUE(Title->ShowDate());
    EXPECT_EQ(Title->HeadLine(), QStringLiteral("Quillon Report"));
    EXPECT_TRUE(Title->Prefix().isEmpty());
    const TFolderSummaryInfo *Summary = Dict.PeInfoFolderSummary();
    EXPECT_TRUE(Summary->InclFolderCount() && Summary->InclSize() && Summary->InclFileCount());
    const TFolderInfo *Folder = Dict.PeInfoFolderInfo();
    EXPECT_TRUE(Folder->ShowFileCount());
    EXPECT_TRUE(Folder->ShowEmptyLines());
    EXPECT_FALSE(Folder->ShowIcon());
    EXPECT_EQ(Folder->IconSize(), 75);
    EXPECT_TRUE(Folder->TotalSizeIncludesSubFolders());
    const TFileInfo *File = Dict.PeInfoFileInfo();
    EXPECT_TRUE(File->ShowEmptyLines());
    EXPECT_FALSE(File->ShowIcon());
    EXPECT_EQ(File->IconSize(), 75);
    EXPECT_FALSE(File->RemoveDuplicates());
    // The tests run on a German system.
    EXPECT_EQ(Dict.PeInfoHeader()->HeaderText(), QStringLiteral("Kopfzeile"));
    EXPECT_TRUE(Dict.PeInfoHeader()->PrintOnFirstPage());
    EXPECT_EQ(Dict.PeInfoFooter()->FooterText(), QStringLiteral("Fußzeile"));
    EXPECT_TRUE(Dict.PeInfoFooter()->ShowPageCount());
    EXPECT_TRUE(Dict.PeInfoNumbering()->SeparatNumbering());
    // The accessor's object is checked to really be a TColumnHeaderInfo.
    EXPECT_NE(dynamic_cast<TColumnHeaderInfo *>(Dict.PeInfoColumnHeader()), nullptr);
}

// The stored colour values paint in the red, green and blue the defaults name.
TEST(PeInfo, DefaultColoursPaintInTheirRedGreenAndBlue)
{
    TPeInfoDict Dict;
    const struct {
        const char *What;
        TColor Color;
        QColor Painted;
    } Cases[] = {
        {"title font", Dict.PeInfoTitle()->Display().Font().Color(), QColor(101, 112, 124)},
        {"column header background", Dict.PeInfoColumnHeader()->Display().BgColor(), QColor(225, 230, 234)},
        {"folder summary font", Dict.PeInfoFolderSummary()->Display().Font().Color(), QColor(147, 147, 147)},
        {"folder summary background", Dict.PeInfoFolderSummary()->Display().BgColor(), QColor(247, 247, 247)},
        {"folder rows background", Dict.PeInfoFolderInfo()->Display().BgColor(), QColor(244, 240, 225)},
        {"page header font", Dict.PeInfoHeader()->Display().Font().Color(), QColor(147, 147, 147)},
        {"frame lines", Dict.PeInfoFileInfo()->Display().FrameColor(), QColor(212, 212, 212)},
    };
    // frxToQColor turns a stored TColor into the colour that gets painted.
    for (const auto &C : Cases)
        EXPECT_EQ(frxToQColor(C.Color), C.Painted) << C.What;
}

TEST(PeInfo, CaptionsFollowTheLanguageButNamesAndTextsDoNot)
{
    TPeInfoDict Dict;
    const QString HeaderText = Dict.PeInfoHeader()->HeaderText();
    // The translations are loaded from the build folder; German is set back at the end, because
    // the other tests expect German text.
    LanguageManager->Load(QStringLiteral(QUILLON_BINARY_DIR "/languages.xml"));
    LanguageManager->SetLanguage(lngEn);
    // The existing Dict gives English captions without being rebuilt, so captions are translated
    // when asked for, while Name and HeaderText stay as they were set.
    EXPECT_EQ(Dict.PeInfoFooter()->Caption(), QStringLiteral("Footer"));
    EXPECT_EQ(Dict.PeInfoFolderInfo()->Caption(), QStringLiteral("Folder rows"));
    EXPECT_EQ(Dict.PeInfoTitle()->Name(), QStringLiteral("Title"));
    EXPECT_EQ(Dict.PeInfoHeader()->HeaderText(), HeaderText);
    EXPECT_EQ(Dict.PeInfoTitle()->Display().FontStyleNames(), QStringLiteral("Italic"));
    LanguageManager->SetLanguage(lngDe);
}

TEST(PeInfo, TitleRowCount)
{
    TTitleInfo Title;
    // The headline, the summary and the date each add one row: 3, then 2 without a headline, 1
    // without the summary and 0 without the date.
    EXPECT_EQ(Title.GetRowCount(), 3);
    Title.SetHeadLine(QString());
    EXPECT_EQ(Title.GetRowCount(), 2);
    Title.SetShowSummary(false);
    EXPECT_EQ(Title.GetRowCount(), 1);
    Title.SetShowDate(false);
    EXPECT_EQ(Title.GetRowCount(), 0);
}

TEST(PeInfo, DictAssignCopiesValuesIntoTheSameObjects)
{
    TPeInfoDict Source;
    Source.PeInfoTitle()->SetHeadLine(QStringLiteral("Fotos"));
    Source.PeInfoTitle()->SetChecked(false);
    Source.PeInfoTitle()->Display().SetBgColor(255);
    Source.PeInfoTitle()->Display().Font().SetName(QStringLiteral("Liberation Serif"));
    Source.PeInfoFileInfo()->SetRemoveDuplicates(true);
    Source.PeInfoFolderInfo()->SetIconSize(120);
    Source.PeInfoHeader()->SetHeaderText(QStringLiteral("Kopf"));
    Source.PeInfoFooter()->SetShowPageCount(false);
    Source.PeInfoFolderSummary()->SetInclSize(false);
    Source.PeInfoNumbering()->SetSeparatNumbering(false);
    Source.Items(peNone)->Display().SetFrame({linTop});

    TPeInfoDict Target;
    // Assign must not replace the held objects, because pages may keep pointers to them.
    TTitleInfo *HeldTitle = Target.PeInfoTitle();
    Target.Assign(Source);
    EXPECT_EQ(Target.PeInfoTitle(), HeldTitle) << "pages may keep the objects they hold";
    EXPECT_NE(Target.PeInfoTitle(), Source.PeInfoTitle());
    EXPECT_EQ(HeldTitle->HeadLine(), QStringLiteral("Fotos"));
    EXPECT_FALSE(HeldTitle->Checked());
    EXPECT_EQ(HeldTitle->Display().BgColor(), 255);
    EXPECT_EQ(HeldTitle->Display().Font().Name(), QStringLiteral("Liberation Serif"));
    // Name is fixed for each element and is not taken from the source.
    EXPECT_EQ(HeldTitle->Name(), QStringLiteral("Title"));
    EXPECT_TRUE(Target.PeInfoFileInfo()->RemoveDuplicates());
    EXPECT_EQ(Target.PeInfoFolderInfo()->IconSize(), 120);
    EXPECT_EQ(Target.PeInfoHeader()->HeaderText(), QStringLiteral("Kopf"));
    EXPECT_FALSE(Target.PeInfoFooter()->ShowPageCount());
    EXPECT_FALSE(Target.PeInfoFolderSummary()->InclSize());
    EXPECT_FALSE(Target.PeInfoNumbering()->SeparatNumbering());
    EXPECT_EQ(Target.Items(peNone)->Display().Frame(), TFrame({linTop}));

    // a base-class assign between different elements copies the common values only
    TFileInfo File;
    // Only the base-class values such as Checked are copied; RemoveDuplicates keeps its default
    // and Name stays that of a file element.
    File.Assign(*Source.PeInfoTitle());
    EXPECT_FALSE(File.Checked());
    EXPECT_FALSE(File.RemoveDuplicates());
    EXPECT_EQ(File.Name(), QStringLiteral("FileInfo"));
}

TEST(Display, FontStyleNamesAndFormatter)
{
    TDisplay Display;
    // With no style set, the German word for normal is returned.
    EXPECT_EQ(Display.FontStyleNames(), QStringLiteral("Normal"));
    Display.Font().SetStyle({TFont::fsItalic, TFont::fsBold});
    // The names follow a fixed order of bold, italic, underline and strike-out, whatever order the
    // set was given in.
    EXPECT_EQ(Display.FontStyleNames(), QStringLiteral("Fett, Kursiv"));
    Display.Font().SetStyle({TFont::fsStrikeOut, TFont::fsUnderline, TFont::fsBold});
    EXPECT_EQ(Display.FontStyleNames(), QStringLiteral("Fett, Unterstrichen, Durchgestrichen"));

    ASSERT_NE(DisplayFormatter, nullptr);
    TDisplayFormatter Formatter;
    EXPECT_FALSE(Formatter.HasFormat());
    Display.SetFrameColor(clGray);
    Display.SetAlternateBgColor(clNone);
    // SetFormat copies the values at that moment, so the later change of the frame colour does not
    // reach what CopyFormatTo hands on.
    Formatter.SetFormat(Display);
    Display.SetFrameColor(clBlack);
    EXPECT_TRUE(Formatter.HasFormat());
    TDisplay Other;
    Formatter.CopyFormatTo(Other);
    EXPECT_EQ(Other.FrameColor(), clGray);
    EXPECT_EQ(Other.AlternateBgColor(), clNone);
    EXPECT_EQ(Other.Font(), Display.Font());

    TFont Font;
    Font.SetName(QStringLiteral("Liberation Mono"));
    Font.SetColor(255);
    Other.SetFont(Font);
    TFont *Owned = &Other.Font();
    // SetFont copies into the font the display already owns, so references taken earlier stay
    // valid.
    EXPECT_EQ(&Other.Font(), Owned);
    EXPECT_EQ(Other.Font().Name(), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(Other.Font().Color(), 255);
}

TEST(Display, StoredTextForms)
{
    TTitleInfo Title;
    const TPublishedObject Display(Title.Display());
    // An empty frame set is stored as empty text, and colours are stored as decimal numbers.
    EXPECT_EQ(Display.GetText(QStringLiteral("Frame")), QString());
    EXPECT_EQ(Display.GetText(QStringLiteral("FrameColor")), QStringLiteral("13948116"));
    EXPECT_EQ(Display.GetText(QStringLiteral("BgColor")), QStringLiteral("16777215"));
    const TPublishedObject Font(Title.Display().Font());
    EXPECT_EQ(Font.GetText(QStringLiteral("Style")), QStringLiteral("fsItalic"));
    EXPECT_EQ(Font.GetText(QStringLiteral("Color")), QStringLiteral("8155237"));
    // Sets are written as comma-separated value names, and SetText changes the wrapped display
    // itself.
    Display.SetText(QStringLiteral("Frame"), QStringLiteral("linLeft,linBottom"));
    EXPECT_EQ(Title.Display().Frame(), TFrame({linLeft, linBottom}));
    Font.SetText(QStringLiteral("Style"), QStringLiteral("fsBold,fsStrikeOut"));
    EXPECT_EQ(Title.Display().Font().Style(), TFont::TFontStyles({TFont::fsBold, TFont::fsStrikeOut}));
    const TPublishedObject Own(Title);
    EXPECT_EQ(Own.GetText(QStringLiteral("HeadLine")), QStringLiteral("Quillon Report"));
    // Booleans are stored as "True" or "False".
    EXPECT_EQ(Own.GetText(QStringLiteral("Checked")), QStringLiteral("True"));
}

} // namespace
