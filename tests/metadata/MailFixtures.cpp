/*
 * Reads the two JSON tables kept beside the encoded-word mails into rows for the tests. Both
 * readers open their file under the test data folder fixed at build time and turn each element of
 * the top-level array into one row.
 */
#include "MailFixtures.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString CData = QStringLiteral(QUILLON_TEST_DATA "/metadata/");

} // namespace

QString EncodedWordFolder() { return CData + QStringLiteral("encoded-words/"); }

QList<TEncodedWordRow> EncodedWordRows()
{
    QFile File(CData + QStringLiteral("encoded-words.json"));
    // A missing file gives an empty list. So does JSON whose top level is not an array, since the
    // array read from it is empty. A missing key gives an empty string.
    if (!File.open(QIODevice::ReadOnly))
        return {};
    QList<TEncodedWordRow> Rows;
    for (const QJsonValue &Value : QJsonDocument::fromJson(File.readAll()).array()) {
        const QJsonObject Row = Value.toObject();
        Rows.append({Row[QLatin1String("file")].toString(), Row[QLatin1String("header")].toString(),
                     Row[QLatin1String("expected")].toString(), Row[QLatin1String("column")].toString(),
                     Row[QLatin1String("why")].toString()});
    }
    return Rows;
}

QList<TCharsetLabelRow> CharsetLabelRows()
{
    QFile File(CData + QStringLiteral("charset-labels.json"));
    if (!File.open(QIODevice::ReadOnly))
        return {};
    QList<TCharsetLabelRow> Rows;
    for (const QJsonValue &Value : QJsonDocument::fromJson(File.readAll()).array()) {
        const QJsonObject Row = Value.toObject();
        QStringList Labels;
        for (const QJsonValue &Label : Row[QLatin1String("labels")].toArray())
            Labels.append(Label.toString());
        // The base64 text is kept as its Latin-1 bytes and is not decoded here.
        Rows.append({Row[QLatin1String("encoding")].toString(), Labels,
                     Row[QLatin1String("base64")].toString().toLatin1(), Row[QLatin1String("text")].toString()});
    }
    return Rows;
}
