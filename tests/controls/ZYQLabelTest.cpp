/*
 * Tests the label control: construction defaults, shortening of a too-long caption into an
 * ellipsis with the full text as tooltip, and automatic sizing that keeps a right edge and stays
 * inside the parent. It also covers how the label kind sets the font colour, hover underlining and
 * cursor for links, joining of caption lines, and translation of caption and hint through the
 * object name. TProbeLabel exposes the protected text colour. CaptionOfWidth builds captions wide
 * enough to force shortening or growth.
 */
#include "ZYQLabel.h"

#include "ControlTestPrinters.h"

#include "QEM.RTL.Translation.h"
#include "uVclAlignLayout.h"

#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Re-exports the protected TextColor and the constructors so tests can read the colour chosen for
// the text.
class TProbeLabel : public TZYQLabel {
public:
    using TZYQLabel::TextColor;
    using TZYQLabel::TZYQLabel;
};

// A caption at least AWidth pixels wide in the label's font.
QString CaptionOfWidth(const TCustomZYQLabel &ALabel, int AWidth)
{
    // Appends whole words until the caption is wide enough, so the result may exceed AWidth by up
    // to one word.
    QString Caption = QStringLiteral("Beschriftung");
    while (QFontMetrics(ALabel.font()).horizontalAdvance(Caption) < AWidth)
        Caption += QStringLiteral(" lang");
    return Caption;
}

TEST(ZYQLabel, ConstructionDefaults)
{
    TZYQLabel Label;
    EXPECT_EQ(Label.size(), QSize(65, 17));
    EXPECT_EQ(Label.Caption(), QStringLiteral("--------"));
    EXPECT_EQ(Label.HorzAlignment(), haLeft);
    EXPECT_EQ(Label.VertAlignment(), vaCenter);
    EXPECT_EQ(Label.HorzTextPadding(), 5);
    EXPECT_EQ(Label.VertTextPadding(), 5);
    EXPECT_TRUE(Label.AutoSize());
    EXPECT_TRUE(Label.Trim());
    EXPECT_FALSE(Label.WordWrap());
    EXPECT_EQ(Label.Kind(), TCustomZYQLabel::lkInfo);
    EXPECT_TRUE(Label.AutoHint());
    EXPECT_TRUE(Label.FontOptions().UseSystemFontName());
    EXPECT_FALSE(Label.CustomLinkColors().Enabled());
    EXPECT_EQ(Label.CustomLinkColors().Disabled(), 8421504);
    EXPECT_EQ(Label.focusPolicy(), Qt::NoFocus);
}

TEST(ZYQLabel, TooLongCaptionIsShortenedAndBecomesTheTooltip)
{
    QWidget Form;
    Form.resize(300, 60);
    auto *Label = new TZYQLabel(&Form);
    auto *Expected = new TZYQLabel(&Form);
    // Both labels get the same geometry with AutoSize off, so neither resizes and their images can
    // be compared pixel for pixel.
    for (TZYQLabel *L : {Label, Expected}) {
        L->setGeometry(0, 0, 100, 20);
        L->SetAutoSize(false);
    }
    // Polishing resolves the font before any width is measured.
    Form.ensurePolished();
    const QString Caption = CaptionOfWidth(*Label, 150);
    Label->SetCaption(Caption);
    // What fits into the 90 pixels between the paddings, followed by "...".
    const QFontMetrics Metrics(Label->font());
    // 100 pixels minus a padding of 5 on each side leaves 90. Characters are chopped until the
    // text plus "..." fits.
    QString Short = Caption;
    while (Metrics.horizontalAdvance(Short + QStringLiteral("...")) > 90)
        Short.chop(1);
    // With trimming and AutoHint off, Expected draws the shortened string exactly as given.
    Expected->SetTrim(false);
    Expected->SetAutoHint(false);
    Expected->SetCaption(Short + QStringLiteral("..."));
    EXPECT_EQ(Label->grab().toImage(), Expected->grab().toImage());
    EXPECT_EQ(Label->width(), 100);
    EXPECT_EQ(Label->toolTip(), Caption);
    EXPECT_EQ(Label->Hint(), Caption);

    // A caption that fits shows no tooltip; without AutoHint there is none either.
    Label->SetCaption(QStringLiteral("kurz"));
    EXPECT_TRUE(Label->toolTip().isEmpty());
    Label->SetAutoHint(false);
    Label->SetCaption(Caption);
    EXPECT_TRUE(Label->toolTip().isEmpty());
}

TEST(ZYQLabel, AutoSizeFollowsTheCaptionAndKeepsARightEdge)
{
    QWidget Form;
    Form.resize(400, 100);
    auto *Right = new TZYQLabel(&Form);
    Right->setGeometry(200, 10, 50, 17);
    Right->SetHorzAlignment(haRight);
    Right->SetCaption(QStringLiteral("ab"));
    Form.ensurePolished();
    const int Small = Right->GetCaptionWidth();
    // A right-aligned auto-sized label keeps its right edge at 200 + 50 = 250 and grows to the
    // left.
    EXPECT_EQ(Right->geometry(), QRect(250 - Small, 10, Small, 17));

    const QString Caption = CaptionOfWidth(*Right, 120);
    Right->SetCaption(Caption);
    // Caption width plus two paddings of 5 plus 1. For example, a 125-pixel caption gives 136, so
    // x = 114.
    const int Wide = QFontMetrics(Right->font()).horizontalAdvance(Caption) + 2 * 5 + 1;
    EXPECT_EQ(Right->geometry(), QRect(250 - Wide, 10, Wide, 17));

    // Never beyond the parent: the width stops one pixel before the parent's edge.
    auto *Left = new TZYQLabel(&Form);
    Left->setGeometry(300, 40, 50, 17);
    Left->SetCaption(Caption);
    Left->ensurePolished();
    // Starting at x 300 in a 400-wide form, the width is capped at 99.
    EXPECT_EQ(Left->geometry(), QRect(300, 40, 99, 17));
    // A label stretched by its align is left alone.
    auto *Top = new TZYQLabel(&Form);
    SetAlign(Top, alTop);
    Top->setGeometry(0, 0, 400, 17);
    Top->SetCaption(QStringLiteral("x"));
    Top->ensurePolished();
    EXPECT_EQ(Top->width(), 400);
}

TEST(ZYQLabel, KindSetsTheFontColour)
{
    struct TCase {
        TCustomZYQLabel::TLabelKind Kind;
        TColor Color;
    } Cases[] = {{TCustomZYQLabel::lkInfo, 1710618},
                 {TCustomZYQLabel::lkDescription, 9205356},
                 {TCustomZYQLabel::lkValue, 5716273},
                 {TCustomZYQLabel::lkLink, 10900224}};
    for (const TCase &C : Cases) {
        TZYQLabel Label;
        // Setting colour 1 first makes each kind prove it overwrites the colour.
        Label.SetFontColor(1);
        Label.SetKind(C.Kind);
        EXPECT_EQ(Label.FontColor(), C.Color) << C.Kind;
    }
    TZYQLabel Custom;
    Custom.SetFontColor(77);
    Custom.SetKind(TCustomZYQLabel::lkCustom);
    // lkCustom keeps the colour set before it.
    EXPECT_EQ(Custom.FontColor(), 77);
    TZYQLabel Own;
    // With custom link colours enabled, the inactive colour applies while the link is not hovered.
    Own.CustomLinkColors().SetEnabled(true);
    Own.CustomLinkColors().SetInactive(3107630);
    Own.SetKind(TCustomZYQLabel::lkLink);
    EXPECT_EQ(Own.FontColor(), 3107630);
}

TEST(ZYQLabel, LinkUnderlinesAndShowsTheHandWhileHovered)
{
    QWidget Form;
    Form.resize(300, 100);
    auto *Link = new TProbeLabel(&Form);
    Link->setGeometry(10, 10, 100, 20);
    Link->SetKind(TCustomZYQLabel::lkLink);
    auto *Info = new TProbeLabel(&Form);
    Info->setGeometry(10, 50, 100, 20);
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    // Moves the mouse to a point on neither label, so the test starts unhovered.
    QTest::mouseMove(&Form, QPoint(250, 90));
    QCoreApplication::processEvents();
    EXPECT_EQ(Link->TextColor(), 10900224);
    EXPECT_FALSE(Link->font().underline());

    QTest::mouseMove(Link, QPoint(5, 5));
    QCoreApplication::processEvents();
    EXPECT_EQ(Link->TextColor(), 14511872);
    EXPECT_TRUE(Link->font().underline());
    EXPECT_EQ(Link->cursor().shape(), Qt::PointingHandCursor);

    Link->setEnabled(false);
    // While disabled, the link uses the default disabled colour shown in ConstructionDefaults,
    // with no underline and an arrow cursor.
    EXPECT_EQ(Link->TextColor(), 8421504);
    EXPECT_FALSE(Link->font().underline());
    EXPECT_EQ(Link->cursor().shape(), Qt::ArrowCursor);
    Link->setEnabled(true);
    // A custom active colour takes effect at once while the mouse still hovers.
    Link->CustomLinkColors().SetEnabled(true);
    Link->CustomLinkColors().SetActive(2528044);
    EXPECT_EQ(Link->TextColor(), 2528044);

    // Moving onto the other label ends the hover on the link.
    QTest::mouseMove(Info, QPoint(5, 5));
    QCoreApplication::processEvents();
    EXPECT_FALSE(Link->font().underline());
    EXPECT_EQ(Link->cursor().shape(), Qt::ArrowCursor);
    // Other kinds neither change colour nor underline.
    EXPECT_EQ(Info->TextColor(), Info->FontColor());
    EXPECT_FALSE(Info->font().underline());
}

TEST(ZYQLabel, LinesJoinWithoutSeparator)
{
    TZYQLabel Label;
    // Each line is trimmed and the lines are joined with nothing between them. A caption
    // containing CR LF splits back into lines.
    Label.SetLines({QStringLiteral("  Erste"), QStringLiteral("Zweite  ")});
    EXPECT_EQ(Label.Caption(), QStringLiteral("ErsteZweite"));
    Label.SetCaption(QStringLiteral("a\r\nb"));
    EXPECT_EQ(Label.Lines(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST(ZYQLabel, CaptionAndHintAreTranslatedByName)
{
    QTemporaryDir Dir;
    QFile File(Dir.filePath(QStringLiteral("languages.xml")));
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    // Each item pairs a German and an English text.
    File.write("<Translation><Item lngDe=\"Größe\" lngEn=\"Size\"/>"
               "<Item lngDe=\"Die Größe der Datei\" lngEn=\"The size of the file\"/></Translation>");
    File.close();
    // The form is deleted while the manager still exists, so the last SetLanguage runs after the
    // labels are gone.
    auto *Form = new QWidget;
    Form->setObjectName(QStringLiteral("frmLabelTest"));
    auto *Named = new TZYQLabel(Form);
    Named->setObjectName(QStringLiteral("lblSize"));
    Named->SetCaption(QStringLiteral("Größe"));
    Named->SetAutoHint(false);
    Named->SetHint(QStringLiteral("Die Größe der Datei"));
    auto *Unnamed = new TZYQLabel(Form);
    Unnamed->SetCaption(QStringLiteral("Größe"));
    {
        TLanguageManager Manager;
        Manager.Load(File.fileName());
        Manager.SetLanguage(lngEn);
        EXPECT_EQ(Named->Caption(), QStringLiteral("Size"));
        EXPECT_EQ(Named->Hint(), QStringLiteral("The size of the file"));
        // Without an object name the label is not translated.
        EXPECT_EQ(Unnamed->Caption(), QStringLiteral("Größe"));
        delete Form;
        Manager.SetLanguage(lngDe);
    }
}

} // namespace
