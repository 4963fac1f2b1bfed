#pragma once

// Names on disk are bytes, the program's texts UTF-16. A name whose bytes are valid UTF-8 is simply that
// text. Any other byte (always 0x80 or above) stands in the text as the lone low surrogate U+DC00 + byte,
// which no decoded text holds: a name read from disk turns back into exactly its bytes, so the file can
// be opened, stat'ed and listed by its text. Only where a name is shown do those bytes become \xNN.

#include <QByteArray>
#include <QString>
#include <QStringView>

class QFile;

// The text of a name or path as the system hands it over.
QString NativeNameToText(const char *AData, qsizetype ASize);
inline QString NativeNameToText(const QByteArray &ANative)
{
    return NativeNameToText(ANative.constData(), ANative.size());
}
// The bytes to hand the system for a text: UTF-8, with every stand-in back as its byte.
QByteArray TextToNativeName(QStringView AText);
// The text holds a stand-in for a byte that is not UTF-8.
bool HoldsNativeBytes(QStringView AText);
// Every lone surrogate in the text is a stand-in, so TextToNativeName loses nothing.
bool IsNativeNameText(QStringView AText);
// The text as it is shown: every stand-in as \xNN (bad\xffname.txt).
QString NativeNameShown(const QString &AText);

// QFileInfo(AText).isFile() by the name's own bytes: a regular file, links followed.
bool IsNativeFile(const QString &AText);
// Opens AFile for reading by the name's own bytes.
bool OpenNativeFile(QFile &AFile, const QString &AText);
