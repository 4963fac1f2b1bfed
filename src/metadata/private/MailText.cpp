#include "MailText.h"

#include "QEM.RTL.TextEncoding.h"

#include <QHash>

#include <algorithm>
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

// A character's value in the Base64 alphabet; -1 for characters outside it.
int Base64Digit(QChar AChar)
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
    return -1;
}

// In bodies, characters outside the alphabet count as zero bits.
int Base64Value(QChar AChar) { return std::max(Base64Digit(AChar), 0); }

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

QByteArray DecodeBase64Leniently(QStringView AText)
{
    QByteArray Bytes;
    Bytes.reserve(AText.size() / 4 * 3 + 2);
    uint32_t Group = 0;
    int Count = 0;
    // A group cut short holds as many whole bytes as its bits make: two characters one, three two.
    const auto EndGroup = [&] {
        if (Count >= 2) {
            Group <<= 6 * (4 - Count);
            Bytes.append(char(Group >> 16));
            if (Count == 3)
                Bytes.append(char((Group >> 8) & 0xFF));
        }
        Group = 0;
        Count = 0;
    };
    for (QChar C : AText) {
        if (C == u'=') {
            EndGroup();
            continue;
        }
        const int Digit = Base64Digit(C);
        if (Digit < 0)
            continue;
        Group = (Group << 6) | uint32_t(Digit);
        if (++Count == 4) {
            Bytes.append(char(Group >> 16));
            Bytes.append(char((Group >> 8) & 0xFF));
            Bytes.append(char(Group & 0xFF));
            Group = 0;
            Count = 0;
        }
    }
    EndGroup();
    return Bytes;
}

namespace {

// The WHATWG Encoding Standard's label table, as mail readers and browsers read charset labels: mailers
// write the narrow name of the wider code page they use (gb2312 for GBK, big5 for Big5-HKSCS, euc-kr for
// Windows-949, shift_jis for Windows-31J, iso-8859-1 for Windows-1252). Each entry names the decoder that reads
// one encoding, then the labels of that encoding. GB18030 reads GBK's four-byte sequences too, which the decoder
// "GBK" refuses; "cp949" and "cp874" would be IBM's code pages. The labels of encodings no decoder here offers
// (ISO-8859-16, x-user-defined, and those read as "replacement") are not listed and go on as they stand.
struct TEncodingLabels {
    const char *Decoder; // empty: Windows-1252, which is decoded here
    const char *Labels;  // separated by blanks
};

constexpr TEncodingLabels CEncodingLabels[] = {
    {"UTF-8", "unicode-1-1-utf-8 unicode11utf8 unicode20utf8 utf-8 utf8 x-unicode20utf8"},
    {"IBM866", "866 cp866 csibm866 ibm866"},
    {"ISO-8859-2", "csisolatin2 iso-8859-2 iso-ir-101 iso8859-2 iso88592 iso_8859-2 iso_8859-2:1987 l2 latin2"},
    {"ISO-8859-3", "csisolatin3 iso-8859-3 iso-ir-109 iso8859-3 iso88593 iso_8859-3 iso_8859-3:1988 l3 latin3"},
    {"ISO-8859-4", "csisolatin4 iso-8859-4 iso-ir-110 iso8859-4 iso88594 iso_8859-4 iso_8859-4:1988 l4 latin4"},
    {"ISO-8859-5", "csisolatincyrillic cyrillic iso-8859-5 iso-ir-144 iso8859-5 iso88595 iso_8859-5 iso_8859-5:1988"},
    {"ISO-8859-6", "arabic asmo-708 csiso88596e csiso88596i csisolatinarabic ecma-114 iso-8859-6 iso-8859-6-e "
                   "iso-8859-6-i iso-ir-127 iso8859-6 iso88596 iso_8859-6 iso_8859-6:1987"},
    {"ISO-8859-7", "csisolatingreek ecma-118 elot_928 greek greek8 iso-8859-7 iso-ir-126 iso8859-7 iso88597 "
                   "iso_8859-7 iso_8859-7:1987 sun_eu_greek"},
    // Visual and logical order share their bytes; the order matters only for showing the text.
    {"ISO-8859-8", "csiso88598e csisolatinhebrew hebrew iso-8859-8 iso-8859-8-e iso-ir-138 iso8859-8 iso88598 "
                   "iso_8859-8 iso_8859-8:1988 visual csiso88598i iso-8859-8-i logical"},
    {"ISO-8859-10", "csisolatin6 iso-8859-10 iso-ir-157 iso8859-10 iso885910 l6 latin6"},
    {"ISO-8859-13", "iso-8859-13 iso8859-13 iso885913"},
    {"ISO-8859-14", "iso-8859-14 iso8859-14 iso885914"},
    {"ISO-8859-15", "csisolatin9 iso-8859-15 iso8859-15 iso885915 iso_8859-15 l9"},
    {"KOI8-R", "cskoi8r koi koi8 koi8-r koi8_r"},
    {"KOI8-U", "koi8-ru koi8-u"},
    {"macintosh", "csmacintosh mac macintosh x-mac-roman"},
    {"windows-874", "dos-874 iso-8859-11 iso8859-11 iso885911 tis-620 windows-874"},
    {"windows-1250", "cp1250 windows-1250 x-cp1250"},
    {"windows-1251", "cp1251 windows-1251 x-cp1251"},
    {"", "ansi_x3.4-1968 ascii cp1252 cp819 csisolatin1 ibm819 iso-8859-1 iso-ir-100 iso8859-1 iso88591 "
         "iso_8859-1 iso_8859-1:1987 l1 latin1 us-ascii windows-1252 x-cp1252"},
    {"windows-1253", "cp1253 windows-1253 x-cp1253"},
    {"windows-1254", "cp1254 csisolatin5 iso-8859-9 iso-ir-148 iso8859-9 iso88599 iso_8859-9 iso_8859-9:1989 l5 "
                     "latin5 windows-1254 x-cp1254"},
    {"windows-1255", "cp1255 windows-1255 x-cp1255"},
    {"windows-1256", "cp1256 windows-1256 x-cp1256"},
    {"windows-1257", "cp1257 windows-1257 x-cp1257"},
    {"windows-1258", "cp1258 windows-1258 x-cp1258"},
    {"x-mac-cyrillic", "x-mac-cyrillic x-mac-ukrainian"},
    {"GB18030", "chinese csgb2312 csiso58gb231280 gb2312 gb_2312 gb_2312-80 gbk iso-ir-58 x-gbk gb18030"},
    {"Big5-HKSCS", "big5 big5-hkscs cn-big5 csbig5 x-x-big5"},
    {"EUC-JP", "cseucpkdfmtjapanese euc-jp x-euc-jp"},
    {"ISO-2022-JP", "csiso2022jp iso-2022-jp"},
    {"windows-31j", "csshiftjis ms932 ms_kanji shift-jis shift_jis sjis windows-31j x-sjis"},
    {"windows-949", "cseuckr csksc56011987 euc-kr iso-ir-149 korean ks_c_5601-1987 ks_c_5601-1989 ksc5601 ksc_5601 "
                    "windows-949"},
    {"UTF-16BE", "unicodefffe utf-16be"},
    {"UTF-16LE", "csunicode iso-10646-ucs-2 ucs-2 unicode unicodefeff utf-16 utf-16le"},
};

// Each label in lower case, with its decoder's name.
const QHash<QByteArray, QByteArray> &DecoderNames()
{
    static const QHash<QByteArray, QByteArray> CNames = [] {
        QHash<QByteArray, QByteArray> Names;
        for (const TEncodingLabels &Encoding : CEncodingLabels)
            for (const QByteArray &Label : QByteArray(Encoding.Labels).split(' '))
                Names.insert(Label, QByteArray(Encoding.Decoder));
        return Names;
    }();
    return CNames;
}

} // namespace

QByteArray CharsetDecoderName(QStringView ACharset)
{
    const QStringView Name = ACharset.left(ACharset.indexOf(u'*')).trimmed();
    for (QChar C : Name)
        if (C.unicode() <= u' ' || C.unicode() >= 0x7F)
            return QByteArray();
    const QByteArray Label = Name.toLatin1();
    const auto Found = DecoderNames().constFind(Label.toLower());
    return Found != DecoderNames().constEnd() ? *Found : Label;
}

namespace {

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
    const QByteArray Name = CharsetDecoderName(ACharset);
    const bool NextInRun = !ANextCharset.isNull() && !Name.isEmpty() &&
                           CharsetDecoderName(ANextCharset).compare(Name, Qt::CaseInsensitive) == 0;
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
