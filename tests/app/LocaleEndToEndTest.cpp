// Runs the built program in command mode under locales and environments other than the pinned German one:
// locales whose date patterns hold words and blanks, and an empty environment (as cron and service units
// start programs) with file names outside ASCII.

#include "ProgramRun.h"
#include "QEM.RTL.Meta.Date.h"
#include "TempFolderFixture.h"
#include "uFilter.h"
#include "uProfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString CData = QStringLiteral(QUILLON_TEST_DATA "/metadata/");

class LocaleEndToEndTest : public ::testing::Test, protected TTempFolderFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        MakeFolders({"home", "cfg", "data", "in"});
    }

    // A copy of a committed file in the listed folder, last written at AWritten when that is valid.
    void Place(const QString &ASource, const QString &AName, const QDateTime &AWritten = QDateTime())
    {
        const QString Target = Path(QStringLiteral("in/") + AName);
        ASSERT_TRUE(QFile::copy(ASource, Target)) << AName.toStdString();
        if (AWritten.isValid()) {
            QFile File(Target);
            ASSERT_TRUE(File.open(QIODevice::ReadWrite));
            ASSERT_TRUE(File.setFileTime(AWritten, QFileDevice::FileModificationTime));
        }
    }

    // A CSV profile of the columns in the locale's date form; AChange may change it further.
    QString WriteProfile(const std::vector<TFileProperty> &AColumns, const std::function<void()> &AChange = {})
    {
        const QString File = Path(QStringLiteral("p.qnlp"));
        EXPECT_TRUE(SaveFileListProfile(File, AColumns, [&AChange] {
            Profile->OtherSettings().DateTimeSettings().SetUseSystemsFormat(true);
            if (AChange)
                AChange();
        }));
        return File;
    }

    // Runs the program over the folder "in" in AEnvironment; the CSV it wrote, one line per entry.
    QStringList Run(const QString &AProfile, const QProcessEnvironment &AEnvironment)
    {
        const QString Export = Path(QStringLiteral("list.csv"));
        const TProgramRun Result = RunProgram({Path(QStringLiteral("in")), QStringLiteral("/profilefilename"), AProfile,
                                               QStringLiteral("/exportfilename"), Export},
                                              AEnvironment);
        EXPECT_EQ(Result.ExitCode, 0) << Result.StdErr.constData();
        QFile File(Export);
        if (!File.open(QIODevice::ReadOnly))
            return {};
        QStringList Lines = QString::fromUtf8(File.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        File.close();
        QFile::remove(Export);
        return Lines;
    }

    // The line that begins with the name and the list separator; empty when there is none.
    static QString LineOf(const QStringList &ALines, const QString &AName)
    {
        for (const QString &Line : ALines)
            if (Line.startsWith(AName) && Line.size() > AName.size() && !Line.at(AName.size()).isLetterOrNumber())
                return Line;
        return QString();
    }
};

TEST_F(LocaleEndToEndTest, DateCellsAreFilledAndDateCriteriaMatchUnderLocalesWithWordsInTheirPatterns)
{
    const QDateTime Written(QDate(2024, 3, 5), QTime(15, 7, 9));
    Place(CData + QStringLiteral("video/pal-16x9.mp4"), QStringLiteral("clip.mp4"), Written);
    Place(CData + QStringLiteral("video/notes.txt"), QStringLiteral("same.txt"), Written);
    Place(CData + QStringLiteral("video/notes.txt"), QStringLiteral("other.txt"), Written.addSecs(1));
    const QString ProfileFile = WriteProfile({sokName, sokModificationDate, sokVideoEncodedTime}, [] {
        TFilterItem *Item = Profile->Filter().FileFilter().Items().Add();
        Item->SetFileProperty(sokModificationDate);
        Item->SetCompareType(cmpIsEqual);
        Item->SetText(QStringLiteral("20240305T150709"));
    });
    // The clip's encoding time as the metadata listing shows it in Berlin: 1 May 2010, 14:34:56.
    const TDateTime Encoded = StrToDateTimeIso(QStringLiteral("20100501T143456"));
    const TDateTime Modified = StrToDateTimeIso(QStringLiteral("20240305T150709"));

    // Arabic dates carry marks of direction and a day period of their script; the file holds them as formatted.
    for (const char *Locale : {"ja_JP", "hu_HU", "ar_EG", "fa_IR", "he_IL"}) {
        SCOPED_TRACE(Locale);
        QProcessEnvironment Env = ProgramEnvironment(Dir.path(), QLatin1String(Locale) + QStringLiteral(".UTF-8"));
        Env.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
        const QStringList Lines = Run(ProfileFile, Env);

        const TFormatSettings N = MakeFormatSettings(QLocale(QLatin1String(Locale)));
        const QString Format = N.ShortDateFormat + QLatin1Char(' ') + N.LongTimeFormat;
        const QString Same = LineOf(Lines, QStringLiteral("same.txt")),
                      Clip = LineOf(Lines, QStringLiteral("clip.mp4"));
        ASSERT_FALSE(Same.isEmpty() || Clip.isEmpty()) << Lines.join(u'\n').toStdString();
        // The profile's CSV separator stands after the name.
        const QString Sep = Clip.mid(8, 1);
        EXPECT_EQ(Same.toStdString(),
                  (QStringLiteral("same.txt") + Sep + FormatDateTime(Format, Modified, N) + Sep).toStdString());
        EXPECT_EQ(Clip.toStdString(), (QStringLiteral("clip.mp4") + Sep + FormatDateTime(Format, Modified, N) + Sep +
                                       FormatDateTime(Format, Encoded, N))
                                          .toStdString());
        // One second later is not equal.
        EXPECT_TRUE(LineOf(Lines, QStringLiteral("other.txt")).isEmpty()) << Lines.join(u'\n').toStdString();
    }
}

TEST_F(LocaleEndToEndTest, MediaValuesOfNonAsciiNamesAreReadInAnEmptyEnvironment)
{
    // Each file twice: under a plain name and under one the C locale cannot spell.
    const struct {
        const char *Source, *Plain, *Named;
    } Pairs[] = {
        {"video/pal-16x9.mp4", "plain.mp4", "Grüße.mp4"},
        {"audio/tagged.ogg", "plain.ogg", "Straße.ogg"},
        {"audio/cbr-128.mp3", "plain.mp3", "Größe.mp3"},
    };
    for (const auto &Pair : Pairs) {
        Place(CData + QLatin1String(Pair.Source), QString::fromUtf8(Pair.Plain));
        Place(CData + QLatin1String(Pair.Source), QString::fromUtf8(Pair.Named));
    }
    const QString ProfileFile = WriteProfile({sokName, sokVideoWidth, sokVideoCodec, sokVideoAudioCodec,
                                              sokVideoOverallBitRate, sokAudioTitle, sokAudioArtist, sokAudioBitrate});

    // Only the folders the run may write to: no LANG, LC_*, TZ, PATH or display.
    QProcessEnvironment Env;
    const QProcessEnvironment Folders = ProgramEnvironment(Dir.path());
    for (const char *Name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        Env.insert(QLatin1String(Name), Folders.value(QLatin1String(Name)));
    const QStringList Lines = Run(ProfileFile, Env);

    for (const auto &Pair : Pairs) {
        const QString Plain = QString::fromUtf8(Pair.Plain), Named = QString::fromUtf8(Pair.Named);
        const QString PlainLine = LineOf(Lines, Plain), NamedLine = LineOf(Lines, Named);
        SCOPED_TRACE(Lines.join(u'\n').toStdString());
        ASSERT_FALSE(PlainLine.isEmpty()) << Pair.Plain;
        ASSERT_FALSE(NamedLine.isEmpty()) << Pair.Named;
        EXPECT_EQ(NamedLine.mid(Named.size()).toStdString(), PlainLine.mid(Plain.size()).toStdString()) << Pair.Named;
    }
    // The values are there at all: the clip's width and codecs; the tags and a bit rate of the audio files.
    const QString Sep = LineOf(Lines, QStringLiteral("plain.mp4")).mid(9, 1);
    const struct {
        const char *Name, *Cells;
        bool BitRate;
    } Values[] = {
        {"Grüße.mp4", "|160|MPEG-4 Visual|AAC|", false},
        {"Straße.ogg", "|||||T|A|", true},
        {"Größe.mp3", "|||||Titel|Künstler|", true},
    };
    for (const auto &Value : Values) {
        const QString Line = LineOf(Lines, QString::fromUtf8(Value.Name));
        EXPECT_TRUE(Line.startsWith(QString::fromUtf8(Value.Name) + QString::fromUtf8(Value.Cells).replace(u'|', Sep)))
            << Line.toStdString();
        if (Value.BitRate) {
            EXPECT_FALSE(Line.endsWith(Sep)) << Line.toStdString();
        }
    }
}

} // namespace
