#pragma once

// The transfer encodings of Internet mail: quoted-printable and Base64 to bytes, and the Windows-1252
// bytes of texts read from 8-bit mail lines.

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <optional>

// A character as its Windows-1252 byte ("?" for a character the code page lacks), and a text's bytes.
char Windows1252Byte(QChar AChar);
QByteArray EncodeWindows1252(QStringView AText);

// Quoted-printable: trailing blanks and tabs are dropped, "=XX" (one or two hexadecimal digits) gives
// that byte, "=" before a line break or any other character is a soft line break. With
// AUnderscoreIsBlank (encoded words) "_" stands for a blank.
QByteArray DecodeQuotedPrintable(QStringView AText, bool AUnderscoreIsBlank);

// Base64 of bodies in groups of four characters; line breaks are skipped, a shorter rest is ignored, "=" in
// the third or fourth place ends a group early, other characters outside the alphabet count as zero bits.
QByteArray DecodeBase64(QStringView AText);

// Base64 of encoded words, read as lenient decoders read it, since some mailers and scripts leave out the
// padding: characters outside the alphabet are skipped; a group of two or three characters that "=" or the
// text's end cuts short gives the one or two bytes it holds, and a lone character, holding no whole byte,
// is dropped.
QByteArray DecodeBase64Leniently(QStringView AText);

// The name of the decoder that reads a mail's charset label, as mail readers and browsers read it (the
// WHATWG Encoding Standard's labels: "gb2312" is read as GB18030, "big5" as Big5-HKSCS, "euc-kr" as
// Windows-949, "iso-8859-9" as Windows-1254); case does not matter, an RFC 2231 language ("utf-8*de") is no part
// of the label. Empty for Windows-1252 (the ASCII and Latin-1 labels among them) and for no label or one
// with blanks or other than ASCII characters; a label not in the table is given back as it stands.
QByteArray CharsetDecoderName(QStringView ACharset);

// Decodes the bytes of encoded words ("=?charset?B?...?=") by the decoder of their declared charset
// (CharsetDecoderName). No charset, one no decoder knows, and the ASCII and Latin-1 labels read as
// Windows-1252, the code page such mail was written in. Words of one multi-byte decoder (whichever of
// its labels each declares: gb2312 and gbk alike) that follow each other with only white space between
// share one decoder, so a character a sender split between two words comes out whole in the second; a run
// of words that ends inside a character ends with one U+FFFD. A word after one that left the decoder in its
// first state starts from that state afresh.
class TEncodedWordDecoder final {
public:
    // The text of one word's bytes. AAfterPrevious: the word is the one the previous call was told follows;
    // ANextCharset: the charset of the word that follows this one with only white space between, null when
    // none does.
    QString Decode(QStringView ACharset, const QByteArray &ABytes, bool AAfterPrevious, QStringView ANextCharset);

private:
    // Beyond this many bytes since the decoder's last fresh start its state is no longer looked at, so a
    // long run costs no more than a short one per byte; the words then simply share the decoder.
    static constexpr qsizetype CMaxRunBytes = 4096;

    void EndRun();
    // Whether the bytes since the decoder's last fresh start leave it in its first state.
    bool InFirstState();

    QByteArray FName;                       // the charset of the run of words now going on
    std::optional<QStringDecoder> FDecoder; // its decoder, for charsets but UTF-8 and Windows-1252
    std::optional<QStringDecoder> FProbe;   // the same charset's, for looking at the decoder's state
    QByteArray FRunBytes;                   // what the decoder read since its last fresh start
    bool FRestart = false;                  // the next word starts the decoder afresh
    QByteArray FBytes;                      // UTF-8: a character's start left for the next word
};
