/*
 * Tests TXmlDocument and TXmlNode through their public calls. Documents are loaded from bytes or
 * files, with the encoding taken from a byte order mark, a declaration or the caller's callback;
 * values are then read back by name, and documents are saved again as UTF-8 with an optional
 * declaration and indentation. Most cases follow the order load, read, then possibly save and
 * reload. The failure cases check that a refused load reports an error, leaves Root null and makes
 * the throwing variants throw, and that a damaged file yields only the elements closed before the
 * damage.
 */
#include "XmlDocument.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// LoadFromBytes throws on bad input, so this helper is used only with documents that must parse.
TXmlNode Parse(TXmlDocument &ADoc, const QByteArray &AXml)
{
    ADoc.LoadFromBytes(AXml);
    return ADoc.Root();
}

} // namespace

TEST(XmlDocument, CrLfInsideValuesSurvivesLoadAndSave)
{
    TXmlDocument Doc;
    // The input holds a raw CR LF in an element, a CR LF given by references in another element,
    // and a raw CR LF in an attribute; all three must read back unchanged.
    TXmlNode Root = Parse(Doc, "<R a=\"1\r\n2\"><V>x\r\ny</V><W>p&#13;&#10;q</W></R>");
    EXPECT_EQ(Root.ReadValue("V"), QStringLiteral("x\r\ny"));
    EXPECT_EQ(Root.ReadValue("W"), QStringLiteral("p\r\nq"));
    EXPECT_EQ(Root.ReadValue("a"), QStringLiteral("1\r\n2"));

    // Each saved form is parsed afresh, with and without indentation, so the line ends must
    // survive the writer as well as the reader, and indentation must not add to V's value.
    for (bool Indent : {true, false}) {
        TXmlDocument Again;
        TXmlNode Back = Parse(Again, Doc.SaveToBytes({true, Indent}));
        EXPECT_EQ(Back.ReadValue("V"), QStringLiteral("x\r\ny")) << Indent;
        EXPECT_EQ(Back.ReadValue("W"), QStringLiteral("p\r\nq")) << Indent;
        EXPECT_EQ(Back.ReadValue("a"), QStringLiteral("1\r\n2")) << Indent;
    }
}

TEST(XmlDocument, ValueNamedXIsAttributeOrElementFirstNodeWins)
{
    struct TCase {
        const char *Xml;
        const char *Expected;
    };
    const TCase Cases[] = {
        {"<R X=\"attr\"/>", "attr"},
        {"<R><X>elem</X></R>", "elem"},
        {"<R X=\"attr\"><X>elem</X></R>", "attr"},           // the attribute stands first
        {"<R><X>one</X><X>two</X></R>", "one"},              // first element wins
        {"<R><Y>other</Y><X><Z>deep</Z>top</X></R>", "top"}, // own text only
        {"<R><X/></R>", ""},                                 // present but empty
        {"<R><Y>x</Y></R>", "default"},                      // missing
    };
    // ReadValue checks attributes before child elements and takes only the first match. An
    // element's value is its own text without its children's, and the default is used only when no
    // node has the name, not when the node is empty.
    for (const TCase &Case : Cases) {
        TXmlDocument Doc;
        TXmlNode Root = Parse(Doc, Case.Xml);
        EXPECT_EQ(Root.ReadValue("X", "default"), QString::fromUtf8(Case.Expected)) << Case.Xml;
    }
}

TEST(XmlDocument, CaseInsensitiveLookupOnlyWhenAsked)
{
    TXmlDocument Doc;
    TXmlNode Root = Parse(Doc, "<R Name=\"a\"><Child>b</Child></R>");
    // Lookup is case-sensitive by default, so Name is not found as name; xncIgnoreCase applies to
    // attributes and child elements alike.
    EXPECT_FALSE(Root.HasValue("name"));
    EXPECT_EQ(Root.ReadValue("name", "none"), QStringLiteral("none"));
    EXPECT_EQ(Root.ReadValue("NAME", "none", xncIgnoreCase), QStringLiteral("a"));
    EXPECT_TRUE(Root.Child("child").IsNull());
    EXPECT_EQ(Root.Child("CHILD", xncIgnoreCase).Text(), QStringLiteral("b"));
    EXPECT_EQ(Root.ReadValue("cHiLd", QString(), xncIgnoreCase), QStringLiteral("b"));
}

TEST(XmlDocument, WhitespaceOnlyValuesKeptIndentationIgnored)
{
    TXmlDocument Doc;
    // Whitespace inside an element is its value and is kept exactly, CR LF included, while
    // whitespace between elements is dropped.
    TXmlNode Root = Parse(Doc, "<R>\n  <A> </A>\n  <B>\t\r\n</B>\n  <C>  x  </C>\n</R>\n");
    EXPECT_EQ(Root.ReadValue("A"), QStringLiteral(" "));
    EXPECT_EQ(Root.ReadValue("B"), QStringLiteral("\t\r\n"));
    EXPECT_EQ(Root.ReadValue("C"), QStringLiteral("  x  "));
    EXPECT_EQ(Root.Text(), QString()); // the indentation between elements is no value
}

TEST(XmlDocument, ChildCountsCountElementsOnly)
{
    TXmlDocument Doc;
    TXmlNode Root = Parse(Doc, "<R>text<!-- note --><A/><?pi x?><B/><![CDATA[c]]><A/></R>");
    // Only A, B and A count; the text, comment, processing instruction and CDATA section are not
    // children.
    EXPECT_EQ(Root.ChildCount(), 3);
    EXPECT_EQ(Root.Children().size(), 3);
    EXPECT_EQ(Root.Children("A").size(), 2);
    EXPECT_EQ(Root.Children("a", xncIgnoreCase).size(), 2);
}

TEST(XmlDocument, SavesUtf8WithoutBomDeclarationAndIndentOptional)
{
    TXmlDocument Doc;
    TXmlNode Root = Doc.CreateRoot("Translation");
    TXmlNode Item = Root.AddChild("Item");
    Item.WriteChild("lngDe", QStringLiteral("Größe"));
    Item.WriteChild("lngEn", QString());

    // By default, saving writes a declaration naming UTF-8 with no byte order mark, and indents
    // with tabs, putting each element on its own line.
    const QByteArray Full = Doc.SaveToBytes();
    EXPECT_FALSE(Full.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(Full.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << Full.constData();
    EXPECT_TRUE(Full.contains("\n\t<Item>")) << Full.constData();
    // The literal is split after \x9F because a hex escape would otherwise take in the following
    // e, which is a hex digit; the later split literals work the same way.
    EXPECT_TRUE(Full.contains("Gr\xC3\xB6\xC3\x9F"
                              "e"));

    const QByteArray Plain = Doc.SaveToBytes({false, false});
    // {false, false} drops both the declaration and the indentation, and an empty value is written
    // as a self-closing element.
    EXPECT_EQ(Plain.toStdString(), std::string("<Translation><Item><lngDe>Gr\xC3\xB6\xC3\x9F"
                                               "e</lngDe><lngEn/></Item></Translation>"));
}

// The document <R a="Größe"><V>Größe äöü</V></R>, with AProlog before it, in the encoding ACodec.
QByteArray Encoded(const QString &AProlog, const char *ACodec, const QByteArray &ABom = QByteArray())
{
    // The prolog is encoded together with the document, so a declaration appears in the target
    // encoding, and the mark is prepended as raw bytes after encoding.
    const QString Text = AProlog + QStringLiteral("<R a=\"Größe\"><V>Größe äöü</V></R>");
    // Latin-1 goes through toLatin1 rather than through QStringEncoder.
    if (qstrcmp(ACodec, "latin1") == 0)
        return ABom + Text.toLatin1();
    QStringEncoder Encoder(ACodec);
    return ABom + QByteArray(Encoder(Text));
}

TEST(XmlDocument, ReadsByteOrderMarksUtf16And32AndDeclaredLatin1)
{
    const QString Declared = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>");
    struct TCase {
        QByteArray Data;
        const char *What;
    };
    // In the UTF-16 case without a mark, the declaration is itself UTF-16, so the loader must tell
    // the encoding from the first bytes before it can read the declaration. Encoding names are
    // matched regardless of case.
    const TCase Cases[] = {
        {Encoded({}, "UTF-8"), "UTF-8 without anything"},
        {Encoded({}, "UTF-8", "\xEF\xBB\xBF"), "UTF-8 with its mark"},
        {Encoded(Declared.arg("utf-8"), "UTF-8"), "UTF-8 declared"},
        {Encoded({}, "UTF-16LE", "\xFF\xFE"), "UTF-16 LE with its mark"},
        {Encoded({}, "UTF-16BE", "\xFE\xFF"), "UTF-16 BE with its mark"},
        {Encoded(Declared.arg("UTF-16"), "UTF-16LE"), "UTF-16 LE declared, no mark"},
        {Encoded({}, "UTF-32LE", QByteArray("\xFF\xFE\0\0", 4)), "UTF-32 LE with its mark"},
        {Encoded({}, "UTF-32BE", QByteArray("\0\0\xFE\xFF", 4)), "UTF-32 BE with its mark"},
        {Encoded(Declared.arg("ISO-8859-1"), "latin1"), "ISO-8859-1 declared"},
        {Encoded(Declared.arg("latin1"), "latin1"), "latin1 declared"},
        {Encoded(Declared.arg("iso-8859-1"), "latin1"), "ISO-8859-1 in small letters"},
    };
    for (const TCase &Case : Cases) {
        TXmlDocument Doc;
        QString Error;
        ASSERT_TRUE(Doc.TryLoadFromBytes(Case.Data, &Error)) << Case.What << ": " << Error.toStdString();
        EXPECT_EQ(Doc.Root().ReadValue("V"), QStringLiteral("Größe äöü")) << Case.What;
        EXPECT_EQ(Doc.Root().ReadValue("a"), QStringLiteral("Größe")) << Case.What;
        // The declaration read is not written back: the document is saved as UTF-8 with our own.
        const QByteArray Saved = Doc.SaveToBytes({false, false});
        EXPECT_EQ(Saved, QByteArray("<R a=\"Gr\xC3\xB6\xC3\x9F"
                                    "e\"><V>Gr\xC3\xB6\xC3\x9F"
                                    "e \xC3\xA4\xC3\xB6\xC3\xBC</V></R>"))
            << Case.What;
    }
}

TEST(XmlDocument, OtherDeclaredEncodingsAreRefused)
{
    // Encodings other than those accepted above are refused, even ones that share Latin-1's lower
    // half. The error must name the declared encoding, and no root may be left.
    for (const char *Name : {"windows-1252", "Shift_JIS", "ISO-8859-15", "US-ASCII", "nonsense"}) {
        TXmlDocument Doc;
        QString Error;
        const QByteArray Data = Encoded(QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>").arg(Name), "latin1");
        EXPECT_FALSE(Doc.TryLoadFromBytes(Data, &Error)) << Name;
        EXPECT_TRUE(Error.contains(QLatin1String(Name))) << Error.toStdString();
        EXPECT_TRUE(Doc.Root().IsNull()) << Name;
    }
}

TEST(XmlDocument, ReferencesToNulOrSurrogatesAreRefusedNotCut)
{
    struct TCase {
        const char *Xml;
        bool Loads;
    };
    // A reference to NUL or to any value from D800 to DFFF fails the whole load, even when two
    // references would form a valid surrogate pair. D7FF and E000 lie just outside that range and
    // load.
    const TCase Cases[] = {
        {"<R><V>&#65;&#x20AC;&#0;&#xD800;Z</V></R>", false},
        {"<R><V>a&#0;b</V></R>", false},
        {"<R><V>a&#x0000;b</V></R>", false},
        {"<R><V>&#xD800;</V></R>", false},
        {"<R><V>&#xdfff;</V></R>", false},
        {"<R><V>&#56320;</V></R>", false},
        {"<R><V>&#xD83D;&#xDE00;</V></R>", false},
        {"<R a=\"x&#0;y\"/>", false},
        // Not references: a comment, CDATA and an escaped ampersand.
        {"<R><!-- &#0; --><V><![CDATA[&#0;]]>&amp;#0;</V></R>", true},
        {"<R><V>&#65;&#x20AC;&#x1F600;&#xD7FF;&#xE000;</V></R>", true},
    };
    for (const TCase &Case : Cases) {
        TXmlDocument Doc;
        QString Error;
        EXPECT_EQ(Doc.TryLoadFromBytes(Case.Xml, &Error), Case.Loads) << Case.Xml;
        // Error is filled exactly when the load fails.
        EXPECT_EQ(Error.isEmpty(), Case.Loads) << Case.Xml;
    }
    TXmlDocument Doc;
    ASSERT_TRUE(Doc.TryLoadFromBytes("<R><V>&#65;&#x20AC;&#x1F600;</V></R>"));
    // &#x1F600; is a single character outside the BMP, held in the QString as a surrogate pair.
    EXPECT_EQ(Doc.Root().ReadValue("V"), QStringLiteral("A€\U0001F600"));
}

TEST(XmlDocument, LongestValueMeasuresTextsAndAttributes)
{
    TXmlDocument Doc;
    // The CDATA section joins the text around it, so V measures 2 + 2 + 4 = 8, which beats the
    // 5-character attribute and the 3 of the nested X.
    Doc.LoadFromBytes("<R a=\"12345\"><V>12<![CDATA[34]]>5678</V><W><X>123</X></W></R>");
    EXPECT_EQ(Doc.LongestValue(), 8u);
    // Reloading replaces the measure: now the 20-character attribute is the longest value.
    Doc.LoadFromBytes("<R a=\"" + QByteArray(20, 'x') + "\"><V>\xC3\xA4</V></R>");
    EXPECT_EQ(Doc.LongestValue(), 20u);
}

// The caller's reading of bytes that declare no encoding and are not UTF-8; anything else is read as before.
TEST(XmlDocument, UndeclaredBytesThatAreNotUtf8GoToTheCallersReading)
{
    TXmlLoadOptions Options;
    // The callback ignores its bytes and returns a fixed document, so reading the value read shows
    // that it was called.
    Options.ReadUndeclaredBytes = [](const QByteArray &) { return QStringLiteral("<R>read</R>"); };
    const struct {
        QByteArray Data;
        const char *Value; // as read with the options
    } Cases[] = {
        {"<R>\xE4</R>", "read"},
        {"<?xml version=\"1.0\"?><R>\xE4</R>", "read"},
        {"<?xml version='1.0' standalone='yes'?>\n<R>\xE4</R>", "read"},
        {"<R>\xC3\xA4</R>", "\xC3\xA4"},
        {"\xEF\xBB\xBF<R>\xE4</R>", "\xEF\xBF\xBD"},                               // a mark says UTF-8
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><R>\xE4</R>", "\xEF\xBF\xBD"}, // so does a declaration
        {"<?xml version=\"1.0\" encoding=\"latin1\"?><R>\xE4</R>", "\xC3\xA4"},    // read as declared
    };
    // The callback is used when there is neither a mark nor a declared encoding and the bytes are
    // not valid UTF-8, also behind a declaration without an encoding. Valid UTF-8, a UTF-8 mark or
    // declaration, and a declared Latin-1 all bypass it; the UTF-8 cases turn the stray E4 into
    // U+FFFD.
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Data.constData());
        TXmlDocument Doc;
        QString Error;
        ASSERT_TRUE(Doc.TryLoadFromBytes(Case.Data, &Error, Options)) << Error.toStdString();
        EXPECT_EQ(Doc.Root().Text(), QString::fromUtf8(Case.Value));
    }
    // Without the options the bytes are UTF-8 all the same.
    TXmlDocument Doc;
    Doc.LoadFromBytes("<R>\xE4</R>");
    EXPECT_EQ(Doc.Root().Text(), QStringLiteral("\uFFFD"));
}

// A document type is skipped, never expanded, and noted so a caller can refuse the document.
TEST(XmlDocument, DocumentTypeIsNotedAndItsEntitiesNeverExpanded)
{
    TXmlDocument Doc;
    // The internal subset declares an entity a. The reference to it stays as the literal text &a;,
    // which saving then escapes as &amp;a;.
    Doc.LoadFromBytes("<?xml version=\"1.0\"?>\n<!DOCTYPE R [<!ENTITY a \"expanded\"><!ELEMENT R ANY>]>\n<R>&a;</R>");
    EXPECT_TRUE(Doc.HadDocumentType());
    EXPECT_EQ(Doc.Root().Text(), QStringLiteral("&a;"));
    EXPECT_EQ(Doc.SaveToBytes({false, false}), QByteArray("<R>&amp;a;</R>"));
    // The flag belongs to the last load and is cleared by a load without a document type.
    Doc.LoadFromBytes("<R/>");
    EXPECT_FALSE(Doc.HadDocumentType());
}

TEST(XmlDocument, ErrorsAreReportedAndLeaveTheDocumentEmpty)
{
    // Mismatched tags, empty input, text without an element and an unclosed root all fail.
    const QByteArray Damaged[] = {"<R><A></R>", "", "just text", "<R>"};
    for (const QByteArray &Xml : Damaged) {
        TXmlDocument Doc;
        QString Error;
        EXPECT_FALSE(Doc.TryLoadFromBytes(Xml, &Error)) << Xml.constData();
        EXPECT_FALSE(Error.isEmpty());
        EXPECT_TRUE(Doc.Root().IsNull());
        // LoadFromBytes is the throwing form of the same check.
        EXPECT_THROW(Doc.LoadFromBytes(Xml), TXmlError);
    }

    TXmlDocument Doc;
    QString Error;
    EXPECT_FALSE(Doc.TryLoadFromFile(QStringLiteral("/nonexistent/x.xml"), &Error));
    EXPECT_TRUE(Error.contains(QStringLiteral("/nonexistent/x.xml")));
    // Saving into a directory that does not exist throws rather than returning a status.
    EXPECT_THROW(Doc.SaveToFile(QStringLiteral("/nonexistent/x.xml")), TXmlError);
}

// A damaged file gives every element closed before the damage; the one open there may be cut short and is
// dropped with what it holds.
TEST(XmlDocument, TheReadablePartOfADamagedFile)
{
    QTemporaryDir Dir;
    const QString FileName = Dir.filePath("d.xml");
    const struct {
        QByteArray Xml;
        TXmlDocument::TLoadResult Result;
        const char *Kept; // the document element's children as name=value, after loading
    } Cases[] = {
        {"<R><A>a</A><B>b</B></R>", TXmlDocument::xlClean, "A=a B=b"},
        {"<R><A>a</A><B>/home/us", TXmlDocument::xlPartial, "A=a"},
        {"<R><A>a</A><B x=\"1\" y=\"/ho", TXmlDocument::xlPartial, "A=a"},
        {"<R><A>a</A><G><C>c</C><D>d", TXmlDocument::xlPartial, "A=a G="},
        {"<R><A>a</A><B>b</B", TXmlDocument::xlPartial, "A=a"},
        {"<R><A>a", TXmlDocument::xlFailed, ""},
        {"<R>", TXmlDocument::xlFailed, ""},
        {"", TXmlDocument::xlFailed, ""},
    };
    // In <R><A>a</A><G><C>c</C><D>d, D is the element open at the damage and is dropped, and G has
    // no text of its own, so it shows as G=. When only the root and the cut element would remain,
    // as in <R><A>a, the load counts as failed.
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Xml.toStdString());
        QFile File(FileName);
        // Truncate clears the previous case's longer content, which would otherwise stay behind
        // the new bytes.
        ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
        File.write(Case.Xml);
        File.close();
        TXmlDocument Doc;
        QString Error;
        EXPECT_EQ(Doc.LoadReadablePartFromFile(FileName, &Error), Case.Result);
        // An error is reported for every result except xlClean, partial loads included.
        EXPECT_EQ(Error.isEmpty(), Case.Result == TXmlDocument::xlClean);
        QStringList Kept;
        for (const TXmlNode &Child : Doc.Root().Children())
            Kept << Child.Name() + QLatin1Char('=') + Child.Text();
        EXPECT_EQ(Kept.join(QLatin1Char(' ')), QLatin1String(Case.Kept));
    }
    TXmlDocument Doc;
    // A missing file gives xlFailed, and the error pointer may be left out.
    EXPECT_EQ(Doc.LoadReadablePartFromFile(Dir.filePath("missing.xml")), TXmlDocument::xlFailed);
}

TEST(XmlDocument, FileRoundTripReplacesOldContent)
{
    QTemporaryDir Dir;
    const QString FileName = Dir.filePath("t.xml");
    {
        QFile Old(FileName);
        ASSERT_TRUE(Old.open(QIODevice::WriteOnly));
        // SaveToFile must replace this content rather than append to it, or the load below would
        // not find Settings as the root.
        Old.write("old content");
    }
    TXmlDocument Doc;
    TXmlNode Root = Doc.CreateRoot("Settings");
    Root.SetAttribute("Version", "2");
    // The CR LF in Text checks that saving to a file keeps line ends the same way SaveToBytes
    // does.
    Root.WriteChild("Text", QStringLiteral("a\r\nb"));
    Doc.SaveToFile(FileName, {false, false});

    TXmlDocument Back;
    Back.LoadFromFile(FileName);
    EXPECT_EQ(Back.Root().Name(), QStringLiteral("Settings"));
    EXPECT_EQ(Back.Root().Attribute("Version"), QStringLiteral("2"));
    EXPECT_EQ(Back.Root().ReadValue("Text"), QStringLiteral("a\r\nb"));
}
