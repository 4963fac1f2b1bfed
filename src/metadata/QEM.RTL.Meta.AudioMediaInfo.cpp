#include "QEM.RTL.Meta.AudioMediaInfo.h"

#include "NativeNames.h"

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

// The first of the general values that gives a text, trimmed of blanks and control characters.
QString AskFirst(IMediaInfoQuery &AQuery, std::initializer_list<const char *> AParameters)
{
    QString Value;
    for (const char *Parameter : AParameters) {
        Value = TrimBlanks(Ask(AQuery, miStreamGeneral, Parameter));
        if (!Value.isEmpty())
            break;
    }
    return Value;
}

// The same made safe for file names.
QString AskClean(IMediaInfoQuery &AQuery, std::initializer_list<const char *> AParameters)
{
    return TMetaBase::EnsureValidChars(AskFirst(AQuery, AParameters));
}

// A recording date gives its year: a text of four characters is the year itself, a full date and time
// in UTC gives its year, anything else (a bare date and a zero date among them) none.
QString YearOfRecording(const QString &AText)
{
    if (AText.size() == 4)
        return AText;
    const TDateTime Recorded = LibraryDate(AText);
    return Recorded == NoDateTime ? QString() : FormatDateTime(QStringLiteral("yyyy"), Recorded);
}

// Some files hold a number in the composer's place; only "0" of them stays.
QString ComposerName(const QString &AText)
{
    int64_t Number = 0;
    return TryWholeNumber(AText, Number) && Number != 0 ? QString() : AText;
}

// A track written with the number of tracks ("3/12") is the number before the "/".
QString TrackNumber(const QString &AText)
{
    const qsizetype Slash = AText.indexOf(u'/');
    return Slash < 0 ? AText : TrimBlanks(AText.left(Slash));
}

// The bit rate in whole kbit/s: the audio stream's own, else the file's overall one (which counts the
// tags too); 0 when neither is known.
QString BitRateKbits(IMediaInfoQuery &AQuery)
{
    double BitRate = DecimalNumberOrZero(TrimBlanks(Ask(AQuery, miStreamAudio, "BitRate")), u'.');
    if (!(BitRate >= 1))
        BitRate = DecimalNumberOrZero(TrimBlanks(Ask(AQuery, miStreamGeneral, "OverallBitRate")), u'.');
    if (!(BitRate >= 1 && BitRate < 1e15))
        return QStringLiteral("0");
    return QString::number(Round(BitRate / 1000));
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
    if (!AQuery || !IsNativeFile(FileName))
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
    Value(aipTrack) = TMetaBase::EnsureValidChars(TrackNumber(AskFirst(AQuery, {"Track/Position", "ITRK"})));
    Value(aipYear) = YearOfRecording(AskClean(AQuery, {"Recorded_Date"}));
    Value(aipComment) = AskClean(AQuery, {"Comment"});
    Value(aipGenre) = AskClean(AQuery, {"Genre"});
    Value(aipDiscNumber) = AskClean(AQuery, {"Part"});
    Value(aipComposer) = ComposerName(AskClean(AQuery, {"Composer"}));

    Value(aipBitrate) = BitRateKbits(AQuery);
    Value(aipDuration) = QString::number(WholeNumberOrZero(AskClean(AQuery, {"Duration"})) / 1000);
    const double Bpm = DecimalNumberOrZero(AskClean(AQuery, {"BPM"}), FormatSettings().DecimalSeparator);
    Value(aipBPM) = QString::number(Round(Bpm));

    FHasTagInfo = !TrimBlanks(Artist() + Album() + Title() + Year()).isEmpty();
}

std::mutex &AudioMediaInfoLock() { return GUnit.Lock(); }

void CreateAudioMediaInfoUnit() { GUnit.Create(); }

void FreeAudioMediaInfoUnit() { GUnit.Free(); }
