#pragma once

// The automatic widths of the report columns: for each column that asks for one, the widest text the
// column prints in the column header, the folder rows and the file rows, measured in the fonts the report
// uses and rounded up to whole millimetres. Computed on msgCalcColumnWidths, announced with
// msgColumnWidthsCalculated; the column model reads the results.

#include "QEM.RTL.FileProperties.h"
#include "uMessages.h"

#include "ReportModel.h"

#include <QHash>
#include <QString>

#include <memory>

class TWidthCalculator final : public IReceiveMessages {
public:
    // Joins the bus and becomes the column model's source of computed widths.
    TWidthCalculator();
    ~TWidthCalculator();
    TWidthCalculator(const TWidthCalculator &) = delete;
    TWidthCalculator &operator=(const TWidthCalculator &) = delete;

    void OnMessage(const TMsgInfo &AMsg) override;
    // The computed width of a property in report units; 0 when none was computed.
    double GetWidth(TFileProperty AFileProperty) const;

    // One computation over the current profile and the filtered list.
    void Calculate();
    // The width of a text in a font as a report text object prints it, rounded up to whole millimetres, in
    // report units; 0 for an empty text.
    double MeasureText(const TfrxFont &AFont, const QString &AText);

private:
    QHash<int, double> FColWidthInfoDict;
    TfrxFont FDefaultMemoFont;
    std::unique_ptr<TfrxMemoView> FTextWidthMemo;
    int FMaxFolderLevel = 0;
    TFileProperty FFolderKindProp = sokName;
};

extern TWidthCalculator *WidthCalculator;

void CreateWidthCalculator();
void FreeWidthCalculator();
