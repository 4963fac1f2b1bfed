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

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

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

    // Called between rows while a long computation runs: handles what is pending for the window and
    // answers false when the computation is to be given up.
    using TEventPump = std::function<bool()>;
    // Who handles events during the computations that msgCalcColumnWidths starts; empty: none (the
    // computation runs through). A computation asked for while one runs does not handle events.
    void SetEventPump(TEventPump APump) { FEventPump = std::move(APump); }

    // One computation over the current profile and the filtered list. The new widths replace the old ones
    // only when it ran through and no later computation finished meanwhile; false when it was given up.
    bool Calculate(const TEventPump &APump = {});
    // The width of a text in a font as a report text object prints it, rounded up to whole millimetres, in
    // report units; 0 for an empty text.
    double MeasureText(const TfrxFont &AFont, const QString &AText);

    // Whether a CSV report's widths are measured only as far as its file's bytes depend on them: which
    // columns are empty and whether the columns set the paper's width. By default so in command mode, where
    // no preview shows the widths; a set value holds instead.
    bool ShortCsvPass() const;
    void SetShortCsvPass(std::optional<bool> AShort) { FShortCsvPass = AShort; }

private:
    bool Compute(QHash<int, double> &AWidths, const TEventPump &APump);

    QHash<int, double> FColWidthInfoDict;
    std::unique_ptr<TfrxMemoView> FTextWidthMemo;
    TEventPump FEventPump;
    uint64_t FRuns = 0;
    int FDepth = 0;
    std::optional<bool> FShortCsvPass;
};

extern TWidthCalculator *WidthCalculator;

void CreateWidthCalculator();
void FreeWidthCalculator();
