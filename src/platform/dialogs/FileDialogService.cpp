#include "FileDialogService.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListView>
#include <QTreeView>

namespace {

bool HasDisplay()
{
    const QString Platform = QGuiApplication::platformName();
    return Platform != QLatin1String("offscreen") && Platform != QLatin1String("minimal");
}

class TQtFileDialogs final : public IFileDialogService {
public:
    QStringList ShowFileDialog(const TFileDialogRequest &ARequest) override
    {
        if (!HasDisplay())
            return {};
        QFileDialog Dialog(ARequest.Owner, ARequest.Caption, ARequest.Directory);
        // Qt's own dialog: it offers several folders at once, which the desktop's portal dialogs do not.
        Dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        switch (ARequest.Kind) {
        case fdkOpenFile:
            Dialog.setAcceptMode(QFileDialog::AcceptOpen);
            Dialog.setFileMode(QFileDialog::ExistingFile);
            break;
        case fdkSaveFile:
            Dialog.setAcceptMode(QFileDialog::AcceptSave);
            Dialog.setFileMode(QFileDialog::AnyFile);
            break;
        case fdkFolders:
            Dialog.setAcceptMode(QFileDialog::AcceptOpen);
            Dialog.setFileMode(QFileDialog::Directory);
            Dialog.setOption(QFileDialog::ShowDirsOnly, true);
            for (auto *View : Dialog.findChildren<QListView *>(QStringLiteral("listView")))
                View->setSelectionMode(QAbstractItemView::ExtendedSelection);
            for (auto *View : Dialog.findChildren<QTreeView *>())
                View->setSelectionMode(QAbstractItemView::ExtendedSelection);
            break;
        }
        if (!ARequest.Filter.isEmpty())
            Dialog.setNameFilter(ARequest.Filter);
        if (!ARequest.DefaultSuffix.isEmpty())
            Dialog.setDefaultSuffix(ARequest.DefaultSuffix);
        if (!ARequest.FileName.isEmpty())
            Dialog.selectFile(ARequest.FileName);
        if (Dialog.exec() != QDialog::Accepted)
            return {};
        return Dialog.selectedFiles();
    }
};

TQtFileDialogs GQtDialogs;
IFileDialogService *GService = &GQtDialogs;

} // namespace

IFileDialogService *SetFileDialogService(IFileDialogService *AService)
{
    IFileDialogService *Previous = GService;
    GService = AService ? AService : &GQtDialogs;
    return Previous == &GQtDialogs ? nullptr : Previous;
}

QStringList ShowFileDialog(const TFileDialogRequest &ARequest) { return GService->ShowFileDialog(ARequest); }
