#include "MailText.h"

#include "QEM.RTL.TextEncoding.h"

#include <array>

char Windows1252Byte(QChar AChar)
{
    // The code page's upper half differs from Latin-1 only in 0x80 to 0x9F.
    static const std::array<char16_t, 32> CHigh = [] {
        std::array<char16_t, 32> Chars{};
        QByteArray Bytes;
        for (int B = 0x80; B < 0xA0; ++B)
            Bytes.append(char(B));
        const QString Text = DecodeWindows1252(Bytes);
        for (int I = 0; I < 32; ++I)
            Chars[std::size_t(I)] = Text.at(I).unicode();
        return Chars;
    }();
    const char16_t U = AChar.unicode();
    if (U < 0x80 || (U >= 0xA0 && U <= 0xFF))
        return char(U);
    for (std::size_t I = 0; I < CHigh.size(); ++I)
        if (CHigh[I] == U)
            return char(0x80 + I);
    return '?';
}

QByteArray EncodeWindows1252(QStringView AText)
{
    QByteArray Bytes;
    Bytes.reserve(AText.size());
    for (QChar C : AText)
        Bytes.append(Windows1252Byte(C));
    return Bytes;
}

namespace {

int HexValue(QChar AChar)
{
    const char16_t U = AChar.unicode();
    if (U >= u'0' && U <= u'9')
        return U - u'0';
    if (U >= u'A' && U <= u'F')
        return U - u'A' + 10;
    if (U >= u'a' && U <= u'f')
        return U - u'a' + 10;
    return -1;
}

bool IsLineBreak(QChar AChar) { return AChar == u'\r' || AChar == u'\n'; }

int Base64Value(QChar AChar)
{
    const char16_t U = AChar.unicode();
    if (U >= u'A' && U <= u'Z')
        return U - u'A';
    if (U >= u'a' && U <= u'z')
        return U - u'a' + 26;
    if (U >= u'0' && U <= u'9')
        return U - u'0' + 52;
    if (U == u'+')
        return 62;
    if (U == u'/')
        return 63;
    // Characters outside the alphabet count as zero bits.
    return 0;
}

} // namespace

QByteArray DecodeQuotedPrintable(QStringView AText, bool AUnderscoreIsBlank)
{
    qsizetype End = AText.size();
    while (End > 0 && (AText.at(End - 1) == u' ' || AText.at(End - 1) == u'\t'))
        --End;
    QByteArray Bytes;
    Bytes.reserve(End);
    qsizetype I = 0;
    while (I < End) {
        const QChar C = AText.at(I);
        if (C != u'=') {
            if (AUnderscoreIsBlank && C == u'_')
                Bytes.append(' ');
            else
                Bytes.append(Windows1252Byte(C));
            ++I;
            continue;
        }
        ++I;
        int Value = I < End ? HexValue(AText.at(I)) : -1;
        if (Value < 0) {
            // A soft line break.
            for (int Dropped = 0; Dropped < 2 && I < End && IsLineBreak(AText.at(I)); ++Dropped)
                ++I;
            continue;
        }
        ++I;
        if (I < End && HexValue(AText.at(I)) >= 0)
            Value = Value * 16 + HexValue(AText.at(I++));
        if (Value == 0x20 && I < End && IsLineBreak(AText.at(I))) {
            Bytes.append(" \r\n");
            for (int Dropped = 0; Dropped < 2 && I < End && IsLineBreak(AText.at(I)); ++Dropped)
                ++I;
            continue;
        }
        Bytes.append(char(Value));
    }
    return Bytes;
}

QByteArray DecodeBase64(QStringView AText)
{
    QString Text;
    Text.reserve(AText.size());
    for (QChar C : AText)
        if (!IsLineBreak(C))
            Text.append(C);
    QByteArray Bytes;
    Bytes.reserve(Text.size() / 4 * 3);
    for (qsizetype I = 0; I + 4 <= Text.size(); I += 4) {
        if (Text.at(I) == u'=')
            continue;
        const uint32_t Group = (uint32_t(Base64Value(Text.at(I))) << 18) |
                               (uint32_t(Base64Value(Text.at(I + 1))) << 12) |
                               (uint32_t(Base64Value(Text.at(I + 2))) << 6) | uint32_t(Base64Value(Text.at(I + 3)));
        Bytes.append(char(Group >> 16));
        if (Text.at(I + 2) == u'=')
            continue;
        Bytes.append(char((Group >> 8) & 0xFF));
        if (Text.at(I + 3) == u'=')
            continue;
        Bytes.append(char(Group & 0xFF));
    }
    return Bytes;
}

namespace {

// The charset's name without a language; empty for those read as Windows-1252.
QByteArray DecoderName(QStringView ACharset)
{
    const QStringView Name = ACharset.left(ACharset.indexOf(u'*')).trimmed();
    for (const char *Latin : {"us-ascii", "ascii", "iso-8859-1", "latin1", "l1", "windows-1252", "cp1252"})
        if (Name.compare(QLatin1String(Latin), Qt::CaseInsensitive) == 0)
            return QByteArray();
    for (QChar C : Name)
        if (C.unicode() <= u' ' || C.unicode() >= 0x7F)
            return QByteArray();
    return Name.toLatin1();
}

bool IsUtf8Name(const QByteArray &AName)
{
    return AName.compare("UTF-8", Qt::CaseInsensitive) == 0 || AName.compare("UTF8", Qt::CaseInsensitive) == 0;
}

// A decoder of a charset other than UTF-8 and Windows-1252; none when no decoder knows the name.
std::optional<QStringDecoder> MakeDecoder(const QByteArray &AName)
{
    // A byte-order mark at a word's start stays a character, as every other byte does.
    std::optional<QStringDecoder> Decoder(std::in_place, AName.constData(), QStringDecoder::Flag::ConvertInitialBom);
    if (!Decoder->isValid())
        Decoder.reset();
    return Decoder;
}

// The length of the UTF-8 character a byte begins: 2 to 4, or 0 for a byte that begins none of several bytes.
int Utf8Length(quint8 AByte)
{
    if (AByte >= 0xC2 && AByte <= 0xDF)
        return 2;
    if (AByte >= 0xE0 && AByte <= 0xEF)
        return 3;
    return AByte >= 0xF0 && AByte <= 0xF4 ? 4 : 0;
}

bool IsContinuation(char AByte) { return (quint8(AByte) & 0xC0) == 0x80; }

// The bytes at the end that begin a UTF-8 character without ending it (a lead byte and fewer continuation
// bytes than it announces); 0 when the bytes end with a whole character or with bytes that are no UTF-8.
qsizetype IncompleteUtf8Tail(const QByteArray &ABytes)
{
    for (qsizetype Tail = 1; Tail <= 3 && Tail <= ABytes.size(); ++Tail) {
        const char Byte = ABytes.at(ABytes.size() - Tail);
        if (!IsContinuation(Byte))
            return Utf8Length(quint8(Byte)) > Tail ? Tail : 0;
    }
    return 0;
}

// One character's bytes, or U+FFFD when they are none.
QString Utf8Character(const QByteArray &ABytes)
{
    QStringDecoder Decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString Text = Decoder(ABytes);
    return Decoder.hasError() ? QString(QChar::ReplacementCharacter) : Text;
}

} // namespace

QString TEncodedWordDecoder::Decode(QStringView ACharset, const QByteArray &ABytes, bool AAfterPrevious,
                                    QStringView ANextCharset)
{
    const QByteArray Name = DecoderName(ACharset);
    const bool NextInRun =
        !ANextCharset.isNull() && !Name.isEmpty() && DecoderName(ANextCharset).compare(Name, Qt::CaseInsensitive) == 0;
    if (!AAfterPrevious || Name.compare(FName, Qt::CaseInsensitive) != 0) {
        EndRun();
        FName = Name;
        if (!Name.isEmpty() && !IsUtf8Name(Name)) {
            FDecoder = MakeDecoder(Name);
            FProbe = MakeDecoder(Name);
        }
    }
    if (Name.isEmpty() || (!IsUtf8Name(Name) && !FDecoder)) {
        EndRun();
        return DecodeWindows1252(ABytes);
    }

    if (IsUtf8Name(Name)) {
        QString Text;
        QByteArray Bytes = ABytes;
        if (!FBytes.isEmpty()) {
            // The rest of the character the word before began, as far as this word holds it.
            const int Length = Utf8Length(quint8(FBytes.at(0)));
            qsizetype Taken = 0;
            while (FBytes.size() + Taken < Length && Taken < Bytes.size() && IsContinuation(Bytes.at(Taken)))
                ++Taken;
            const QByteArray Character = FBytes + Bytes.left(Taken);
            Bytes.remove(0, Taken);
            FBytes.clear();
            if (Character.size() == Length)
                Text = Utf8Character(Character);
            else if (Bytes.isEmpty() && NextInRun)
                FBytes = Character; // still not ended: on to the next word
            else
                Text = QChar::ReplacementCharacter;
        }
        // The start of a character the word does not end goes to the next word, or stands as one U+FFFD.
        const qsizetype Tail = FBytes.isEmpty() ? IncompleteUtf8Tail(Bytes) : 0;
        const QByteArray Started = Bytes.right(Tail);
        Bytes.chop(Tail);
        Text += QString::fromUtf8(Bytes);
        if (NextInRun) {
            if (Tail > 0)
                FBytes = Started;
        } else {
            if (Tail > 0)
                Text += QChar::ReplacementCharacter;
            EndRun();
        }
        return Text;
    }

    // A word that begins where the one before left the decoder in its first state is read from that state
    // afresh: a sender of a charset with states (ISO-2022-JP) closes every word, and the decoder would take
    // the close and the next word's opening side by side for an error.
    if (FRestart) {
        FDecoder->resetState();
        FRunBytes.clear();
    }
    QString Text = (*FDecoder)(ABytes);
    if (NextInRun) {
        if (FRunBytes.size() <= CMaxRunBytes) {
            FRunBytes += ABytes;
            FRestart = FRunBytes.size() <= CMaxRunBytes && InFirstState();
        }
        return Text;
    }
    // A line break ends whatever character is still open: the decoder gives it back alone unless the run
    // ended inside a character.
    const QString Rest = (*FDecoder)(QByteArrayView("\n"));
    if (!Rest.isEmpty() && Rest != QLatin1String("\n"))
        Text += QChar::ReplacementCharacter;
    EndRun();
    return Text;
}

bool TEncodedWordDecoder::InFirstState()
{
    // The decoder's state shows in how it reads a text after the run's bytes: as from the first state when
    // it is there, otherwise as the rest of a character or in another mode.
    const QByteArrayView Probe("A\n");
    FProbe->resetState();
    const QString First = (*FProbe)(Probe);
    FProbe->resetState();
    const QString Run = (*FProbe)(FRunBytes); // decoded only when taken as a text
    return (*FProbe)(Probe) == First;
}

void TEncodedWordDecoder::EndRun()
{
    FDecoder.reset();
    FProbe.reset();
    FRunBytes.clear();
    FRestart = false;
    FName.clear();
    FBytes.clear();
}
