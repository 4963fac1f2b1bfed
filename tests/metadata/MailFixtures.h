#pragma once

// The mails of tests/data/metadata/encoded-words/ and their table beside them, made by the script
// make-encoded-words.py there: each mail holds one header whose text its mailer split into several
// encoded words.

#include <QList>
#include <QString>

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
