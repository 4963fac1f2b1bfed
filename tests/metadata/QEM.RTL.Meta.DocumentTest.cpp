/*
 * Tests the document reader on two kinds of input: binary compound files read through
 * LoadFromFile, whose summary-information stream is built property by property with
 * TPropertySetBytes, and zip packages of XML parts read through LoadFromFileX. The package parts
 * are core properties, application properties and OpenDocument meta properties. Each test writes
 * its files into a temporary directory owned by the fixture and reuses one TDocumentInfo, so every
 * load has to replace what the one before it left. Expected times assume the machine's local zone
 * is Berlin time, UTC+2 in summer and UTC+1 in winter. Files written by an office suite complete
 * the cases.
 */
#include "QEM.RTL.Meta.Document.h"

#include "metadata/DocumentFixtures.h"
#include "platform/compound/CompoundFixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Stream name of the summary information; property-set stream names in compound files begin with
// the character U+0005.
const QString CSummary = QStringLiteral("\005SummaryInformation");

// 15 April 2023, 10:30:00 UTC and 15 January 2020, 10:30:00 UTC as file times.
constexpr uint64_t CApril2023 = 133260282000000000ull;
constexpr uint64_t CJanuary2020 = 132235578000000000ull;

// Formats a TDateTime as day.month.year with 24-hour time, so stored dates can be compared with
// the strings the reader shows.
QString DateAndTime(TDateTime AValue) { return FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn:ss"), AValue); }

class DocumentInfoTest : public ::testing::Test {
protected:
    // A binary document holding the summary information given.
    QString WriteDoc(const QString &AName, const QByteArray &ASummary)
    {
        const QString FileName = Dir.filePath(AName);
        // Each binary document gets a WordDocument stream next to the summary, so the file holds
        // more than the property set alone.
        EXPECT_TRUE(WriteCompoundFile(FileName, {{CSummary, ASummary}, {QStringLiteral("WordDocument"), "text"}}));
        return FileName;
    }
    QString WritePackage(const QString &AName, const QList<TZipPart> &AParts)
    {
        const QString FileName = Dir.filePath(AName);
        EXPECT_TRUE(WriteZip(FileName, AParts));
        return FileName;
    }

    QTemporaryDir Dir;
    TDocumentInfo Info;
};

// Core properties that exercise the XML reading: an attribute on the title tag, good and broken
// character references in the subject, a two-line description, a last-printed text that is not a
// date, a creation date with a Z zone and a modification date with no zone.
const QByteArray CCore = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<cp:coreProperties xmlns:cp="x" xmlns:dc="y" xmlns:dcterms="z">
<dc:title xml:lang="de">Report</dc:title><dc:subject>  R&amp;D &#x47;&#246;&lt;&gt;&quot;&apos;&#0;&bogus; </dc:subject>
<dc:creator>J&#246;rg</dc:creator><cp:keywords>a, b</cp:keywords><cp:category>Internal</cp:category>
<dc:description>Line
two</dc:description><cp:lastModifiedBy>Anna</cp:lastModifiedBy><cp:revision>12</cp:revision>
<cp:lastPrinted>yesterday</cp:lastPrinted>
<dcterms:created xsi:type="dcterms:W3CDTF">2023-04-15T10:30:00Z</dcterms:created>
<dcterms:modified xsi:type="dcterms:W3CDTF">2023-04-15T10:30:00</dcterms:modified>
</cp:coreProperties>)";

// The tests expect Characters (700) as the character count, not CharactersWithSpaces (800), and no
// test checks TotalTime.
const QByteArray CApp = R"(<Properties><Template>Normal.dotm</Template><TotalTime>3</TotalTime><Pages>3</Pages>
<Words>120</Words><Characters>700</Characters><Application>Microsoft Office Word</Application>
<CharactersWithSpaces>800</CharactersWithSpaces></Properties>)";

// The character count comes from non-whitespace-character-count (27), not character-count (32);
// the initial creator becomes the Author, dc:creator becomes LastModifiedBy, and editing-cycles
// gives the revision.
const QByteArray CMeta =
    R"(<office:document-meta><office:meta><meta:initial-creator>J&#246;rg M&#xFC;ller</meta:initial-creator>
<dc:creator>Anna Schmidt</dc:creator><dc:title>Quarterly</dc:title><meta:keyword>budget</meta:keyword>
<meta:creation-date>2023-04-15T10:30:00.123456789</meta:creation-date><dc:date>2023-07-15T10:30:00+02:00</dc:date>
<meta:print-date>2023-01-15T10:30:00-05:00</meta:print-date><meta:editing-cycles>4</meta:editing-cycles>
<meta:document-statistic meta:table-count="0" meta:page-count="2" meta:word-count="6" meta:character-count="32" meta:non-whitespace-character-count="27"/>
<meta:generator>LibreOffice/7.4.7.2$Linux_X86_64 LibreOffice_project/40$Build-2</meta:generator></office:meta></office:document-meta>)";

} // namespace

TEST_F(DocumentInfoTest, BinaryDocumentsGiveTheirSummaryInformation)
{
    // Property ids follow the summary-information layout: 1 code page, 2 title, 3 subject, 4
    // author, 5 keywords, 6 comments, 7 template, 8 last author, 9 revision, 11 last printed, 12
    // created, 14 pages, 16 characters and 18 application. Ids 13 and 15 are left out to give an
    // empty modified time and a word count of 0.
    const QByteArray Summary = TPropertySetBytes()
                                   .Int16(1, 1252)
                                   .String8(2, "  Gr\xF6\xDF"
                                               "e \t")
                                   .String8(3, "Subject")
                                   .String16(4, QStringLiteral("Wide author"))
                                   .String8(5, "one; two")
                                   .String8(6, "Comments")
                                   .String8(7, "Normal.dot")
                                   .String8(8, "Last \x80uthor")
                                   .String8(9, "7")
                                   .FileTime(11, 0)
                                   .FileTime(12, CApril2023)
                                   .Int32(14, 3)
                                   .Typed(16, 0x13, LittleEndian32(4000000000u))
                                   .String8(18, "Microsoft Office Word")
                                   .Bytes();
    Info.LoadFromFile(WriteDoc(QStringLiteral("letter.doc"), Summary));
    EXPECT_TRUE(Info.HasTagInfo());
    // Under code page 1252 the bytes 0xF6 and 0xDF read as ö and ß, and the spaces and tab around
    // the title are trimmed.
    EXPECT_EQ(Info.Title(), QString::fromUtf8("Größe"));
    EXPECT_EQ(Info.Subject(), QStringLiteral("Subject"));
    // Only 8-bit strings count.
    EXPECT_EQ(Info.Author(), QString());
    EXPECT_EQ(Info.Keywords(), QStringLiteral("one; two"));
    EXPECT_EQ(Info.Description(), QStringLiteral("Comments"));
    EXPECT_EQ(Info.Template(), QStringLiteral("Normal.dot"));
    // Byte 0x80 is the euro sign in code page 1252.
    EXPECT_EQ(Info.LastModifiedBy(), QString::fromUtf8("Last €uthor"));
    EXPECT_EQ(Info.Revision(), QStringLiteral("7"));
    EXPECT_EQ(Info.Application(), QStringLiteral("Microsoft Office Word"));
    EXPECT_EQ(Info.Category(), QString());
    // Never printed: a stored 0 shows "-" and holds the first day of 1601.
    EXPECT_EQ(Info.LastPrintedTime(), QStringLiteral("-"));
    EXPECT_EQ(FormatDateTime(QStringLiteral("dd.mm.yyyy"), Info.LastPrintedDate()), QStringLiteral("01.01.1601"));
    // The stored file time is 10:30 UTC; the expected 12:30 is the same moment in Berlin summer
    // time.
    EXPECT_EQ(Info.CreatedTime(), QStringLiteral("15.04.2023 12:30:00"));
    EXPECT_EQ(DateAndTime(Info.CreatedDate()), QStringLiteral("15.04.2023 12:30:00"));
    EXPECT_EQ(Info.LastModifiedTime(), QString());
    EXPECT_TRUE(IsNoDateTime(Info.LastModifiedDate()));
    EXPECT_EQ(Info.PageCount(), QStringLiteral("3"));
    EXPECT_EQ(Info.WordCount(), QStringLiteral("0"));
    // Stored with type 0x13, an unsigned 32-bit integer, 4,000,000,000 lies above the signed
    // 32-bit maximum of 2,147,483,647 and must still come out unchanged.
    EXPECT_EQ(Info.CharacterCount(), QStringLiteral("4000000000"));

    TDocumentInfo Copy;
    // CopyValuesTo carries over the dates and the found flag as well as the texts.
    Info.CopyValuesTo(Copy);
    EXPECT_EQ(Copy.Title(), Info.Title());
    EXPECT_EQ(Copy.CreatedDate(), Info.CreatedDate());
    EXPECT_EQ(Copy.LastPrintedDate(), Info.LastPrintedDate());
    EXPECT_TRUE(Copy.HasTagInfo());
}

TEST_F(DocumentInfoTest, EightBitTextsFollowTheDeclaredCodePage)
{
    const struct {
        const char *What;
        QByteArray Summary;
        const char *Title;
    } Cases[] = {
        {"UTF-8",
         TPropertySetBytes()
             .Int16(1, -535)
             .String8(2, "Gr\xC3\xB6\xC3\x9F"
                         "e")
             .Bytes(),
         "Größe"},
        {"UTF-16",
         TPropertySetBytes()
             .Int16(1, 1200)
             .String8(2, QByteArray("G\0r\0\xF6\0\xDF\0"
                                    "e\0\0\0",
                                    12))
             .Bytes(),
         "Größe"},
        {"no code page",
         TPropertySetBytes()
             .String8(2, "Gr\xF6\xDF"
                         "e")
             .Bytes(),
         "Größe"},
        {"another code page", TPropertySetBytes().Int16(1, 1251).String8(2, "\x80").Bytes(), "€"},
    };
    // The UTF-8 case stores its code page as the signed 16-bit -535, the same bits as 65001. The
    // UTF-16 case passes its 12 bytes with an explicit length because the literal holds zeros.
    // With no code page, the bytes read as they do under 1252, and code page 1251 still gives €
    // for byte 0x80.
    for (const auto &Case : Cases) {
        Info.LoadFromFile(WriteDoc(QStringLiteral("page.doc"), Case.Summary));
        EXPECT_EQ(Info.Title(), QString::fromUtf8(Case.Title)) << Case.What;
    }
}

TEST_F(DocumentInfoTest, NeverPrintedAloneStillCountsAsValues)
{
    // A summary holding only a zero last-printed time still sets HasTagInfo, and the counts then
    // read "0" instead of the empty string given when nothing is found.
    Info.LoadFromFile(WriteDoc(QStringLiteral("blank.doc"), TPropertySetBytes().FileTime(11, 0).Bytes()));
    EXPECT_TRUE(Info.HasTagInfo());
    EXPECT_EQ(Info.LastPrintedTime(), QStringLiteral("-"));
    EXPECT_EQ(Info.Title(), QString());
    // Without a revision number the revision reads 1; the stored value stays empty.
    EXPECT_EQ(Info.Revision(), QStringLiteral("1"));
    EXPECT_EQ(Info.GetValue(docRevision), QString());
    EXPECT_EQ(Info.PageCount(), QStringLiteral("0"));

    // A file time beyond the calendar is no date.
    Info.LoadFromFile(WriteDoc(QStringLiteral("far.doc"), TPropertySetBytes().FileTime(12, ~0ull).Bytes()));
    // All ones is the largest 64-bit file time, so both the text and the date come back empty.
    EXPECT_EQ(Info.CreatedTime(), QString());
    EXPECT_TRUE(IsNoDateTime(Info.CreatedDate()));
    // 10:30 UTC in January is 11:30 in Berlin winter time, one hour less offset than the April
    // case.
    Info.LoadFromFile(WriteDoc(QStringLiteral("winter.doc"), TPropertySetBytes().FileTime(13, CJanuary2020).Bytes()));
    EXPECT_EQ(Info.LastModifiedTime(), QStringLiteral("15.01.2020 11:30:00"));
}

TEST_F(DocumentInfoTest, BinaryDocumentsWithoutReadableSummaryGiveNoValues)
{
    // Writing 0x7FFFFFFF over the four bytes at offset 68 of the built stream leaves the whole
    // summary unreadable, so even its title is not reported.
    QByteArray Damaged = TPropertySetBytes().String8(2, "Title").Int32(14, 3).Bytes();
    Damaged.replace(68, 4, LittleEndian32(0x7FFFFFFF));
    const struct {
        const char *What;
        QString FileName;
    } Cases[] = {
        {"text",
         [this] {
             const QString Name = Dir.filePath(QStringLiteral("text.doc"));
             WriteBytes(Name, "just text");
             return Name;
         }()},
        {"a zip package", WritePackage(QStringLiteral("zip.doc"), {{QStringLiteral("docProps/core.xml"), CCore}})},
        {"no summary",
         [this] {
             const QString Name = Dir.filePath(QStringLiteral("nosummary.doc"));
             WriteCompoundFile(Name, {{QStringLiteral("WordDocument"), "text"}});
             return Name;
         }()},
        {"a damaged summary", WriteDoc(QStringLiteral("damaged.doc"), Damaged)},
        {"no property asked for", WriteDoc(QStringLiteral("codepage.doc"), TPropertySetBytes().Int16(1, 1252).Bytes())},
        {"missing", Dir.filePath(QStringLiteral("missing.doc"))},
    };
    // Besides inputs that are not compound files, a summary holding only a code page also gives no
    // values; in every case the counts stay empty rather than "0".
    for (const auto &Case : Cases) {
        Info.LoadFromFile(Case.FileName);
        EXPECT_FALSE(Info.HasTagInfo()) << Case.What;
        EXPECT_EQ(Info.Title(), QString()) << Case.What;
        EXPECT_EQ(Info.PageCount(), QString()) << Case.What;
    }
}

TEST_F(DocumentInfoTest, OfficePackagesGiveTheirCoreAndApplicationProperties)
{
    Info.LoadFromFileX(WritePackage(QStringLiteral("report.docx"), {{QStringLiteral("[Content_Types].xml"), "<Types/>"},
                                                                    {QStringLiteral("docProps/core.xml"), CCore},
                                                                    {QStringLiteral("docProps/app.xml"), CApp}}));
    EXPECT_TRUE(Info.HasTagInfo());
    // An attribute in the opening tag does not matter.
    EXPECT_EQ(Info.Title(), QStringLiteral("Report"));
    // Values stand as written, but for their character references; broken ones stay as written.
    EXPECT_EQ(Info.Subject(), QString::fromUtf8("  R&D Gö<>\"'&#0;&bogus; "));
    EXPECT_EQ(Info.Author(), QString::fromUtf8("Jörg"));
    EXPECT_EQ(Info.Keywords(), QStringLiteral("a, b"));
    EXPECT_EQ(Info.Category(), QStringLiteral("Internal"));
    EXPECT_EQ(Info.Description(), QStringLiteral("Line\ntwo"));
    EXPECT_EQ(Info.LastModifiedBy(), QStringLiteral("Anna"));
    EXPECT_EQ(Info.Revision(), QStringLiteral("12"));
    // Written in UTC: shown in Berlin time. Without a zone: as written. Not a date: nothing.
    EXPECT_EQ(Info.CreatedTime(), QStringLiteral("15.04.2023 12:30:00"));
    EXPECT_EQ(DateAndTime(Info.CreatedDate()), QStringLiteral("15.04.2023 12:30:00"));
    EXPECT_EQ(Info.LastModifiedTime(), QStringLiteral("15.04.2023 10:30:00"));
    EXPECT_EQ(Info.LastPrintedTime(), QString());
    EXPECT_TRUE(IsNoDateTime(Info.LastPrintedDate()));
    EXPECT_EQ(Info.Template(), QStringLiteral("Normal.dotm"));
    EXPECT_EQ(Info.PageCount(), QStringLiteral("3"));
    EXPECT_EQ(Info.WordCount(), QStringLiteral("120"));
    EXPECT_EQ(Info.CharacterCount(), QStringLiteral("700"));
    EXPECT_EQ(Info.Application(), QStringLiteral("Microsoft Office Word"));

    // Without the application part the counts read 0.
    Info.LoadFromFileX(WritePackage(QStringLiteral("sheet.xlsx"), {{QStringLiteral("docProps/core.xml"), CCore}}));
    // The title from core.xml is still read; only the counts and the application, which come from
    // app.xml, fall back to "0" and empty.
    EXPECT_EQ(Info.Title(), QStringLiteral("Report"));
    EXPECT_EQ(Info.PageCount(), QStringLiteral("0"));
    EXPECT_EQ(Info.WordCount(), QStringLiteral("0"));
    EXPECT_EQ(Info.CharacterCount(), QStringLiteral("0"));
    EXPECT_EQ(Info.Application(), QString());
}

TEST_F(DocumentInfoTest, OpenDocumentPackagesGiveTheirMetaProperties)
{
    // Only meta.xml carries properties here; the mimetype part sits beside it as in a real
    // package.
    Info.LoadFromFileX(WritePackage(QStringLiteral("text.odt"),
                                    {{QStringLiteral("mimetype"), "x"}, {QStringLiteral("meta.xml"), CMeta}}));
    EXPECT_TRUE(Info.HasTagInfo());
    EXPECT_EQ(Info.Title(), QStringLiteral("Quarterly"));
    EXPECT_EQ(Info.Author(), QString::fromUtf8("Jörg Müller"));
    EXPECT_EQ(Info.LastModifiedBy(), QStringLiteral("Anna Schmidt"));
    EXPECT_EQ(Info.Keywords(), QStringLiteral("budget"));
    EXPECT_EQ(Info.Revision(), QStringLiteral("4"));
    EXPECT_EQ(Info.Subject(), QString());
    // The creation date has nanosecond digits and no zone and is shown as written; the print date
    // at -05:00 is 15:30 UTC, which is 16:30 in Berlin winter time; the July date at +02:00
    // matches Berlin summer time and keeps its 10:30.
    EXPECT_EQ(Info.CreatedTime(), QStringLiteral("15.04.2023 10:30:00"));
    EXPECT_EQ(Info.LastModifiedTime(), QStringLiteral("15.07.2023 10:30:00"));
    EXPECT_EQ(Info.LastPrintedTime(), QStringLiteral("15.01.2023 16:30:00"));
    EXPECT_EQ(Info.PageCount(), QStringLiteral("2"));
    EXPECT_EQ(Info.WordCount(), QStringLiteral("6"));
    EXPECT_EQ(Info.CharacterCount(), QStringLiteral("27"));
    // The generator is cut before its first "$".
    EXPECT_EQ(Info.Application(), QStringLiteral("LibreOffice/7.4.7.2"));
}

TEST_F(DocumentInfoTest, ALaterPartOverwritesAnEarlierOne)
{
    Info.LoadFromFileX(WritePackage(QStringLiteral("both.docx"), {{QStringLiteral("meta.xml"), CMeta},
                                                                  {QStringLiteral("docProps/core.xml"), CCore},
                                                                  {QStringLiteral("docProps/app.xml"), CApp}}));
    // meta.xml is read last whatever its place in the archive: its title wins, and the subject it lacks
    // is empty again.
    EXPECT_EQ(Info.Title(), QStringLiteral("Quarterly"));
    // The category still comes from core.xml and the page count of 2 from meta.xml, while the
    // subject and app.xml's template both read empty once meta.xml has been read.
    EXPECT_EQ(Info.Subject(), QString());
    EXPECT_EQ(Info.Category(), QStringLiteral("Internal"));
    EXPECT_EQ(Info.PageCount(), QStringLiteral("2"));
    EXPECT_EQ(Info.Template(), QString());
}

TEST_F(DocumentInfoTest, OversizedDamagedOrForeignPackagesGiveWhatCouldBeRead)
{
    // A part that unpacks to more than 16 MiB is passed over; the others are read.
    QByteArray Bomb = "<dc:title>Bomb</dc:title>";
    // Appending CMaxPartSize spaces puts the unpacked part past the limit however short the title
    // is, so core.xml is skipped while app.xml still gives a page count of 3 and sets HasTagInfo.
    Bomb += QByteArray(TDocumentInfo::CMaxPartSize, ' ');
    Info.LoadFromFileX(WritePackage(QStringLiteral("bomb.docx"), {{QStringLiteral("docProps/core.xml"), Bomb},
                                                                  {QStringLiteral("docProps/app.xml"), CApp}}));
    EXPECT_EQ(Info.Title(), QString());
    EXPECT_EQ(Info.PageCount(), QStringLiteral("3"));
    EXPECT_TRUE(Info.HasTagInfo());

    // An encrypted part ends the read: what came before stays.
    Info.LoadFromFileX(WritePackage(QStringLiteral("locked.docx"), {{QStringLiteral("docProps/core.xml"), CCore},
                                                                    {QStringLiteral("docProps/app.xml"), CApp, true},
                                                                    {QStringLiteral("meta.xml"), CMeta}}));
    // The third field marks app.xml as encrypted; core.xml's title stays, nothing arrives from
    // app.xml or from meta.xml (whose title would be Quarterly), and the counts read "0".
    EXPECT_TRUE(Info.HasTagInfo());
    EXPECT_EQ(Info.Title(), QStringLiteral("Report"));
    EXPECT_EQ(Info.Template(), QString());
    EXPECT_EQ(Info.PageCount(), QStringLiteral("0"));

    const struct {
        const char *What;
        QString FileName;
    } Foreign[] = {
        {"text",
         [this] {
             const QString Name = Dir.filePath(QStringLiteral("text.docx"));
             WriteBytes(Name, "just text");
             return Name;
         }()},
        {"a compound file", WriteDoc(QStringLiteral("encrypted.docx"), TPropertySetBytes().String8(2, "T").Bytes())},
        {"no property parts",
         WritePackage(QStringLiteral("empty.docx"), {{QStringLiteral("word/document.xml"), "<w/>"}})},
    };
    // Plain text, a compound file under a .docx name and a package without property parts all give
    // no values through LoadFromFileX.
    for (const auto &Case : Foreign) {
        Info.LoadFromFileX(Case.FileName);
        EXPECT_FALSE(Info.HasTagInfo()) << Case.What;
        EXPECT_EQ(Info.Title(), QString()) << Case.What;
    }
    // A file that does not exist leaves even the counts empty.
    Info.LoadFromFileX(Dir.filePath(QStringLiteral("missing.docx")));
    EXPECT_FALSE(Info.HasTagInfo());
    EXPECT_EQ(Info.PageCount(), QString());
}

TEST_F(DocumentInfoTest, FilesWrittenByAnOfficeSuiteGiveTheirProperties)
{
    // QUILLON_TEST_DATA is a string literal pasted onto the folder path at compile time.
    const QString Folder = QStringLiteral(QUILLON_TEST_DATA "/metadata/document/");
    // The .docx keeps the whole generator string while the .odt's is cut at its first "$", and
    // only the .odt reports counts, so these expectations differ from file to file.
    const struct {
        const char *Name;
        const char *Created;
        const char *Modified;
        const char *Printed;
        const char *Application;
        const char *Counts;
    } Cases[] = {
        // The binary file times and the zoned package dates are UTC; OpenDocument writes local time.
        {"office.doc", "15.04.2023 12:30:00", "02.05.2023 10:15:00", "-", "", "0 0 0"},
        {"office.docx", "15.04.2023 12:30:00", "02.05.2023 10:15:00", "",
         "LibreOffice/7.4.7.2$Linux_X86_64 LibreOffice_project/40$Build-2", "0 0 0"},
        {"office.odt", "15.04.2023 10:30:00", "02.05.2023 08:15:00", "", "LibreOffice/7.4.7.2", "1 6 27"},
    };
    for (const auto &Case : Cases) {
        const QString FileName = Folder + QLatin1String(Case.Name);
        // The extension picks the loader: binary .doc files go through LoadFromFile and packages
        // through LoadFromFileX.
        if (FileName.endsWith(QLatin1String(".doc")))
            Info.LoadFromFile(FileName);
        else
            Info.LoadFromFileX(FileName);
        EXPECT_TRUE(Info.HasTagInfo()) << Case.Name;
        EXPECT_EQ(Info.Title(), QStringLiteral("Quarterly R&D: Report")) << Case.Name;
        EXPECT_EQ(Info.Subject(), QStringLiteral("Research")) << Case.Name;
        EXPECT_EQ(Info.Author(), QString::fromUtf8("Jörg Müller")) << Case.Name;
        EXPECT_EQ(Info.LastModifiedBy(), QStringLiteral("Anna Schmidt")) << Case.Name;
        EXPECT_EQ(Info.Keywords(), QStringLiteral("budget")) << Case.Name;
        EXPECT_EQ(Info.Description(), QStringLiteral("Smoke test for the document reader")) << Case.Name;
        EXPECT_EQ(Info.Revision(), QStringLiteral("4")) << Case.Name;
        EXPECT_EQ(Info.CreatedTime(), QString::fromLatin1(Case.Created)) << Case.Name;
        EXPECT_EQ(Info.LastModifiedTime(), QString::fromLatin1(Case.Modified)) << Case.Name;
        EXPECT_EQ(Info.LastPrintedTime(), QString::fromLatin1(Case.Printed)) << Case.Name;
        EXPECT_EQ(Info.Application(), QString::fromLatin1(Case.Application)) << Case.Name;
        // Joining the three counts with spaces lets one comparison cover pages, words and
        // characters, for example "1 6 27".
        EXPECT_EQ(QStringList({Info.PageCount(), Info.WordCount(), Info.CharacterCount()}).join(u' '),
                  QString::fromLatin1(Case.Counts))
            << Case.Name;
    }
}
