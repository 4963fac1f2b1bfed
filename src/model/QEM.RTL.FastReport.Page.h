#pragma once

#include "QEM.RTL.Metrics.h"
#include "ReportTypes.h"

#include <QString>

#include <cstdint>

QString GetPrinterOrientationName(TPrinterOrientation AOrientation);
TPrinterOrientation PrinterOrientationFromName(const QString &AName, bool *AOk = nullptr);

// Paper codes of our own beside the printer's paper numbers (8 A3, 9 A4, 11 A5, 66 A2, 1 Letter, ...).
inline constexpr int32_t PaperSizeCustom = 256;       // width and height as the user entered them
inline constexpr int32_t PaperSizeFitToColumns = 577; // the report fits the paper width to the columns

// Page margins in the options' length unit.
class TPageMargins {
public:
    TPageMargins() = default; // 10 on every side
    static TPageMargins CreateWithZeroMargins();

    int32_t Left() const { return FLeft; }
    int32_t Right() const { return FRight; }
    int32_t Top() const { return FTop; }
    int32_t Bottom() const { return FBottom; }
    void SetLeft(int32_t AValue) { FLeft = AValue; }
    void SetRight(int32_t AValue) { FRight = AValue; }
    void SetTop(int32_t AValue) { FTop = AValue; }
    void SetBottom(int32_t AValue) { FBottom = AValue; }

    void SetAllValuesTo(int32_t AValue);
    void Assign(const TPageMargins &ASource);

private:
    int32_t FRight = 10;
    int32_t FBottom = 10;
    int32_t FTop = 10;
    int32_t FLeft = 10;
};

// A page's paper size and margins in millimetres.
struct TPageMillimetres {
    double PaperWidth = 0;
    double PaperHeight = 0;
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
};

// The paper of a profile: printer paper code, orientation, size and margins. For the printer's paper
// codes the size is the portrait size in report units; for PaperSizeCustom it is the user's size in the
// options' length unit; PaperSizeFitToColumns keeps the report-unit size it had.
class TPageInfo {
public:
    TPageInfo(); // A4 portrait, margins 10
    TPageInfo(const TPageInfo &) = delete;

    // Copies size, paper code, orientation and margins as they are (the paper code setter is not run).
    void Assign(const TPageInfo &ASource);

    TPrinterOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TPrinterOrientation AValue) { FOrientation = AValue; }
    int32_t PaperSize() const { return FPaperSize; }
    // Stores the code; except for PaperSizeCustom and PaperSizeFitToColumns the width and height
    // become the code's portrait size in report units, rounded up (0 x 0 for a code without a size).
    void SetPaperSize(int32_t AValue);
    int32_t PaperWidth() const { return FPaperWidth; }
    void SetPaperWidth(int32_t AValue) { FPaperWidth = AValue; }
    int32_t PaperHeight() const { return FPaperHeight; }
    void SetPaperHeight(int32_t AValue) { FPaperHeight = AValue; }
    TPageMargins &Margins() { return FMargins; }
    const TPageMargins &Margins() const { return FMargins; }

    // Converts the margins, and the size of a custom paper, to another length unit, each rounded half to
    // even. The other papers' sizes are report units and stay as they are.
    void UpdateValues(TTypeUnit APrevTypeUnit, TTypeUnit ACurrTypeUnit);

    // Size and margins in millimetres, the stored values read in AUnit where they follow the length unit.
    // The size is the stored portrait size; a printer paper's own size is the report engine's business.
    TPageMillimetres InMillimetres(TTypeUnit AUnit) const;

private:
    // Every value, field by field, for Assign: a new field cannot be left out.
    TPageInfo &operator=(const TPageInfo &) = default;

    int32_t FPaperWidth = 130;
    TPageMargins FMargins;
    int32_t FPaperSize = 0;
    TPrinterOrientation FOrientation = poPortrait;
    int32_t FPaperHeight = 130;
};

void RegisterFastReportPageTexts();
