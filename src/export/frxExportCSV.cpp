#include "frxExportCSV.h"

#include "QEM.RTL.TextEncoding.h"
#include "ReportEngine.h"
#include "frxExportFile.h"
#include "frxExportMatrix.h"

namespace {

// The first character of a text (a surrogate pair stays whole).
QString FirstCharacter(const QString &AText)
{
    if (AText.isEmpty())
        return {};
    return AText.left(AText.at(0).isHighSurrogate() && AText.size() > 1 ? 2 : 1);
}

bool HasControlCharacter(const QString &AText)
{
    for (QChar C : AText)
        if (C.unicode() < 32)
            return true;
    return false;
}

} // namespace

void TfrxCSVExport::WritePage(TfrxReportPage *)
{
    TfrxIEMatrix &Matrix = Grid();
    QString Sep = FirstCharacter(Separator);
    if (Sep.isEmpty())
        Sep = frxLocaleListSeparator();
    const QChar Quote = QLatin1Char('"');

    auto Field = [&](const TfrxIEMObject &AObj) {
        QString Text = AObj.Memo.join(QStringLiteral("\r\n"));
        if (!Text.isEmpty() && NoSysSymbols)
            Text.removeIf([](QChar C) { return C.unicode() < 32; });
        if (Text.isEmpty())
            return Sep;
        if (Text.contains(Sep) || Text.contains(Quote) || HasControlCharacter(Text))
            return Quote + Text.replace(Quote, QStringLiteral("\"\"")) + Quote + Sep;
        if (ForcedQuotes)
            return Quote + Text + Quote + Sep;
        return Text + Sep;
    };

    QByteArray Buffer;
    QString Line;
    for (int y = 0; y < Matrix.Height() - 1; ++y) {
        Line.clear();
        bool HadObject = false;
        for (int x = 0; x < Matrix.Width(); ++x) {
            TfrxIEMObject *Obj = Matrix.GetObject(x, y);
            if (!Obj)
                continue;
            HadObject = true;
            if (Obj->Counter > 0) {
                Line += Sep;
            } else {
                Line += Field(*Obj);
                Obj->Counter = 1;
            }
        }
        // Every field ends with a separator; the row's last one gives way to the line end.
        if (HadObject)
            Line.chop(Sep.size());
        Line += QStringLiteral("\r\n");
        Buffer += TextToFileBytes(Line);
        if (Buffer.size() >= (1 << 20)) {
            File().Write(Buffer);
            Buffer.clear();
        }
    }
    if (!Buffer.isEmpty())
        File().Write(Buffer);
}

std::unique_ptr<TfrxCustomExportFilter> CreateCsvExportFilter(const QString &ASeparator, bool AForcedQuotes,
                                                              bool AOpenAfterExport)
{
    auto Filter = std::make_unique<TfrxCSVExport>();
    Filter->Separator = ASeparator;
    Filter->ForcedQuotes = AForcedQuotes;
    Filter->OpenAfterExport = AOpenAfterExport;
    Filter->ShowDialog = false;
    return Filter;
}
