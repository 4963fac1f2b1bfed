#include "QEM.RTL.Meta.AudioMediaInfo.h"

#include "MediaInfoQuery.h"
#include "QEM.RTL.IO.Utils.h"
#include "QEM.RTL.Meta.Date.h"
#include "QEM.RTL.Rounding.h"
#include "private/MediaInfoValues.h"

#include <QFileInfo>

using namespace MediaInfoDll;
using namespace MediaInfoValues;

namespace {

TMetaReaderUnit GUnit;

// A general value of the file, trimmed of blanks and control characters and made safe for file names.
QString AskClean(IMediaInfoQuery &AQuery, const char *AParameter)
{
    return TMetaBase::EnsureValidChars(TrimBlanks(Ask(AQuery, miStreamGeneral, AParameter)));
}

// The first of the parameters that gives a text.
QString AskClean(IMediaInfoQuery &AQuery, std::initializer_list<const char *> AParameters)
{
    QString Value;
    for (const char *Parameter : AParameters) {
        Value = AskClean(AQuery, Parameter);
        if (!Value.isEmpty())
            break;
    }
    return Value;
}

// A recording date gives its year: a text of four characters is the year itself, a full date and time
// in UTC gives its year, anything else (a bare date among them) none.
QString YearOfRecording(const QString &AText)
{
    if (AText.size() == 4)
        return AText;
    const TDateTime Recorded = StrToDateTimeByPatternStart(AText, QStringLiteral("UTC yyyy-mm-dd hh-nn-ss"));
    return Recorded == NoDateTime ? QString() : FormatDateTime(QStringLiteral("yyyy"), Recorded);
}

// Some files hold a number in the composer's place; only "0" of them stays.
QString ComposerName(const QString &AText)
{
    int64_t Number = 0;
    return TryWholeNumber(AText, Number) && Number != 0 ? QString() : AText;
}

bool IsBitRate(const QString &AText)
{
    int64_t Value = 0;
    return TryWholeNumber(AText, Value) && Value >= 1;
}

} // namespace

void TAudioMediaInfo::LoadFromFile(void *ADLLHandle, const QString &AFileName)
{
    TMediaInfoHandleQuery Query(ADLLHandle);
    LoadFromFile(ADLLHandle ? &Query : nullptr, AFileName);
}

void TAudioMediaInfo::LoadFromFile(IMediaInfoQuery *AQuery, const QString &AFileName)
{
    Reset();
    const QString FileName = RemoveLongPathPrefix(AFileName);
    if (!AQuery || !QFileInfo(FileName).isFile())
        return;
    try {
        // The one library handle is shared by every file, so the whole read holds the lock.
        const std::lock_guard<std::mutex> Guard(AudioMediaInfoLock());
        const TOpenedFile File(*AQuery, FileName);
        if (File.IsOpen())
            ReadValues(*AQuery);
    } catch (...) {
        // The values read so far stay.
    }
}

void TAudioMediaInfo::ReadValues(IMediaInfoQuery &AQuery)
{
    Value(aipArtist) = AskClean(AQuery, {"Performer", "Album/Performer"});
    Value(aipAlbumArtist) = AskClean(AQuery, {"Album/Performer", "Performer"});
    Value(aipAlbum) = AskClean(AQuery, {"Album", "OriginalSourceForm/Name"});
    Value(aipTitle) = AskClean(AQuery, {"Title", "TrackName", "Track"});
    Value(aipTrack) = AskClean(AQuery, {"Track/Position", "ITRK"});
    Value(aipYear) = YearOfRecording(AskClean(AQuery, "Recorded_Date"));
    Value(aipComment) = AskClean(AQuery, "Comment");
    Value(aipGenre) = AskClean(AQuery, "Genre");
    Value(aipDiscNumber) = AskClean(AQuery, "Part");
    Value(aipComposer) = ComposerName(AskClean(AQuery, "Composer"));

    QString BitRate = AskClean(AQuery, "BitRate");
    if (!IsBitRate(BitRate))
        BitRate = AskClean(AQuery, "OverallBitRate");
    Value(aipBitrate) = QString::number(WholeNumberOrZero(BitRate) / 1000);
    Value(aipDuration) = QString::number(WholeNumberOrZero(AskClean(AQuery, "Duration")) / 1000);
    const double Bpm = DecimalNumberOrZero(AskClean(AQuery, "BPM"), FormatSettings().DecimalSeparator);
    Value(aipBPM) = QString::number(Round(Bpm));

    FHasTagInfo = !TrimBlanks(Artist() + Album() + Title() + Year()).isEmpty();
}

std::mutex &AudioMediaInfoLock() { return GUnit.Lock(); }

void CreateAudioMediaInfoUnit() { GUnit.Create(); }

void FreeAudioMediaInfoUnit() { GUnit.Free(); }
