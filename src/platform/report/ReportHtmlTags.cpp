/*
 * Turns a text carrying a few inline tags into runs of one font style and one colour.
 * frxSplitHTMLTags walks the text one character at a time; at each "<" ReadTag tries to read one
 * of the known tags, and when it succeeds the pending text is flushed as a run before the style
 * bits or the colour stack change. Whatever ReadTag refuses is copied as ordinary text.
 * frxStripHTMLTags reuses the splitter and joins the texts of the runs.
 */
#include "ReportHtmlTags.h"

#include "ReportModel.h"

#include <QColor>
#include <QRegularExpression>

namespace {

struct TTag {
    bool Closing = false;
    int StyleBit = 0; // 0 for <font>
    bool IsFont = false;
    int32_t Color = 0;
    qsizetype Length = 0;
};

bool ParseColor(const QString &AValue, int32_t &AColor)
{
    const QColor Colour = QColor::fromString(AValue);
    if (!Colour.isValid())
        return false;
    // Packs red into the low byte and blue into bits 16 to 23, the layout frxToQColor unpacks; for
    // example "#FF0000" gives 0x0000FF.
    AColor = Colour.red() | (Colour.green() << 8) | (Colour.blue() << 16);
    return true;
}

// Reads the tag at APos; false when what stands there is not one of ours.
bool ReadTag(const QString &AText, qsizetype APos, TTag &ATag)
{
    const qsizetype End = AText.indexOf(QLatin1Char('>'), APos);
    if (End < 0)
        return false;
    const QString Inner = AText.mid(APos + 1, End - APos - 1).trimmed();
    ATag = TTag();
    // Length spans the whole tag with both angle brackets so the caller can skip it; for example
    // "<b>" at 0 has End 2 and Length 3.
    ATag.Length = End - APos + 1;
    QString Name = Inner;
    if (Name.startsWith(QLatin1Char('/'))) {
        ATag.Closing = true;
        Name = Name.mid(1).trimmed();
    }
    const QString Lower = Name.toLower();
    static const struct {
        const char *Name;
        int Bit;
    } Simple[] = {{"b", fsBold}, {"i", fsItalic}, {"u", fsUnderline}, {"s", fsStrikeOut}};
    for (const auto &S : Simple)
        if (Lower == QLatin1String(S.Name)) {
            ATag.StyleBit = S.Bit;
            return true;
        }
    // A closing tag carries no attributes, so of the closing forms only "</font>" is accepted
    // here; the assignment also marks the tag as a font tag.
    if (ATag.Closing)
        return (ATag.IsFont = Lower == QLatin1String("font"));
    // An opening font tag must hold exactly one color attribute, quoted or not; a font tag with
    // any other attribute stays plain text.
    static const QRegularExpression Font(QStringLiteral("^font\\s+color\\s*=\\s*\"?([#A-Za-z0-9]+)\"?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch Match = Font.match(Name);
    if (!Match.hasMatch() || !ParseColor(Match.captured(1), ATag.Color))
        return false;
    ATag.IsFont = true;
    return true;
}

} // namespace

QVector<TfrxHTMLRun> frxSplitHTMLTags(const QString &AText, int ABaseStyle, int32_t ABaseColor)
{
    QVector<TfrxHTMLRun> Runs;
    int Style = ABaseStyle;
    // A stack whose bottom is the base colour: an opening font tag pushes and a closing one pops,
    // but never below the base, so a stray "</font>" changes nothing.
    QVector<int32_t> Colors{ABaseColor};
    QString Text;
    auto Flush = [&] {
        if (Text.isEmpty())
            return;
        // Text with the same style and colour as the last run joins it, so "a<b></b>b" gives the
        // single run "ab".
        if (!Runs.isEmpty() && Runs.last().Style == Style && Runs.last().Color == Colors.last())
            Runs.last().Text += Text;
        else
            Runs.append({Text, Style, Colors.last()});
        Text.clear();
    };
    for (qsizetype i = 0; i < AText.size();) {
        TTag Tag;
        if (AText[i] == QLatin1Char('<') && ReadTag(AText, i, Tag)) {
            Flush();
            if (Tag.IsFont) {
                if (!Tag.Closing)
                    Colors.append(Tag.Color);
                else if (Colors.size() > 1)
                    Colors.removeLast();
            } else if (Tag.Closing) {
                // A closing tag clears the bit whatever came before, so "<b><b>x</b>y" leaves "y"
                // plain, and "</b>" also clears bold set by ABaseStyle.
                Style &= ~Tag.StyleBit;
            } else {
                Style |= Tag.StyleBit;
            }
            i += Tag.Length;
            continue;
        }
        Text += AText[i++];
    }
    Flush();
    return Runs;
}

QString frxStripHTMLTags(const QString &AText)
{
    QString Result;
    // Style 0 and colour 0 are passed only because the texts of the runs are kept and their style
    // and colour are not.
    for (const TfrxHTMLRun &Run : frxSplitHTMLTags(AText, 0, 0))
        Result += Run.Text;
    return Result;
}
