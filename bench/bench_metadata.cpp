// Picture metadata benchmark: 1,000 JPEGs of 640 x 480 pixels with EXIF and IPTC blocks (written here
// through exiv2 into a temporary folder) are scanned in process with ReadMetadata on and listed with
// make, model, photo date, pixel size and city; in the same run a bare loop opens each file with exiv2
// and reads the same entries. Each is run five times and the fastest run counts (the machine may be
// busy with other work). Prints both times, their ratio and the peak memory per file; when exiftool
// is installed, also its time for the same listing.

#include "uActionHandler.h"
#include "uGlobals.h"
#include "uProfile.h"
#include "uSourceInfo.h"
#include "uSources.h"
#include "uUser.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <cstdio>

namespace {

// Number of pictures written and listed; the per-file times and the memory per file divide by it.
constexpr int CFiles = 1000;
// Each side is timed this many times and only the fastest run is kept.
constexpr int CRuns = 5;

// Scans /proc/self/status for the first line starting with AKey and returns the first number after
// the key, so "VmRSS:   12345 kB" gives 12345. It returns 0 when the file cannot be opened or no
// line matches.
long StatusKiB(const char *AKey)
{
    QFile File(QStringLiteral("/proc/self/status"));
    if (!File.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &Line : File.readAll().split('\n'))
        if (Line.startsWith(AKey))
            return Line.mid(qsizetype(strlen(AKey))).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Paints a dark-blue-to-yellow gradient and encodes it in memory as a JPEG of quality 85; every
// picture starts from these same bytes.
QByteArray BaseJpeg()
{
    QImage Image(640, 480, QImage::Format_RGB32);
    QPainter Painter(&Image);
    QLinearGradient Gradient(0, 0, 640, 480);
    Gradient.setColorAt(0, Qt::darkBlue);
    Gradient.setColorAt(1, Qt::yellow);
    Painter.fillRect(Image.rect(), Gradient);
    Painter.end();
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, "JPEG", 85);
    return Bytes;
}

// Writes IMG_0000.jpg … IMG_0999.jpg, then gives each its EXIF and IPTC entries through exiv2,
// with values varied by I. For I = 123 the model is "Canon EOS 3D", the date "2023:04:13 10:33:00"
// and the city München, since 123 is odd. It stops with false at the first failed write or exiv2
// error, leaving the pictures written so far.
bool MakePictures(const QString &ARoot)
{
    const QByteArray Jpeg = BaseJpeg();
    for (int I = 0; I < CFiles; ++I) {
        const QString Name = ARoot + QStringLiteral("/IMG_%1.jpg").arg(I, 4, 10, QLatin1Char('0'));
        QFile File(Name);
        if (!File.open(QIODevice::WriteOnly) || File.write(Jpeg) != Jpeg.size())
            return false;
        File.close();
        try {
            Exiv2::Image::AutoPtr Image = Exiv2::ImageFactory::open(QFile::encodeName(Name).toStdString());
            Image->readMetadata();
            Exiv2::ExifData &Exif = Image->exifData();
            Exif["Exif.Image.Make"] = "Canon";
            Exif["Exif.Image.Model"] = "Canon EOS " + std::to_string(I % 10) + "D";
            Exif["Exif.Photo.DateTimeOriginal"] =
                "2023:04:" + std::to_string(10 + I % 20) + " 10:" + std::to_string(10 + I % 50) + ":00";
            Exif["Exif.Photo.PixelXDimension"] = uint32_t(640);
            Exif["Exif.Photo.PixelYDimension"] = uint32_t(480);
            Exif["Exif.Photo.FNumber"] = Exiv2::URational(28, 10);
            Exif["Exif.Photo.ExposureTime"] = Exiv2::URational(1, 250);
            Exif["Exif.Photo.Flash"] = uint16_t(16);
            Exif["Exif.Photo.ISOSpeedRatings"] = uint16_t(200);
            Exiv2::IptcData &Iptc = Image->iptcData();
            Iptc["Iptc.Envelope.CharacterSet"] = "\x1b%G";
            Iptc["Iptc.Application2.City"] = I % 2 ? "München" : "Berlin";
            Iptc["Iptc.Application2.CountryName"] = "Deutschland";
            Image->writeMetadata();
        } catch (const Exiv2::AnyError &Error) {
            std::fprintf(stderr, "exiv2: %s\n", Error.what());
            return false;
        }
    }
    return true;
}

// Full paths of the regular files in ARoot, sorted by name, so every bare loop visits them in the
// same order.
QStringList PictureNames(const QString &ARoot)
{
    QStringList Names;
    for (const QString &Name : QDir(ARoot).entryList(QDir::Files, QDir::Name))
        Names << ARoot + QLatin1Char('/') + Name;
    return Names;
}

// Returns an empty string for a missing key, so an absent entry adds nothing to the character
// count.
std::string Text(const Exiv2::ExifData &AData, const char *AKey)
{
    const auto It = AData.findKey(Exiv2::ExifKey(AKey));
    return It == AData.end() ? std::string() : It->toString();
}

// The library alone: open each file, read the blocks and take the listed entries.
double BareLoop(const QStringList &ANames, size_t &AChars)
{
    QElapsedTimer Timer;
    Timer.start();
    for (const QString &Name : ANames) {
        Exiv2::Image::AutoPtr Image = Exiv2::ImageFactory::open(QFile::encodeName(Name).toStdString());
        Image->readMetadata();
        const Exiv2::ExifData &Exif = Image->exifData();
        const Exiv2::IptcData &Iptc = Image->iptcData();
        const auto City = Iptc.findKey(Exiv2::IptcKey("Iptc.Application2.City"));
        AChars += Text(Exif, "Exif.Image.Make").size() + Text(Exif, "Exif.Image.Model").size() +
                  Text(Exif, "Exif.Photo.DateTimeOriginal").size() + std::to_string(Image->pixelWidth()).size() +
                  std::to_string(Image->pixelHeight()).size() + (City == Iptc.end() ? 0 : City->toString().size());
    }
    return double(Timer.nsecsElapsed()) / 1e9;
}

// True when no action is waiting, running or queued next; main ticks the handler until this holds
// before timing and between runs.
bool Idle()
{
    return ActionStates->ActionToExecute().isEmpty() && !ActionHandler->GetRunningAction() &&
           !ActionHandler->GetNextAction();
}

// Returns -1 when exiftool is not on the path. Otherwise returns the wall time in seconds of one
// run over the whole folder, its output discarded and its exit status not checked.
double TimeExifTool(const QString &ARoot)
{
    const QString Tool = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    if (Tool.isEmpty())
        return -1;
    QProcess Process;
    Process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer Timer;
    Timer.start();
    Process.start(Tool, {QStringLiteral("-fast"), QStringLiteral("-s3"), QStringLiteral("-Make"),
                         QStringLiteral("-Model"), QStringLiteral("-DateTimeOriginal"), QStringLiteral("-ImageWidth"),
                         QStringLiteral("-ImageHeight"), QStringLiteral("-City"), ARoot});
    Process.waitForFinished(-1);
    return double(Timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    // The last argument 0 keeps a platform the caller has already set.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QCoreApplication App(argc, argv);
    QTemporaryDir Dir;
    if (!Dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const QString Root = Dir.path() + QStringLiteral("/pictures");
    QDir().mkpath(Root);
    std::printf("Writing %d JPEGs of 640 x 480 with EXIF and IPTC under %s ...\n", CFiles, qPrintable(Root));
    std::fflush(stdout);
    CreateGlobalInstances(); // also prepares exiv2 (muted log, XMP parser)
    if (!MakePictures(Root)) {
        std::fprintf(stderr, "could not write the pictures\n");
        return 1;
    }
    const QStringList Names = PictureNames(Root);

    // Makes the scan read the EXIF and IPTC blocks, so sokExif… and sokIptc… columns have values
    // to list.
    Options->SetReadMetadata(true);
    // Marks every GenerateReport request as started and executed at once, so the handler's queue
    // empties without a report being built and the timings cover only the scan and the listing.
    struct TReport final : IReadStateInfo {
        void OnStateChanged() override
        {
            if (ActionStates->ActionToExecute() == ActionStates->GenerateReport.Description()) {
                ActionStates->GenerateReport.MarkAsStarted();
                ActionStates->GenerateReport.MarkAsExecuted();
            }
        }
    } Report;
    ActionHandler->AddReceiver(&Report);
    // Lets the actions booked at start-up run out before anything is timed.
    while (!Idle())
        ActionHandler->TimerTick();

    size_t BareChars = 0;
    BareLoop(Names, BareChars); // warm the page cache and the library
    // BareChars is reset each run, so it ends up holding one run's count.
    double BareSeconds = 1e9;
    for (int Run = 0; Run < CRuns; ++Run) {
        BareChars = 0;
        BareSeconds = std::min(BareSeconds, BareLoop(Names, BareChars));
    }

    // Resident memory before the first scan; with the high-water mark after that scan it gives the
    // memory per file.
    const long RssBefore = StatusKiB("VmRSS:");
    long PeakAfter = 0;
    double ScanSeconds = 1e9, ListSeconds = 0, OurSeconds = 1e9;
    size_t ListedChars = 0;
    int Files = 0;
    // Each run books an add of Root and ticks the handler until the scan is flagged or running.
    // One more tick follows, then an unlimited wait for the scan's end.
    for (int Run = 0; Run < CRuns; ++Run) {
        QElapsedTimer Timer;
        Timer.start();
        Planner->BookAddItems({Root});
        while (!ActionStates->AddItems.NeedsUpdate() && !Planner->IsScanning())
            ActionHandler->TimerTick();
        ActionHandler->TimerTick();
        Planner->WaitForScan(ULONG_MAX);
        const double Scan = double(Timer.nsecsElapsed()) / 1e9;
        Timer.restart();
        ListedChars = 0;
        Files = 0;
        // The listing walks every folder under SourceInfoRoot and every file in it, summing the
        // lengths of six columns; Files ends up as the number of files seen in the last run.
        for (int Folder = 0; Folder < SourceInfoRoot->Count(); ++Folder)
            for (TFMInfo *File : SourceInfoRoot->Items(Folder)->ChildDict().Values()) {
                ++Files;
                for (TFileProperty Column :
                     {sokExifCameraMake, sokExifCameraModel, sokExifDate, sokImageWidth, sokImageHeight, sokIptcCity})
                    ListedChars += size_t(File->GetData(Column).size());
            }
        const double List = double(Timer.nsecsElapsed()) / 1e9;
        if (Run == 0)
            PeakAfter = StatusKiB("VmHWM:"); // later runs reuse the memory the first one freed
        // Keeps the run whose scan plus listing is shortest, with its two parts taken from that
        // same run.
        if (Scan + List < OurSeconds) {
            OurSeconds = Scan + List;
            ScanSeconds = Scan;
            ListSeconds = List;
        }
        // Drains the actions the scan left behind, so the next booking starts from an idle
        // handler.
        while (!Idle())
            ActionHandler->TimerTick();
    }

    const double ExifToolSeconds = TimeExifTool(Root);
    // Stays 0 rather than dividing when the bare loop measured no time.
    const double Ratio = BareSeconds > 0 ? OurSeconds / BareSeconds : 0;
    // The growth from RssBefore to the peak, in KiB, times 1024 over the files; peak 60,000 KiB
    // against 50,000 before over 1,000 files gives 10,240 bytes per file.
    const double BytesPerFile = Files > 0 ? double(PeakAfter - RssBefore) * 1024.0 / Files : 0;

    std::printf("files listed:             %d (%zu characters; bare loop %zu)\n", Files, ListedChars, BareChars);
    std::printf("bare exiv2 loop:          %.3f s (%.0f us per file)\n", BareSeconds, BareSeconds * 1e6 / CFiles);
    std::printf("scan with metadata:       %.3f s (scan %.3f s, listing %.3f s; %.0f us per file)\n", OurSeconds,
                ScanSeconds, ListSeconds, OurSeconds * 1e6 / CFiles);
    std::printf("scan / bare loop:         %.2f (goal <= 1.5)\n", Ratio);
    if (ExifToolSeconds >= 0)
        std::printf("exiftool -fast:           %.3f s (scan / exiftool %.3f, goal well under 0.1)\n", ExifToolSeconds,
                    ExifToolSeconds > 0 ? OurSeconds / ExifToolSeconds : 0);
    else
        std::printf("exiftool:                 not installed (libimage-exiftool-perl), not compared\n");
    std::printf("peak memory / file:       %.0f bytes (peak %ld KiB, before scan %ld KiB)\n", BytesPerFile, PeakAfter,
                RssBefore);

    // The stack-held receiver is taken off before the global instances, the handler among them,
    // are freed.
    ActionHandler->RemoveReceiver(&Report);
    FreeGlobalInstances();
    return 0;
}
