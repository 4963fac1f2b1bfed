#!/usr/bin/env bash
# Makes the mail fixtures of tests/data/metadata/mail/: Internet mail files written byte by byte and
# Outlook message files put together from their property streams with libgsf's gsf tool. They are
# committed, so the tests need none of these tools; run this again only to change a fixture, and update
# the tests and the expected CSV file with it. When msgconvert is installed, every message file is
# converted with it as a check that it is a message other programs read.
#   apt-get install libgsf-bin python3 libemail-outlook-message-perl
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p mail

python3 - "$work" <<'PY'
import os, struct, sys
from datetime import datetime

work = sys.argv[1]
out = "mail"

def write(name, data):
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)

# Internet mail: 8-bit headers in Windows-1252, encoded words, a folded subject, nested multipart.
write("berlin.eml", (
    b'From: "M\xfcller, Hans" <hans@example.org>\r\n'
    b'To: =?UTF-8?Q?J=C3=B6rg_Schmidt?= <joerg@example.com>\r\n'
    b'Subject: =?UTF-8?B?w5xiZXI=?= =?utf-8?Q?Gr=C3=B6=C3=9Fe?=\r\n'
    b'Date: Tue, 15 Nov 1994 08:12:31 GMT\r\n'
    b'MIME-Version: 1.0\r\n'
    b'Content-Type: text/plain; charset=windows-1252\r\n'
    b'\r\n'
    b'Gr\xfc\xdfe aus Berlin.\r\n'))

# Encoded words in the charsets they declare: Polish, Russian and a euro sign of Latin-9.
write("charsets.eml", (
    b'From: =?ISO-8859-2?Q?Pawe=B3_Kowalski?= <pawel@example.pl>\r\n'
    b'To: =?KOI8-R?B?8NLJ18XU?= <ivan@example.ru>\r\n'
    b'Subject: =?ISO-8859-15?Q?=A4_Euro?= =?ISO-8859-2?Q?Za=BF=F3=B3=E6?=\r\n'
    b'Date: Fri, 3 Mar 2023 09:15:00 +0100\r\n'
    b'\r\n'
    b'Text\r\n'))

write("parts.eml", (
    b'From: anna@example.net\n'
    b'To: bob@example.org\n'
    b'Subject: Re: the\n'
    b' quarterly/annual\n'
    b'\treport\n'
    b'Date: Mon, 1 Jan 2024 12:00:00 +0530\n'
    b'Content-Type: multipart/mixed; boundary="outer"\n'
    b'\n'
    b'This is a multi-part message.\n'
    b'--outer\n'
    b'Content-Type: multipart/alternative; boundary=inner\n'
    b'\n'
    b'--inner\n'
    b'Content-Type: text/plain; charset=utf-8\n'
    b'Content-Transfer-Encoding: quoted-printable\n'
    b'\n'
    b'Gr=C3=BC=C3=9Fe\n'
    b'--inner\n'
    b'Content-Type: text/html\n'
    b'\n'
    b'<html><body>Hi</body></html>\n'
    b'--inner--\n'
    b'--outer\n'
    b'Content-Type: application/octet-stream; name="data.bin"\n'
    b'Content-Transfer-Encoding: base64\n'
    b'\n'
    b'AAECAwQFBgc=\n'
    b'--outer--\n'))

# Headers up to the file's last byte, a display name without quotes, no date.
write("nodate.eml", (
    b'Subject: Minutes: 3 items\r\n'
    b'From: Hans <h@x.de>\r\n'
    b'To: "Team" <team@x.de>'))

write("junk.eml", bytes(range(256)) * 4)

# The older sender form with the name in a comment, a group of recipients, and a subject in raw UTF-8.
write("forms.eml", (
    b'From: bbb@ddd.com (John X. Doe)\r\n'
    b'To: Friends: "Anna" <anna@example.net>, bob@example.org;\r\n'
    b'Subject: Gr\xc3\xbc\xc3\x9fe roh\r\n'
    b'Date: Sat, 1 Jul 2023 14:00:00 +0200\r\n'
    b'Content-Type: text/plain; charset=utf-8\r\n'
    b'\r\n'
    b'K\xc3\xa4se\r\n'))

# A bounce: a sender with an empty address, and an empty group as recipient.
write("bounce.eml", (
    b'From: MAILER DAEMON <>\r\n'
    b'To: Undisclosed recipients:;\r\n'
    b'Subject: Returned mail\r\n'
    b'\r\n'))

# Outlook messages: each property a stream in a folder tree that gsf turns into storages.
def utf16(text):
    return text.encode("utf-16-le")

def filetime(*args):
    return int((datetime(*args) - datetime(1601, 1, 1)).total_seconds()) * 10**7

def entry(ptype, pid, value, flags=6):
    return struct.pack("<HHI", ptype, pid, flags) + value.ljust(8, b"\0")

def message(name, streams):
    root = os.path.join(work, name)
    for path, data in streams.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(data)

props = "__properties_version1.0"
recip = "__recip_version1.0_#00000000/"
attach = "__attach_version1.0_#00000000/"
message("outlook", {
    "__substg1.0_001A001F": utf16("IPM.Note"),
    "__substg1.0_0037001F": utf16("Grüße aus Berlin"),
    "__substg1.0_0042001F": utf16("Hans Müller"),
    "__substg1.0_0065001F": utf16("hm@x.de"),
    "__substg1.0_0064001F": utf16("SMTP"),
    "__substg1.0_0C1E001F": utf16("SMTP"),
    "__substg1.0_0C1A001F": utf16("Hans Müller"),
    "__substg1.0_0C1F001F": utf16("hm@x.de"),
    "__substg1.0_0E04001F": utf16("Anna Schmidt"),
    "__substg1.0_1000001F": utf16("Hallo Anna"),
    props: b"\0" * 32
        + entry(0x0040, 0x0E06, struct.pack("<Q", filetime(2020, 1, 15, 9, 30)))
        + entry(0x0003, 0x0E07, struct.pack("<I", 1)),
    recip + "__substg1.0_3001001F": utf16("Anna Schmidt"),
    recip + "__substg1.0_3002001F": utf16("SMTP"),
    recip + "__substg1.0_3003001F": utf16("anna@y.de"),
    recip + "__substg1.0_0C150003": struct.pack("<I", 1),
    recip + props: b"\0" * 8 + entry(0x0003, 0x0C15, struct.pack("<I", 1)),
    attach + "__substg1.0_3707001F": utf16("notes.txt"),
    attach + "__substg1.0_37010102": b"attached text\r\n",
    attach + props: b"\0" * 8 + entry(0x0003, 0x3705, struct.pack("<I", 1)),
    "__nameid_version1.0/__substg1.0_00020102": b"",
})

# 8-bit texts, received-representing name and address, submit time in summer.
message("summer", {
    "__substg1.0_001A001E": b"IPM.Note\0",
    "__substg1.0_0037001E": b"Caf\xe9 am See\0",
    "__substg1.0_0065001E": b"bob@example.org\0",
    "__substg1.0_0044001E": b"Anna Schmidt\0",
    "__substg1.0_0078001E": b"anna@example.net\0",
    props: b"\0" * 32
        + entry(0x0040, 0x0039, struct.pack("<Q", filetime(2023, 7, 1, 12, 0)))
        + entry(0x0040, 0x0E06, struct.pack("<Q", filetime(2023, 7, 1, 12, 5))),
})

# No time property at all.
message("notime", {
    "__substg1.0_0037001F": utf16("No date"),
    "__substg1.0_0042001F": utf16("Bob"),
    "__substg1.0_0065001F": utf16("bob@example.org"),
    props: b"\0" * 32,
})

write("text.msg", b"Subject: this is no compound file\r\n")
PY

for name in outlook summer notime; do
    rm -f "mail/$name.msg"
    (cd "$work/$name" && gsf createole "$OLDPWD/mail/$name.msg" * >/dev/null 2>&1)
done

if command -v msgconvert >/dev/null; then
    for name in outlook summer notime; do
        (cd "$work" && msgconvert --outfile "$name.mime" "$OLDPWD/mail/$name.msg")
        grep -aq '^Subject:' "$work/$name.mime"
        echo "$name.msg:" && grep -aE '^(From|To|Subject|Date):' "$work/$name.mime"
    done
fi
