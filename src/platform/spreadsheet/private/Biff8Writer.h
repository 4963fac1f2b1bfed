#pragma once

// The Excel 97-2003 file of a workbook: the BIFF8 "Workbook" stream in a compound file.

#include <QByteArray>

class TXlWorkbook;
class TXlWorksheet;

// The "Workbook" stream alone (padded with zeros to 4096 bytes, so the container keeps it out of its mini
// stream). Throws TXlError when the sheet needs more cell formats than the format can take.
QByteArray WriteBiff8Stream(const TXlWorkbook &ABook, const TXlWorksheet &ASheet);
// The whole file. Throws TXlError as above and when the container cannot be built.
QByteArray WriteBiff8File(const TXlWorkbook &ABook, const TXlWorksheet &ASheet);
