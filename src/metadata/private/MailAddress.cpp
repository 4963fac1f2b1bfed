#include "MailAddress.h"

#include <QStringList>

namespace {

bool IsBlank(QChar AChar) { return AChar == u' ' || AChar == u'\t' || AChar == u'\r' || AChar == u'\n'; }

// Characters that end a word outside quotes, comments and angle brackets.
bool EndsWord(QChar AChar)
{
    return IsBlank(AChar) || AChar == u'"' || AChar == u'(' || AChar == u')' || AChar == u'<' || AChar == u'>' ||
           AChar == u',' || AChar == u';' || AChar == u':';
}

// A quoted string starting at AAt (its opening quote): its text without the escapes. AAt moves past the
// closing quote, or to the end when there is none; AClosed tells which.
QString ReadQuoted(QStringView AText, qsizetype &AAt, bool *AClosed = nullptr)
{
    QString Text;
    bool Closed = false;
    ++AAt;
    while (AAt < AText.size() && !Closed) {
        const QChar C = AText[AAt++];
        if (C == u'"')
            Closed = true;
        else if (C == u'\\' && AAt < AText.size())
            Text += AText[AAt++];
        else
            Text += C;
    }
    if (AClosed)
        *AClosed = Closed;
    return Text;
}

// A comment starting at AAt (its opening parenthesis), nested comments kept as text. AAt moves past
// the closing parenthesis, or to the end when there is none.
QString ReadComment(QStringView AText, qsizetype &AAt)
{
    QString Text;
    qsizetype Depth = 0;
    while (AAt < AText.size()) {
        const QChar C = AText[AAt++];
        if (C == u'\\' && AAt < AText.size()) {
            Text += AText[AAt++];
            continue;
        }
        if (C == u'(' && Depth++ == 0)
            continue;
        if (C == u')' && --Depth == 0)
            break;
        Text += C;
    }
    return Text.simplified();
}

// An address in angle brackets starting at AAt (its "<"), without blanks and comments and without an
// obsolete source route ("<@relay:user@host>"). AAt moves past the ">", or to the end when there is none.
QString ReadAngleAddress(QStringView AText, qsizetype &AAt)
{
    QString Address;
    ++AAt;
    while (AAt < AText.size()) {
        const QChar C = AText[AAt];
        if (C == u'>') {
            ++AAt;
            break;
        }
        if (C == u'"') {
            const qsizetype Start = AAt;
            ReadQuoted(AText, AAt);
            Address += AText.mid(Start, AAt - Start);
        } else if (C == u'(') {
            ReadComment(AText, AAt);
        } else {
            if (!IsBlank(C))
                Address += C;
            ++AAt;
        }
    }
    if (Address.startsWith(u'@')) {
        const qsizetype Colon = Address.indexOf(u':');
        if (Colon >= 0)
            Address.remove(0, Colon + 1);
    }
    return Address;
}

} // namespace

TMailbox FirstMailbox(QStringView AText)
{
    TMailbox Box;
    // The element being read: its words as shown, the same words as written (an addr-spec), its first
    // comment; and the elements before it that held no address, with their separators.
    QStringList Words;
    QString Written;
    QString Comment;
    QString Pending;
    bool InGroup = false;
    // After a quote that is never closed no later one can close either: each is passed over at once,
    // so a text full of such quotes is read in one pass.
    bool Unclosed = false;
    qsizetype At = 0;
    const auto IsAddrSpec = [&] {
        if (!Written.contains(u'@'))
            return false;
        Box.Address = Written;
        Box.Comment = Comment;
        Box.HasAddress = true;
        return true;
    };
    while (At < AText.size()) {
        const QChar C = AText[At];
        if (IsBlank(C) || C == u')' || C == u'>') {
            ++At;
        } else if (C == u'"') {
            const qsizetype Start = At;
            bool Closed = false;
            const QString Word = Unclosed ? QString() : ReadQuoted(AText, At, &Closed);
            if (Closed) {
                Words << Word;
                Written += AText.mid(Start, At - Start);
            } else {
                // A quote that is never closed is read past as if it were not there.
                Unclosed = true;
                At = Start + 1;
            }
        } else if (C == u'(') {
            const QString Text = ReadComment(AText, At);
            if (Comment.isEmpty())
                Comment = Text;
        } else if (C == u'<') {
            Box.Address = ReadAngleAddress(AText, At);
            Box.HasAddress = true;
            Box.DisplayName = Words.join(u' ');
            if (!Pending.isEmpty() && !Box.DisplayName.isEmpty())
                Box.DisplayName.prepend(Pending);
            // A comment may follow the address.
            while (Comment.isEmpty() && At < AText.size() && (IsBlank(AText[At]) || AText[At] == u'(')) {
                if (AText[At] == u'(')
                    Comment = ReadComment(AText, At);
                else
                    ++At;
            }
            Box.Comment = Comment;
            return Box;
        } else if (C == u':' && !InGroup) {
            // A group's name is no one's name.
            ++At;
            InGroup = true;
            Words.clear();
            Written.clear();
            Comment.clear();
            Pending.clear();
        } else if (C == u',' || C == u';' || C == u':') {
            ++At;
            if (IsAddrSpec())
                return Box;
            if (C == u';' && InGroup && Words.isEmpty() && Pending.isEmpty()) {
                Box.EmptyGroup = true;
                return Box;
            }
            if (!Words.isEmpty()) {
                Pending += Words.join(u' ') + C;
                if (At < AText.size() && IsBlank(AText[At]))
                    Pending += u' ';
            }
            Words.clear();
            Written.clear();
            Comment.clear();
        } else {
            const qsizetype Start = At;
            while (At < AText.size() && !EndsWord(AText[At]))
                ++At;
            Words << AText.mid(Start, At - Start).toString();
            Written += AText.mid(Start, At - Start);
        }
    }
    if (!IsAddrSpec() && InGroup && Words.isEmpty() && Pending.isEmpty())
        Box.EmptyGroup = true;
    return Box;
}

QString QuotedDisplayName(const QString &AName)
{
    static const QString CSpecials = QStringLiteral(" \t.,:;<>()[]@\\\"");
    bool Quote = false;
    for (QChar C : AName)
        Quote = Quote || CSpecials.contains(C);
    if (!Quote)
        return AName;
    QString Text = QStringLiteral("\"");
    for (QChar C : AName) {
        if (C == u'\\' || C == u'"')
            Text += u'\\';
        Text += C;
    }
    return Text + u'"';
}
