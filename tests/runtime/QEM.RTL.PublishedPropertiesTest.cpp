/*
 * Tests saving and loading Qt properties of a gadget or QObject as XML text:
 * WritePublishedProperties puts one child element per listed name under a node, and
 * ReadPublishedProperties sets each listed property from an attribute or child element of that
 * name. Strings, integers, booleans, doubles, Qt enums and flags, and a plain enum and set
 * registered with text names in the fixture all go through text. The cases cover round trips
 * through saved bytes, missing and empty elements, name case, values that fail to convert, both
 * decimal separators and errors on writing.
 */
#include "QEM.RTL.PublishedProperties.h"

#include <QLocale>
#include <QObject>

#include <gtest/gtest.h>

// A plain enum without Qt meta data; its text names come only from the registration in the
// fixture.
enum TSampleColour : int { scRed, scGreen, scBlue };

// A set of TSampleColour, one bit per ordinal.
class TSampleColours {
public:
    // Bit AColour of FBits marks membership, so ordinals must stay below the bit width of
    // unsigned.
    bool Contains(TSampleColour AColour) const { return FBits & (1u << AColour); }
    void Include(TSampleColour AColour) { FBits |= 1u << AColour; }
    // Defaulted equality compares FBits, which lets the tests compare whole sets.
    bool operator==(const TSampleColours &) const = default;

private:
    unsigned FBits = 0;
};

class TSample {
    // Q_GADGET gives the class meta properties without deriving from QObject; its moc output is
    // included at the end of the file.
    Q_GADGET

public:
    enum TShape { shCircle, shSquare, shTriangle };
    Q_ENUM(TShape)
    enum TStyle { stBold = 1, stItalic = 2, stUnderline = 4 };
    Q_DECLARE_FLAGS(TStyles, TStyle)
    Q_FLAG(TStyles)
    Q_PROPERTY(QString Name MEMBER Name)
    Q_PROPERTY(int Count MEMBER Count)
    Q_PROPERTY(bool Active MEMBER Active)
    Q_PROPERTY(double Factor MEMBER Factor)
    Q_PROPERTY(TShape Shape MEMBER Shape)
    Q_PROPERTY(TStyles Styles READ GetStyles WRITE SetStyles)
    Q_PROPERTY(TSampleColour Colour MEMBER Colour)
    Q_PROPERTY(TSampleColours Colours MEMBER Colours)

    QString Name = QStringLiteral("start");
    int Count = 3;
    bool Active = true;
    double Factor = 0.5;
    TShape Shape = shCircle;
    TStyles Styles = stItalic;
    TSampleColour Colour = scRed;
    TSampleColours Colours;

    // moc writes no working MEMBER access for flags of a gadget.
    TStyles GetStyles() const { return Styles; }
    void SetStyles(TStyles AValue) { Styles = AValue; }
};

class TSampleObject : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER Caption)
    Q_PROPERTY(int Width MEMBER Width)

public:
    QString Caption;
    int Width = 0;
};

namespace {

// Listed in the same order as the enumerators of TSampleColour.
const char *const ColourNames[] = {"scRed", "scGreen", "scBlue"};

class PublishedProperties : public ::testing::Test {
protected:
    // Runs before each test, so the enum and set text forms are registered before any property is
    // read or written.
    void SetUp() override
    {
        RegisterEnumTextForm<TSampleColour>(ColourNames, 3);
        RegisterSetTextForm<TSampleColours, TSampleColour>(ColourNames, 3);
    }

    TXmlNode Load(const char *AXml)
    {
        Doc.LoadFromBytes(QByteArray(AXml));
        return Doc.Root();
    }

    TXmlDocument Doc;
    // The eight property names of TSample in declaration order; written children are expected in
    // this order.
    const QStringList All = {"Name", "Count", "Active", "Factor", "Shape", "Styles", "Colour", "Colours"};
};

} // namespace

TEST_F(PublishedProperties, WritesTextFormsAndReadsThemBack)
{
    TSample Source;
    Source.Name = QStringLiteral("Ärger\r\nzwei Zeilen ");
    Source.Count = -42;
    Source.Active = false;
    Source.Factor = 1.25;
    Source.Shape = TSample::shTriangle;
    Source.Styles = TSample::TStyles(TSample::stBold) | TSample::stUnderline;
    Source.Colour = scBlue;
    Source.Colours.Include(scRed);
    Source.Colours.Include(scBlue);

    TXmlNode Root = Doc.CreateRoot(QStringLiteral("Sample"));
    // Expected text forms: bool as "False", enums by name, flags and set members joined by commas
    // in ascending order, and the string kept as it is, CR LF and trailing space included.
    WritePublishedProperties(Root, Source, All);
    // Floating-point numbers take the decimal separator of the current locale.
    const QString Factor = QStringLiteral("1") + QLocale::system().decimalPoint() + QStringLiteral("25");
    const QStringList Expected = {"Ärger\r\nzwei Zeilen ", "-42",    "False",       Factor, "shTriangle",
                                  "stBold,stUnderline",    "scBlue", "scRed,scBlue"};
    ASSERT_EQ(Root.ChildCount(), All.size());
    for (int I = 0; I < All.size(); ++I)
        EXPECT_EQ(Root.Children()[I].Name() + "=" + Root.Children()[I].Text(), All[I] + "=" + Expected[I]);
    // No property writes a "NoData" text anywhere in the saved bytes.
    EXPECT_FALSE(Doc.SaveToBytes().contains("NoData"));

    // Through the bytes of a file, so white space and line ends must survive the XML layer too.
    TXmlDocument Copy;
    Copy.LoadFromBytes(Doc.SaveToBytes());
    TSample Target;
    ReadPublishedProperties(Copy.Root(), Target, All);
    EXPECT_EQ(Target.Name, Source.Name);
    EXPECT_EQ(Target.Count, -42);
    EXPECT_FALSE(Target.Active);
    EXPECT_EQ(Target.Factor, 1.25);
    EXPECT_EQ(Target.Shape, TSample::shTriangle);
    EXPECT_EQ(Target.Styles, Source.Styles);
    EXPECT_EQ(Target.Colour, scBlue);
    EXPECT_EQ(Target.Colours, Source.Colours);

    // Writing again replaces each value in place instead of adding a second element.
    Source.Count = 7;
    WritePublishedProperty(Root, Source, QStringLiteral("Count"));
    EXPECT_EQ(Root.ChildCount(), All.size());
    EXPECT_EQ(Root.Child(QStringLiteral("Count")).Text(), "7");
}

TEST_F(PublishedProperties, MissingElementKeepsValueWhileEmptyOneClearsIt)
{
    TSample Sample;
    // An empty Name element sets the string to empty; Count has no element and keeps its default
    // 3.
    ReadPublishedProperties(Load("<Sample><Name/></Sample>"), Sample, All);
    EXPECT_EQ(Sample.Name, "");
    EXPECT_EQ(Sample.Count, 3);

    TSample Other;
    ReadPublishedProperties(Load("<Sample><Count>9</Count></Sample>"), Other, All);
    EXPECT_EQ(Other.Name, "start");
    EXPECT_EQ(Other.Count, 9);

    // An empty set element empties the set; no element at all does nothing.
    Other.Styles = TSample::stBold;
    ReadPublishedProperties(Load("<Sample><Styles></Styles></Sample>"), Other, All);
    EXPECT_EQ(Other.Styles, TSample::TStyles());

    ReadPublishedProperties(TXmlNode(), Other, All); // no element: nothing happens
    EXPECT_EQ(Other.Count, 9);
}

TEST_F(PublishedProperties, AttributesAndNameCaseOfValues)
{
    TSample Sample;
    // Enum names match regardless of case, a set may be wrapped in brackets with spaces around its
    // members, and spaces around a flag name are ignored.
    ReadPublishedProperties(Load("<Sample Shape=\"SHSQUARE\" Active=\"false\"><Colours>[ scGreen , scBlue ]</Colours>"
                                 "<Styles> stUnderline </Styles></Sample>"),
                            Sample, All);
    EXPECT_EQ(Sample.Shape, TSample::shSquare);
    EXPECT_FALSE(Sample.Active);
    TSampleColours Colours;
    Colours.Include(scGreen);
    Colours.Include(scBlue);
    EXPECT_EQ(Sample.Colours, Colours);
    EXPECT_EQ(Sample.Styles, TSample::stUnderline);

    // The first node of the name wins: an attribute before a child element.
    TSample First;
    ReadPublishedProperties(Load("<Sample Count=\"1\"><Count>2</Count></Sample>"), First, All);
    EXPECT_EQ(First.Count, 1);
}

TEST_F(PublishedProperties, ValuesThatDoNotConvertAreSkippedAndTheRestIsRead)
{
    struct {
        const char *Element;
        const char *Text;
    } Cases[] = {
        {"Shape", "shHexagon"},
        {"Colour", "scPink"},
        {"Colours", "scRed,scPink"},
        {"Styles", "stBold,stStrike"},
        {"Active", "Falsch"},
        {"Active", ""},
        {"Count", "12a"},
        {"Count", "99999999999"},
        {"Count", ""},
        {"Factor", "1.234,5"},
        {"Factor", "zwei"},
    };
    for (const auto &C : Cases) {
        // Each case puts one bad value first, then an element with no matching property, then a
        // good Name; every field but Name must keep its default and Name must still be read, so
        // one failed value neither throws nor stops the loop over names.
        const QByteArray Xml = QByteArray("<Sample><") + C.Element + ">" + C.Text + "</" + C.Element +
                               "><Bogus>1</Bogus><Name>read</Name></Sample>";
        TSample Sample;
        // Bogus is listed but TSample has no such property; reading skips it, unlike writing in
        // the last test.
        ReadPublishedProperties(Load(Xml.constData()), Sample, QStringList{C.Element, "Bogus", "Name"});
        const TSample Fresh;
        EXPECT_EQ(Sample.Shape, Fresh.Shape) << C.Element << C.Text;
        EXPECT_EQ(Sample.Colour, Fresh.Colour) << C.Element << C.Text;
        EXPECT_EQ(Sample.Colours, Fresh.Colours) << C.Element << C.Text;
        EXPECT_EQ(Sample.Styles, Fresh.Styles) << C.Element << C.Text;
        EXPECT_EQ(Sample.Active, Fresh.Active) << C.Element << C.Text;
        // Count rejects trailing letters, an empty text and 99999999999, which lies beyond the
        // range of int.
        EXPECT_EQ(Sample.Count, Fresh.Count) << C.Element << C.Text;
        EXPECT_EQ(Sample.Factor, Fresh.Factor) << C.Element << C.Text;
        EXPECT_EQ(Sample.Name, "read") << C.Element << C.Text;
    }
}

TEST_F(PublishedProperties, DecimalPointAndCommaBothRead)
{
    // Written under a locale with a decimal comma, read under one with a point, or the reverse.
    for (const char *Text : {"2,5", "2.5", " 2.5 "}) {
        TSample Sample;
        // Comma and point are both read as the decimal separator, and surrounding spaces are
        // ignored.
        ReadPublishedProperties(Load((QByteArray("<Sample><Factor>") + Text + "</Factor></Sample>").constData()),
                                Sample, All);
        EXPECT_EQ(Sample.Factor, 2.5) << Text;
    }
}

TEST_F(PublishedProperties, QObjectPropertiesAndWriteErrors)
{
    TSampleObject Object;
    // Passing a QObject pointer reads its properties the same way, Caption from an attribute and
    // Width from a child element.
    ReadPublishedProperties(Load("<Form Caption=\"Titel\"><Width>120</Width></Form>"), &Object,
                            QStringList{"Caption", "Width"});
    EXPECT_EQ(Object.Caption, "Titel");
    EXPECT_EQ(Object.Width, 120);

    TXmlNode Root = Doc.CreateRoot(QStringLiteral("Form"));
    WritePublishedProperties(Root, &Object, QStringList{"Width"});
    EXPECT_EQ(Root.Child(QStringLiteral("Width")).Text(), "120");
    // Writing lets errors of the property access reach the caller.
    TSample Sample;
    // An unknown name throws EPropertyConvertError when writing, whereas reading skips it.
    EXPECT_THROW(WritePublishedProperty(Root, Sample, QStringLiteral("Bogus")), EPropertyConvertError);
}

#include "QEM.RTL.PublishedPropertiesTest.moc"
