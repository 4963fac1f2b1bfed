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
does not need. The output is committed: the tests read it and never run this script.
Python 3.11, standard library only:  python3 tests/data/metadata/make-encoded-words.py
"""

import base64
import email
import json
import os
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


def words(text, charset, letter, cuts, between=b" "):
    """`text` in `charset` cut at the byte offsets `cuts` (inside a character, where a row wants that), each
    piece an encoded word of `letter`, the words joined by `between`."""
    data = text.encode(charset)
    pieces = [data[a:b] for a, b in zip([0] + cuts, cuts + [len(data)])]
    out = []
    for piece in pieces:
        if letter == "B":
            body = base64.b64encode(piece)
        else:
            body = b"".join(bytes([c]) if chr(c).isalnum() and c < 0x80 else b"_" if c == 0x20 else b"=%02X" % c
                            for c in piece)
        out.append(b"=?" + charset.encode() + b"?" + letter.encode() + b"?" + body + b"?=")
    return between.join(out)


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
        if hand:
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


if __name__ == "__main__":
    main()
