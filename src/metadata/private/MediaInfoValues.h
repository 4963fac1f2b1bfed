#pragma once

// What the two stream readers (audio and video) share when they ask the media-information library:
// one open file for the time of a read, single answers that never end the read, and the number forms
// of its answers.

#include "MediaInfoQuery.h"
#include "QEM.RTL.Meta.Date.h"

#include <QString>

#include <cstdint>

namespace MediaInfoValues {

// Opens a file for one read and closes it on every path once it was opened.
class TOpenedFile final {
public:
    TOpenedFile(MediaInfoDll::IMediaInfoQuery &AQuery, const QString &AFileName);
    ~TOpenedFile();
    TOpenedFile(const TOpenedFile &) = delete;
    TOpenedFile &operator=(const TOpenedFile &) = delete;

    bool IsOpen() const { return FOpen; }

private:
    MediaInfoDll::IMediaInfoQuery &FQuery;
    bool FOpen = false;
};

// The text of one parameter; a failing question gives the empty text and the read goes on.
QString Ask(MediaInfoDll::IMediaInfoQuery &AQuery, MediaInfoDll::TStreamKind AStreamKind, const char *AParameter);

// A whole number: an optional sign and decimal digits only, within 64 bits.
bool TryWholeNumber(const QString &AText, int64_t &AValue);
// The whole number a text holds; 0 when it holds none ("2000.000" and "abc" give 0).
int64_t WholeNumberOrZero(const QString &AText);
// A decimal number with ADecimalSeparator as its point and an optional exponent; 0 when the text holds
// none (so "120.5" is no number where the separator is ",").
double DecimalNumberOrZero(const QString &AText, QChar ADecimalSeparator);

// The text without leading and trailing blanks and control characters.
QString TrimBlanks(const QString &AText);

// A date of the library, "UTC yyyy-mm-dd hh-nn-ss" once its colons are made safe (more may follow), as a
// date-time in UTC; the no-date value for any other text, and for a zero date (see below).
TDateTime LibraryDate(const QString &AText);
// Whether the text is a zero date: the start of the Unix clock (1970-01-01 00:00:00) or of the ASF one
// (1601-01-01 00:00:00), which muxers write where they know no date.
bool IsZeroLibraryDate(const QString &AText);

} // namespace MediaInfoValues
