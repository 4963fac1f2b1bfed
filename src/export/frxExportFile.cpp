#include "frxExportFile.h"

#include "QEM.RTL.FormatSettings.h"
#include "QEM.RTL.System.h"
#include "QEM.RTL.Translation.h"

#include <QDir>

#include <stdexcept>

namespace {

const char *const CCannotCreate = "Die Datei %s1 konnte nicht erstellt werden: %s2";
const char *const CCannotWrite = "Die Datei %s1 konnte nicht geschrieben werden: %s2";

QString Translated(const char *AText, const QString &AParam1, const QString &AParam2)
{
    const QString Text = QString::fromUtf8(AText);
    if (LanguageManager)
        return LanguageManager->GetWithParam(Text, AParam1, AParam2);
    return QString(Text).replace(QLatin1String("%s1"), AParam1).replace(QLatin1String("%s2"), AParam2);
}

} // namespace

// ---- the export file -----------------------------------------------------------------------------------------

bool TfrxExportFile::Open(const QString &AFileName, const QString &ADefaultPath, QIODevice *AStream)
{
    FFile.reset();
    FDevice = nullptr;
    FFailed = false;
    if (AStream) {
        FDevice = AStream;
        FFileName = AFileName;
        return true;
    }
    if (AFileName.isEmpty())
        return false;
    FFileName = AFileName;
    if (!ADefaultPath.isEmpty() && !AFileName.contains(QLatin1Char('/')))
        FFileName = QDir(ADefaultPath).filePath(AFileName);
    auto File = std::make_unique<QFile>(FFileName);
    if (!File->open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(
            Translated(CCannotCreate, QDir::toNativeSeparators(FFileName), File->errorString()).toStdString());
    FDevice = File.get();
    FFile = std::move(File);
    return true;
}

void TfrxExportFile::WriteFailed()
{
    const QString Reason = FDevice ? FDevice->errorString() : QString();
    FFailed = true;
    throw std::runtime_error(Translated(CCannotWrite, QDir::toNativeSeparators(FFileName), Reason).toStdString());
}

void TfrxExportFile::Write(const QByteArray &ABytes)
{
    if (!FDevice || FDevice->write(ABytes) != ABytes.size())
        WriteFailed();
}

void TfrxExportFile::Close()
{
    if (!FFile) {
        FDevice = nullptr;
        return;
    }
    QFile *File = FFile.get();
    const bool Flushed = File->flush();
    const bool Ok = Flushed && File->error() == QFileDevice::NoError;
    if (!Ok && !FFailed) {
        const QString Reason = File->errorString();
        File->close();
        FFile.reset();
        FDevice = nullptr;
        throw std::runtime_error(Translated(CCannotWrite, QDir::toNativeSeparators(FFileName), Reason).toStdString());
    }
    File->close();
    FFile.reset();
    FDevice = nullptr;
}

void FinishExportFile(std::unique_ptr<TfrxExportFile> &AFile, bool AOpenAfterExport)
{
    if (!AFile)
        return;
    const bool Opened = AFile->OwnsFile();
    const QString Name = AFile->FileName();
    std::unique_ptr<TfrxExportFile> File = std::move(AFile);
    File->Close();
    if (AOpenAfterExport && Opened)
        ExecuteFile(Name);
}

QChar frxLocaleListSeparator() { return FormatSettings().ListSeparator; }

void RegisterExportFileTexts()
{
    if (!LanguageManager)
        return;
    for (const char *Text : {CCannotCreate, CCannotWrite})
        LanguageManager->Add(QString::fromUtf8(Text));
}
