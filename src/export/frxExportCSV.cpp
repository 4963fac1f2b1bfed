#include "frxExportCSV.h"

#include "QEM.RTL.TextEncoding.h"
#include "ReportEngine.h"
#include "frxExportFile.h"
#include "frxExportMatrix.h"

#include <algorithm>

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

// Whether a field must stand in quotes: it holds the separator, a quote or a control character.
bool NeedsQuotes(const QString &AText, const QString &ASep)
{
    if (ASep.size() != 1)
        return AText.contains(ASep) || AText.contains(QLatin1Char('"')) || HasControlCharacter(AText);
    const char16_t Sep = ASep.front().unicode();
    for (QChar C : AText) {
        const char16_t U = C.unicode();
        if (U < 32 || U == u'"' || U == Sep)
            return true;
    }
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

    // A cell's field and its separator, written straight onto the text of the rows.
    QString Rows;
    auto AppendField = [&](const TfrxIEMObject &AObj) {
        QString Text = AObj.Memo.size() == 1 ? AObj.Memo.front() : AObj.Memo.join(QStringLiteral("\r\n"));
        if (NoSysSymbols && HasControlCharacter(Text))
            Text.removeIf([](QChar C) { return C.unicode() < 32; });
        if (Text.isEmpty()) {
            Rows += Sep;
        } else if (NeedsQuotes(Text, Sep)) {
            Rows += Quote;
            Rows += Text.replace(Quote, QStringLiteral("\"\""));
            Rows += Quote;
            Rows += Sep;
        } else if (ForcedQuotes) {
            Rows += Quote;
            Rows += Text;
            Rows += Quote;
            Rows += Sep;
        } else {
            Rows += Text;
            Rows += Sep;
        }
    };

    // The rows are gathered as text and written in large pieces; a row always ends with its line break, so
    // no character is cut between two pieces.
    constexpr qsizetype CPiece = 1 << 19;
    Rows.reserve(CPiece + 4096);
    for (int y = 0; y < Matrix.Height() - 1; ++y) {
        const qsizetype RowStart = Rows.size();
        bool HadObject = false;
        for (int x = 0; x < Matrix.Width(); ++x) {
            TfrxIEMObject *Obj = Matrix.GetObject(x, y);
            if (!Obj)
                continue;
            HadObject = true;
            if (Obj->Counter > 0) {
                Rows += Sep;
            } else {
                AppendField(*Obj);
                Obj->Counter = 1;
            }
        }
        // Every field ends with a separator; the row's last one gives way to the line end.
        if (HadObject)
            Rows.chop(std::min(Sep.size(), Rows.size() - RowStart));
        Rows += QStringLiteral("\r\n");
        if (Rows.size() >= CPiece) {
            File().Write(TextToFileBytes(Rows));
            Rows.resize(0);
        }
    }
    if (!Rows.isEmpty())
        File().Write(TextToFileBytes(Rows));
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
