#include "FileDialogService.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QGuiApplication>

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
        QFileDialog Dialog(ARequest.Owner);
        PrepareFileDialog(Dialog, ARequest);
        if (Dialog.exec() != QDialog::Accepted)
            return {};
        return Dialog.selectedFiles();
    }
};

TQtFileDialogs GQtDialogs;
IFileDialogService *GService = &GQtDialogs;

} // namespace

void PrepareFileDialog(QFileDialog &ADialog, const TFileDialogRequest &ARequest)
{
    // Qt's own dialog: it takes several folders at once, which the desktop's portal dialogs do not.
    ADialog.setOption(QFileDialog::DontUseNativeDialog, true);
    ADialog.setWindowTitle(ARequest.Caption);
    if (!ARequest.Directory.isEmpty())
        ADialog.setDirectory(ARequest.Directory);
    switch (ARequest.Kind) {
    case fdkOpenFile:
        ADialog.setAcceptMode(QFileDialog::AcceptOpen);
        ADialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case fdkSaveFile:
        ADialog.setAcceptMode(QFileDialog::AcceptSave);
        ADialog.setFileMode(QFileDialog::AnyFile);
        break;
    case fdkFolders:
        ADialog.setAcceptMode(QFileDialog::AcceptOpen);
        ADialog.setFileMode(QFileDialog::Directory);
        ADialog.setOption(QFileDialog::ShowDirsOnly, true);
        // Directory mode selects one folder; its list and detail views take several.
        for (auto *View : ADialog.findChildren<QAbstractItemView *>())
            if (View->objectName() == QLatin1String("listView") || View->objectName() == QLatin1String("treeView"))
                View->setSelectionMode(QAbstractItemView::ExtendedSelection);
        break;
    }
    if (!ARequest.Filter.isEmpty())
        ADialog.setNameFilter(ARequest.Filter);
    if (!ARequest.DefaultSuffix.isEmpty())
        ADialog.setDefaultSuffix(ARequest.DefaultSuffix);
    if (!ARequest.FileName.isEmpty())
        ADialog.selectFile(ARequest.FileName);
}

IFileDialogService *SetFileDialogService(IFileDialogService *AService)
{
    IFileDialogService *Previous = GService;
    GService = AService ? AService : &GQtDialogs;
    return Previous == &GQtDialogs ? nullptr : Previous;
}

QStringList ShowFileDialog(const TFileDialogRequest &ARequest) { return GService->ShowFileDialog(ARequest); }

QString QtFileFilter(const QString &AFilter)
{
    const QStringList Parts = AFilter.split(QLatin1Char('|'));
    QStringList Filters;
    for (qsizetype I = 0; I + 1 < Parts.size(); I += 2) {
        QStringList Patterns = Parts.at(I + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &Pattern : Patterns) {
            Pattern = Pattern.trimmed();
            if (Pattern == QLatin1String("*.*"))
                Pattern = QStringLiteral("*");
        }
        Filters << Parts.at(I).trimmed() + QStringLiteral(" (") + Patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return Filters.join(QStringLiteral(";;"));
}
