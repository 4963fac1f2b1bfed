#pragma once

// The file and folder dialogs: open a file, save a file, pick one or more folders. They go through a
// replaceable service so tests can answer them; without a display (command mode) nothing can be chosen
// and every dialog answers as if cancelled.

#include <QString>
#include <QStringList>

#include <memory>

class QFileDialog;
class QWidget;

enum TFileDialogKind { fdkOpenFile, fdkSaveFile, fdkFolders };

// One dialog as it is to be shown.
struct TFileDialogRequest {
    TFileDialogKind Kind = fdkOpenFile;
    // The window the dialog belongs to (centred on it); may be null.
    QWidget *Owner = nullptr;
    QString Caption;
    // The folder the dialog opens in; empty: the dialog's own choice.
    QString Directory;
    // The entry preselected in that folder (a file name, or a folder's name for folder picking).
    QString FileName;
    // Qt's filter form, e.g. "Folder Selection List (*.fsl)"; empty: every file.
    QString Filter;
    // Appended to a typed file name without one (no dot).
    QString DefaultSuffix;
};

class IFileDialogService {
public:
    virtual ~IFileDialogService() = default;
    // Shows the dialog; the chosen full paths (several only for fdkFolders), empty when cancelled.
    virtual QStringList ShowFileDialog(const TFileDialogRequest &ARequest) = 0;
};

// Replaces the service (not owned) and returns the previous one; null restores Qt's dialogs.
IFileDialogService *SetFileDialogService(IFileDialogService *AService);

// A filter as forms write it ("Description|*.a;*.b|…") in Qt's form ("Description (*.a *.b);;…"); "*.*"
// becomes "*", which also matches names without a dot.
QString QtFileFilter(const QString &AFilter);

// Shows the dialog through the current service.
QStringList ShowFileDialog(const TFileDialogRequest &ARequest);

// Qt's dialog set up for the request, not shown yet: Qt's own dialog (never the desktop's), the mode, the
// caption, the folder, the filter, the suffix and the preselected entry; its parent is the request's owner.
// For folders, several can be chosen at once, and the dialog refuses (stays open) while what it would answer
// is not a folder.
std::unique_ptr<QFileDialog> CreateFileDialog(const TFileDialogRequest &ARequest);

// The full paths an accepted dialog of CreateFileDialog chose. A folder dialog answers what it showed when the
// user confirmed: the names typed into its name field (one, absolute or below the shown folder, or several in
// double quotes, in their order), not the names Qt wrote there for the selected rows; without typed names the
// selected rows of the shown folder; without those the shown folder.
QStringList FileDialogResult(const QFileDialog &ADialog);

// Shows Qt's dialog for the request and waits for the user: the chosen paths, empty when cancelled. The
// service does this where there is a display.
QStringList ExecFileDialog(const TFileDialogRequest &ARequest);
