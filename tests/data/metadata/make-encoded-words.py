#!/usr/bin/env python3
"""Makes the mails of tests/data/metadata/encoded-words/ and their table encoded-words.json beside them.

Each mail holds one header whose non-ASCII text a mailer split into several encoded words: long subjects
written by Python's own generator (policy SMTP) and by its older Header class in other charsets, the forms
other mailers write (made by hand), display names in From and To, and attachment names. A row of the table names
the mail, the header, and the text expected from it:

  expected  what Python's email package (policy default) reads from the same bytes: str() of the subject,
            the first address's display_name, get_filename() of the first attachment;
  column    the same text as the e-mail list column shows it (trimmed, characters a file name cannot hold
            replaced); none for attachment names, which no column shows.

Where our reader keeps a rule of its own, the row gives its expected text by hand and says why; "python"
then holds what Python reads, and the script checks that the two differ, so no row carries a hand text it
does not need. Rows of text labelled with the narrow name of a wider charset take their text from Python's
codec of the wider one (Python's email package reads the narrow one), and rows of B words their bytes from
Python's base64 decoder; where the email package reads the same, the row says no why.

Beside them the script writes charset-labels.json: each encoding of the WHATWG Encoding Standard's label
table that Qt's decoders offer, with all its labels, bytes of a text that needs that encoding (Base64) and
the text Python's codec of it reads from them. The output is committed: the tests read it and never run
this script.
Python 3.11, standard library only:  python3 tests/data/metadata/make-encoded-words.py
"""

import base64
import email
import json
import os
import re
import sys
from email import policy
from email.charset import BASE64, QP, Charset
from email.generator import BytesGenerator
from email.header import Header
from email.headerregistry import Address
from email.message import EmailMessage
from io import BytesIO

HERE = os.path.dirname(os.path.abspath(__file__))
FOLDER = "encoded-words"
TABLE = "encoded-words.json"
LABELS = "charset-labels.json"
CRLF = b"\r\n"

COMMON = {
    "From": b"Anna Schmidt <anna@example.net>",
    "To": b"Bob Miller <bob@example.org>",
    "Subject": b"Encoded words",
    "Date": b"Mon, 4 Mar 2024 10:00:00 +0100",
}


def generated(header, value):
    """A whole mail written by Python's generator with the SMTP policy, `header` set to `value`."""
    msg = EmailMessage(policy=policy.SMTP)
    for name in ("From", "To", "Subject", "Date"):
        msg[name] = value if name == header else COMMON[name].decode()
    msg.set_content("Hallo\n")
    out = BytesIO()
    BytesGenerator(out, policy=policy.SMTP).flatten(msg)
    return out.getvalue()


def encoded(text, charset, header, encoding=None):
    """Python's Header class splitting `text` into encoded words of `charset` (B or Q as the charset wants
    unless `encoding` says), folded as it folds them after the name of `header`."""
    cs = Charset(charset)
    if encoding:
        cs.header_encoding = encoding
    return Header(text, cs, header_name=header).encode(linesep="\r\n").encode("ascii")


def words(text, charset, letter, cuts, between=b" ", labels=None):
    """`text` in `charset` cut at the byte offsets `cuts` (inside a character, where a row wants that), each
    piece an encoded word of `letter`, the words joined by `between`. The words name `charset`, or the
    labels `labels` in turn."""
    data = text.encode(charset)
    pieces = [data[a:b] for a, b in zip([0] + cuts, cuts + [len(data)])]
    out = []
    for index, piece in enumerate(pieces):
        label = labels[index % len(labels)] if labels else charset
        if letter == "B":
            body = base64.b64encode(piece)
        else:
            body = b"".join(bytes([c]) if chr(c).isalnum() and c < 0x80 else b"_" if c == 0x20 else b"=%02X" % c
                            for c in piece)
        out.append(b"=?" + label.encode() + b"?" + letter.encode() + b"?" + body + b"?=")
    return between.join(out)


def labelled(text, codec, labels, letter="B", cuts=()):
    """A subject of `text` in Python's codec `codec` whose words name the labels `labels` in turn, and the
    text that codec reads from the bytes."""
    return (mail("Subject", words(text, codec, letter, list(cuts), b"\r\n ", labels)),
            text.encode(codec).decode(codec))


def b64_reference(text):
    """What Python's base64 decoder reads from a word's Base64 text once the characters outside the alphabet
    are dropped and the padding is added; a lone last character, which holds no whole byte, is dropped."""
    clean = re.sub(r"[^A-Za-z0-9+/]", "", text)
    if len(clean) % 4 == 1:
        clean = clean[:-1]
    return base64.b64decode(clean + "=" * (-len(clean) % 4))


def b_words(charset, texts, after=b""):
    """A subject of B words of `charset` holding the Base64 texts `texts` as they stand (unpadded, with
    characters outside the alphabet), plain text `after` them; and the text that the bytes Python's base64
    decoder reads from each word give, all words' bytes read together in `charset`."""
    value = b"\r\n ".join(b"=?" + charset.encode() + b"?B?" + text.encode() + b"?=" for text in texts)
    return (mail("Subject", value + after),
            b"".join(b64_reference(text) for text in texts).decode(charset) + after.decode())


def mail(header, value):
    """A mail written field by field, `header` holding the bytes `value` (folds written as CR LF)."""
    fields = dict(COMMON)
    fields[header] = value
    lines = [name.encode() + b": " + fields[name] for name in ("From", "To", "Subject", "Date")]
    lines += [b"MIME-Version: 1.0", b"Content-Type: text/plain; charset=utf-8", b"", b"Hallo", b""]
    return CRLF.join(lines)


def attachment(content_type):
    """A mail with a text part and one attachment whose Content-Type line is `content_type`."""
    lines = [name.encode() + b": " + COMMON[name] for name in ("From", "To", "Subject", "Date")]
    lines += [
        b"MIME-Version: 1.0",
        b'Content-Type: multipart/mixed; boundary="part"',
        b"",
        b"--part",
        b"Content-Type: text/plain; charset=utf-8",
        b"",
        b"Anbei die Datei.",
        b"--part",
        content_type,
        b"Content-Transfer-Encoding: base64",
        b"Content-Disposition: attachment",
        b"",
        b"JVBERi0xLjQK",
        b"--part--",
        b"",
    ]
    return CRLF.join(lines)


# Why a row's expected text is not Python's.
FOLD = "A fold or tab between a word and plain text reads as one blank; Python keeps the tab."
SEARCHED = "Decoded text that forms an encoded word is decoded again; Python leaves it as text."
SPLIT = ("A character split over two words of one charset comes out whole, in every charset; Python joins "
         "the bytes of UTF-8 words only and gives replacement characters here.")
UNKNOWN = ("A word of an unknown encoding letter gives nothing; being no encoded word, it keeps the blanks "
           "beside it. Python shows the word as it stands.")
WIDER = ("Mailers label text with the narrow name of a wider charset, and mail readers read the wider one "
         "(the WHATWG Encoding Standard's labels); Python reads the narrow one.")
LABELS_SPLIT = ("A character split over two words whose labels name one charset comes out whole; Python reads "
                "each word alone, in the narrow charset its label names.")
LONE = ("A lone last Base64 character holds no whole byte and is dropped; Python shows the word as it "
        "stands.")
PHRASE = ("The blank between two encoded words goes in a display name too; Python keeps it there, so a "
          "name it wrote itself reads back with blanks inside words.")

GERMAN = ("Grüße aus der Stadt München – Einladung zum Sommerfest der Abteilung für Qualitätssicherung "
          "und Größenordnungen")
RUSSIAN = "Привет из Москвы: приглашение на летний праздник отдела контроля качества и всё такое прочее"
JAPANESE = "東京からのお知らせ：品質保証部の夏祭りへのご招待について詳しくご案内いたします"
GERMAN_LATIN1 = ("Einladung zur Besprechung über die Größenordnung der Maßnahmen für das nächste Geschäftsjahr "
                 "in Köln")
RUSSIAN_KOI8 = "Приглашение на совещание о масштабах мероприятий на следующий финансовый год"
JAPANESE_JIS = "会議のご案内：来年度の施策の規模について打ち合わせをお願いいたします"
LONG_NAME_DE = "Müller-Lüdenscheidt, Hans-Joachim Friedrich von und zu Großbeeren"
LONG_NAME_RU = "Пётр Ильич Чайковский-Воткинский из Санкт-Петербурга"
LONG_NAME_JA = "山田太郎（やまだ たろう）株式会社サンプル営業部長"
FILE_NAME = "Überweisungsbestätigung für die Größenordnung März 2024.pdf"

ROWS = [
    # Long subjects as Python's generator writes them: UTF-8, Q where the text is mostly ASCII (plain
    # words between encoded ones, a word split over two), B otherwise.
    ("subject-generated-german", "Subject", generated("Subject", GERMAN)),
    ("subject-generated-russian", "Subject", generated("Subject", RUSSIAN)),
    ("subject-generated-japanese", "Subject", generated("Subject", JAPANESE)),
    # The same in the charsets older mailers write, split by Python's Header class.
    ("subject-latin1-q", "Subject", mail("Subject", encoded(GERMAN_LATIN1, "iso-8859-1", "Subject"))),
    ("subject-koi8r-b", "Subject", mail("Subject", encoded(RUSSIAN_KOI8, "koi8-r", "Subject"))),
    ("subject-iso2022jp-b", "Subject", mail("Subject", encoded(JAPANESE_JIS, "iso-2022-jp", "Subject"))),
    # Q words split inside a word over a fold, and B words whose second begins with the blank.
    ("subject-q-split-word", "Subject",
     mail("Subject", words("Grüße aus der Stadt in München", "utf-8", "q", [len("Grüße aus der Stadt in M".encode())],
                           b"\r\n "))),
    ("subject-b-second-word-blank", "Subject",
     mail("Subject", words("Grüße aus der Stadt München", "UTF-8", "B", [len("Grüße aus der Stadt".encode())],
                           b"\r\n "))),
    # One character over two words: UTF-8 in Q, in B over a fold, and in B then Q with the charset
    # written in two cases.
    ("subject-utf8-q-split-character", "Subject", mail("Subject", words("Blättchen", "UTF-8", "Q", [3]))),
    ("subject-utf8-b-split-character", "Subject",
     mail("Subject", words("Привет, Москва", "UTF-8", "B", [9], b"\r\n "))),
    ("subject-utf8-b-q-split-character", "Subject", mail("Subject", b"=?UTF-8?B?QmzD?= =?utf-8?q?=A4ttchen?=")),
    # The same in two-byte charsets.
    ("subject-shift-jis-split-character", "Subject",
     mail("Subject", words("日本語でのお知らせ", "Shift_JIS", "B", [5, 13], b"\r\n ")), "日本語でのお知らせ", SPLIT),
    ("subject-shift-jis-q-split-character", "Subject",
     mail("Subject", words("日本語", "Shift_JIS", "Q", [1])), "日本語", SPLIT),
    ("subject-gb2312-split-character", "Subject", mail("Subject", words("中文邮件", "GB2312", "B", [1])), "中文邮件",
     SPLIT),
    # Two charsets side by side, and a tab between two words on one line.
    ("subject-two-charsets", "Subject", mail("Subject", b"=?ISO-8859-1?Q?K=F6ln?= =?KOI8-R?B?8NLJ18XU?=")),
    ("subject-tab-between-words", "Subject", mail("Subject", b"=?utf-8?q?Stra=C3=9F?=\t=?utf-8?q?e?=")),
    # Plain text before, between and after words, and right against them.
    ("subject-plain-around", "Subject",
     mail("Subject", b"Re: =?utf-8?q?Gr=C3=BC=C3=9Fe?= aus =?utf-8?q?K=C3=B6ln?= und Umgebung")),
    ("subject-plain-against", "Subject", mail("Subject", b"AW:=?utf-8?q?_Gr=C3=BC?= =?utf-8?q?=C3=9Fe?=!")),
    ("subject-plain-folded", "Subject",
     mail("Subject", b"Fwd: Termin\r\n\t=?utf-8?q?f=C3=BCr?= Montag"), "Fwd: Termin für Montag", FOLD),
    # Text labelled with the narrow name of a wider charset: GBK and GB18030's four-byte sequences as
    # gb2312, Big5-HKSCS as big5, Windows-949 as euc-kr, Windows-31J as shift_jis, Windows-1254 as
    # iso-8859-9, Windows-874 as tis-620, Windows-1252 as the Latin-1 names; and one character split over
    # words that name one charset with different labels.
    ("subject-gb2312-gbk", "Subject", *labelled("朱镕基讲话", "gb18030", ["gb2312"]), WIDER),
    ("subject-gb2312-four-byte", "Subject", *labelled("喆和堃的会议 䶮😀", "gb18030", ["GB2312"]), WIDER),
    ("subject-gbk-labels-split-character", "Subject",
     *labelled("喆和堃的会议", "gb18030", ["gb2312", "x-gbk", "GBK"], "B", [1, 5]), LABELS_SPLIT),
    ("subject-big5-hkscs", "Subject", *labelled("嘅問題 啲咗冇喺", "big5hkscs", ["big5"]), WIDER),
    ("subject-euc-kr-windows-949", "Subject", *labelled("똠얌꿍 한국어", "cp949", ["euc-kr"]), WIDER),
    ("subject-ks-c-5601-1987", "Subject", *labelled("똠얌꿍", "cp949", ["ks_c_5601-1987"]), WIDER),
    ("subject-shift-jis-windows-31j", "Subject", *labelled("①②Ⅱ㈱髙﨑∑", "cp932", ["shift_jis"]), WIDER),
    ("subject-iso-8859-9-windows-1254", "Subject",
     *labelled("Ödeme 1.500 € – “Şükran”", "cp1254", ["iso-8859-9"], "Q"), WIDER),
    ("subject-tis-620-windows-874", "Subject", *labelled("สวัสดี € … “ไทย”", "cp874", ["tis-620"]), WIDER),
    ("subject-latin1-labels-windows-1252", "Subject",
     *labelled("Preis: 5 € „Angebot“ für Köln", "cp1252", ["iso8859-1", "iso88591", "cp819", "csisolatin1"], "Q",
               [10, 19, 24]), WIDER),
    # B words without their padding, with a last group of three and of two characters, one over a character
    # split between two words, one in a wider charset, and words with characters outside the alphabet: as
    # Python's base64 decoder reads them once those are dropped and the padding is added.
    ("subject-b-unpadded-two-bytes-left", "Subject", *b_words("UTF-8", ["R3LDvMOfZSBhdXMgS8O2bG4"]), None),
    ("subject-b-unpadded-one-byte-left", "Subject", *b_words("utf-8", ["R3LDvMOfZSBhdXMgQm9ubg"]), None),
    ("subject-b-unpadded-split-character", "Subject", *b_words("UTF-8", ["R3LDvMM", "n2UgYXVz"]), None),
    ("subject-b-unpadded-gb18030", "Subject", *b_words("gb18030", ["1uzpRrv5vbK7sA"]), None),
    ("subject-b-stray-characters", "Subject", *b_words("utf-8", ["R3LDvMOfZS*#"], b" Ende"), None),
    ("subject-b-stray-dots-unpadded", "Subject", *b_words("UTF-8", ["R3LDvM.OfZSBh-dXMgS8O2bG4!"]), None),
    ("subject-b-blank-inside", "Subject", *b_words("UTF-8", ["R3LDvMOf ZSBhdXMg S8O2bG4="]), None),
    ("subject-b-lone-last-character", "Subject", *b_words("UTF-8", ["R3LDvMOfZSBhd"]), LONE),
    # The rules kept where Python reads otherwise.
    ("subject-searched-again", "Subject",
     mail("Subject", b"=?UTF-8?Q?=3D=3FUTF-8=3FQ=3FGr=3DC3=3DBC=3F=3D?= =?utf-8?q?=C3=9Fe?="), "Grüße", SEARCHED),
    ("subject-unknown-letter", "Subject",
     mail("Subject", b"=?utf-8?q?Gr=C3=BC?= =?utf-8?X?abc?= =?utf-8?q?=C3=9Fe?="), "Grü  ße", UNKNOWN),
    # Display names: as Python's generator writes them (it puts the address in quotes inside the angle
    # brackets, which the rows do not look at), as Python's Header class writes them, and in the quoted
    # form some mailers write.
    ("from-generated-german", "From", generated("From", str(Address(LONG_NAME_DE, "hans@example.de")))),
    ("to-generated-russian", "To", generated("To", str(Address(LONG_NAME_RU, "petr@example.ru"))), LONG_NAME_RU,
     PHRASE),
    ("from-utf8-b-name", "From", mail("From", encoded(LONG_NAME_DE, "utf-8", "From", BASE64) + b" <h@example.de>"),
     LONG_NAME_DE, PHRASE),
    ("to-iso2022jp-b-name", "To",
     mail("To", encoded(LONG_NAME_JA, "iso-2022-jp", "To") + b" <yamada@example.jp>, Anna <a@example.net>"),
     LONG_NAME_JA, PHRASE),
    ("from-quoted-words", "From",
     mail("From", b'"=?utf-8?Q?M=C3=BCller=2C?=\r\n =?utf-8?Q?_J=C3=B6rg?=" <j@example.de>')),
    ("to-quoted-latin1", "To", mail("To", b'"=?iso-8859-1?Q?M=FCller=2C_Hans?=" <h@example.de>')),
    # Attachment names in the Content-Type line: B and Q words folded inside the quotes.
    ("attachment-utf8-b", "Attachment",
     attachment(b'Content-Type: application/pdf;\r\n\tname="' + encoded(FILE_NAME, "utf-8", "name", BASE64) + b'"')),
    ("attachment-utf8-q-split-character", "Attachment",
     attachment(b'Content-Type: application/pdf;\r\n name="=?UTF-8?Q?=C3=9Cberweisung_f=C3?=\r\n'
                b'\t=?UTF-8?Q?=BCr_M=C3=A4rz.pdf?="')),
    ("attachment-latin1-q", "Attachment",
     attachment(b'Content-Type: application/pdf; name="' +
                encoded(FILE_NAME, "iso-8859-1", "Content-Type: application/pdf; name", QP) + b'"')),
]


# The WHATWG Encoding Standard's label table, each encoding with all its labels, for the encodings Qt's
# decoders offer (not ISO-8859-16, x-user-defined, nor "replacement"); with the Python codec that reads the
# encoding as mail readers do and a text that needs it. A single-byte encoding's text is that of every byte
# from 0x80 up that the codec reads.
ENCODINGS = [
    ("utf-8", "utf-8", "unicode-1-1-utf-8 unicode11utf8 unicode20utf8 utf-8 utf8 x-unicode20utf8", "Grüße 😀"),
    ("ibm866", "cp866", "866 cp866 csibm866 ibm866", None),
    ("iso-8859-2", "iso8859_2",
     "csisolatin2 iso-8859-2 iso-ir-101 iso8859-2 iso88592 iso_8859-2 iso_8859-2:1987 l2 latin2", None),
    ("iso-8859-3", "iso8859_3",
     "csisolatin3 iso-8859-3 iso-ir-109 iso8859-3 iso88593 iso_8859-3 iso_8859-3:1988 l3 latin3", None),
    ("iso-8859-4", "iso8859_4",
     "csisolatin4 iso-8859-4 iso-ir-110 iso8859-4 iso88594 iso_8859-4 iso_8859-4:1988 l4 latin4", None),
    ("iso-8859-5", "iso8859_5",
     "csisolatincyrillic cyrillic iso-8859-5 iso-ir-144 iso8859-5 iso88595 iso_8859-5 iso_8859-5:1988", None),
    ("iso-8859-6", "iso8859_6",
     "arabic asmo-708 csiso88596e csiso88596i csisolatinarabic ecma-114 iso-8859-6 iso-8859-6-e iso-8859-6-i "
     "iso-ir-127 iso8859-6 iso88596 iso_8859-6 iso_8859-6:1987", None),
    ("iso-8859-7", "iso8859_7",
     "csisolatingreek ecma-118 elot_928 greek greek8 iso-8859-7 iso-ir-126 iso8859-7 iso88597 iso_8859-7 "
     "iso_8859-7:1987 sun_eu_greek", None),
    ("iso-8859-8", "iso8859_8",
     "csiso88598e csisolatinhebrew hebrew iso-8859-8 iso-8859-8-e iso-ir-138 iso8859-8 iso88598 iso_8859-8 "
     "iso_8859-8:1988 visual", None),
    ("iso-8859-8-i", "iso8859_8", "csiso88598i iso-8859-8-i logical", None),
    ("iso-8859-10", "iso8859_10", "csisolatin6 iso-8859-10 iso-ir-157 iso8859-10 iso885910 l6 latin6", None),
    ("iso-8859-13", "iso8859_13", "iso-8859-13 iso8859-13 iso885913", None),
    ("iso-8859-14", "iso8859_14", "iso-8859-14 iso8859-14 iso885914", None),
    ("iso-8859-15", "iso8859_15", "csisolatin9 iso-8859-15 iso8859-15 iso885915 iso_8859-15 l9", None),
    ("koi8-r", "koi8_r", "cskoi8r koi koi8 koi8-r koi8_r", None),
    ("koi8-u", "koi8_u", "koi8-ru koi8-u", None),
    ("macintosh", "mac_roman", "csmacintosh mac macintosh x-mac-roman", None),
    ("windows-874", "cp874", "dos-874 iso-8859-11 iso8859-11 iso885911 tis-620 windows-874", None),
    ("windows-1250", "cp1250", "cp1250 windows-1250 x-cp1250", None),
    ("windows-1251", "cp1251", "cp1251 windows-1251 x-cp1251", None),
    ("windows-1252", "cp1252",
     "ansi_x3.4-1968 ascii cp1252 cp819 csisolatin1 ibm819 iso-8859-1 iso-ir-100 iso8859-1 iso88591 iso_8859-1 "
     "iso_8859-1:1987 l1 latin1 us-ascii windows-1252 x-cp1252", None),
    ("windows-1253", "cp1253", "cp1253 windows-1253 x-cp1253", None),
    ("windows-1254", "cp1254",
     "cp1254 csisolatin5 iso-8859-9 iso-ir-148 iso8859-9 iso88599 iso_8859-9 iso_8859-9:1989 l5 latin5 "
     "windows-1254 x-cp1254", None),
    ("windows-1255", "cp1255", "cp1255 windows-1255 x-cp1255", None),
    ("windows-1256", "cp1256", "cp1256 windows-1256 x-cp1256", None),
    ("windows-1257", "cp1257", "cp1257 windows-1257 x-cp1257", None),
    ("windows-1258", "cp1258", "cp1258 windows-1258 x-cp1258", None),
    ("x-mac-cyrillic", "mac_cyrillic", "x-mac-cyrillic x-mac-ukrainian", None),
    # GBK's four-byte sequences, and Big5-HKSCS away from 0x8840 to 0x88FE, where Python and ICU differ.
    ("gbk", "gb18030", "chinese csgb2312 csiso58gb231280 gb2312 gb_2312 gb_2312-80 gbk iso-ir-58 x-gbk",
     "朱镕基讲话 喆和堃 䶮😀ᠰᠠᠢᠨ"),
    ("gb18030", "gb18030", "gb18030", "朱镕基讲话 喆和堃 䶮😀ᠰᠠᠢᠨ"),
    ("big5", "big5hkscs", "big5 big5-hkscs cn-big5 csbig5 x-x-big5", "嘅問題 啲咗冇喺"),
    ("euc-jp", "euc_jp", "cseucpkdfmtjapanese euc-jp x-euc-jp", "日本語ﾃｷｽﾄ 丂丄"),
    ("iso-2022-jp", "iso2022_jp", "csiso2022jp iso-2022-jp", "日本語のテキスト"),
    ("shift_jis", "cp932", "csshiftjis ms932 ms_kanji shift-jis shift_jis sjis windows-31j x-sjis",
     "①②Ⅱ㈱髙﨑∑ 日本語ﾃｷｽﾄ"),
    ("euc-kr", "cp949",
     "cseuckr csksc56011987 euc-kr iso-ir-149 korean ks_c_5601-1987 ks_c_5601-1989 ksc5601 ksc_5601 windows-949",
     "똠얌꿍 한국어"),
    ("utf-16be", "utf_16_be", "unicodefffe utf-16be", "Grüße 😀"),
    ("utf-16le", "utf_16_le", "csunicode iso-10646-ucs-2 ucs-2 unicode unicodefeff utf-16 utf-16le", "Grüße 😀"),
]


def label_table():
    table = []
    for encoding, codec, labels, text in ENCODINGS:
        if text is None:
            data = b""
            for byte in range(0x80, 0x100):
                try:
                    bytes([byte]).decode(codec)
                    data += bytes([byte])
                except UnicodeDecodeError:
                    pass
        else:
            data = text.encode(codec)
        table.append({"encoding": encoding, "labels": labels.split(), "codec": codec,
                      "base64": base64.b64encode(data).decode(), "text": data.decode(codec)})
    return table


def python_reads(data, header):
    msg = email.message_from_bytes(data, policy=policy.default)
    if header == "Subject":
        return str(msg["Subject"])
    if header in ("From", "To"):
        return msg[header].addresses[0].display_name
    return next(msg.iter_attachments()).get_filename()


def column(text):
    """The text as the list column shows it: characters up to the blank trimmed from both ends, control
    characters made "_" and the nine a file name cannot hold made "-"."""
    start, end = 0, len(text)
    while start < end and ord(text[start]) <= 0x20:
        start += 1
    while end > start and ord(text[end - 1]) <= 0x20:
        end -= 1
    return "".join("_" if ord(c) < 0x20 else "-" if c in '"*/:<>?\\|' else c for c in text[start:end])


def main():
    os.makedirs(os.path.join(HERE, FOLDER), exist_ok=True)
    for old in os.listdir(os.path.join(HERE, FOLDER)):
        os.remove(os.path.join(HERE, FOLDER, old))
    table = []
    for name, header, data, *hand in ROWS:
        python = python_reads(data, header)
        row = {"file": name + ".eml", "header": header}
        if hand and hand[1] is None:
            # A text from Python's decoders that the email package reads too.
            expected = row["expected"] = hand[0]
            if python != expected:
                sys.exit(f"{name}: Python's email package reads {python!r}, the row needs a why")
        elif hand:
            expected, why = hand
            if python == expected:
                sys.exit(f"{name}: Python reads the hand text, the row needs none")
            row.update(expected=expected, python=python, why=why)
        else:
            expected = row["expected"] = python
        if header != "Attachment":
            row["column"] = column(expected)
        table.append(row)
        with open(os.path.join(HERE, FOLDER, row["file"]), "wb") as out:
            out.write(data)
    with open(os.path.join(HERE, TABLE), "w", encoding="utf-8", newline="\n") as out:
        json.dump(table, out, ensure_ascii=False, indent=1)
        out.write("\n")
    with open(os.path.join(HERE, LABELS), "w", encoding="utf-8", newline="\n") as out:
        json.dump(label_table(), out, ensure_ascii=False, indent=1)
        out.write("\n")


if __name__ == "__main__":
    main()
