#pragma once

// The mails of tests/data/metadata/encoded-words/ and their table beside them, made by the script
// make-encoded-words.py there: each mail holds one header whose text its mailer split into several
// encoded words. The same script writes the table of charset labels.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct TEncodedWordRow {
    QString File;     // the mail's name in EncodedWordFolder()
    QString Header;   // "Subject", "From", "To" (the display name) or "Attachment" (the first one's name)
    QString Expected; // the header's text
    QString Column;   // the text as the e-mail list column shows it; empty for attachment names
    QString Why;      // why the text is not the one Python's email package reads, where it is not
};

// The folder of the mails, with a slash at the end.
QString EncodedWordFolder();
// The rows of the table; none when it cannot be read.
QList<TEncodedWordRow> EncodedWordRows();

// One encoding of the WHATWG Encoding Standard's label table that Qt's decoders offer.
struct TCharsetLabelRow {
    QString Encoding;   // its name in the table ("gbk", "windows-1252")
    QStringList Labels; // every label that names it, in lower case
    QByteArray Base64;  // bytes of a text that needs the encoding
    QString Text;       // the text Python's codec of the encoding reads from them
};

// The rows of charset-labels.json; none when it cannot be read.
QList<TCharsetLabelRow> CharsetLabelRows();
