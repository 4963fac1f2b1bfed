#pragma once

// The target file of the grid writers and the end of a run.

#include <QByteArray>
#include <QChar>
#include <QFile>
#include <QString>

#include <memory>

// The file a grid writer writes to, opened at Start. A file that cannot be created or written is an error the
// export run reports (thrown with a translated text), never a silent empty result.
class TfrxExportFile {
public:
    // Answers false without file name and stream (nothing to export); throws when the file cannot be created.
    bool Open(const QString &AFileName, const QString &ADefaultPath, QIODevice *AStream);
    void Write(const QByteArray &ABytes);
    // Closes the file it opened; throws when the last bytes could not be written.
    void Close();
    QString FileName() const { return FFileName; }
    bool OwnsFile() const { return FFile != nullptr; }

private:
    void WriteFailed();
    std::unique_ptr<QFile> FFile;
    QIODevice *FDevice = nullptr;
    QString FFileName;
    bool FFailed = false; // a write error was reported already
};

// Closes a writer's file and, when asked, opens a file the writer created itself (not a stream it was given) with
// its default program. AFile is empty afterwards, also when closing throws.
void FinishExportFile(std::unique_ptr<TfrxExportFile> &AFile, bool AOpenAfterExport);

// The list separator of the locale: ";" where the decimal separator is ",", else ",".
QChar frxLocaleListSeparator();

void RegisterExportFileTexts();
