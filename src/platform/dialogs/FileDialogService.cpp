#include "FileDialogService.h"

#include <QAbstractFileIconProvider>
#include <QAbstractItemView>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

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
        return ExecFileDialog(ARequest);
    }
};

TQtFileDialogs GQtDialogs;
IFileDialogService *GService = &GQtDialogs;

// Parts of Qt's own dialog, by the names Qt gives them.
template <typename T> T *DialogPart(const QFileDialog &ADialog, QLatin1String AName)
{
    for (T *Part : ADialog.findChildren<T *>())
        if (Part->objectName() == AName)
            return Part;
    return nullptr;
}

QAbstractItemView *FolderList(const QFileDialog &ADialog)
{
    return DialogPart<QAbstractItemView>(ADialog, QLatin1String("listView"));
}

QLineEdit *NameField(const QFileDialog &ADialog)
{
    return DialogPart<QLineEdit>(ADialog, QLatin1String("fileNameEdit"));
}

// The names in the name field: the whole text, or each name between double quotes.
QStringList TypedNames(const QString &AText)
{
    if (AText.trimmed().isEmpty())
        return {};
    if (!AText.contains(QLatin1Char('"')))
        return {AText};
    QStringList Names;
    const QStringList Parts = AText.split(QLatin1Char('"'));
    for (qsizetype I = 1; I < Parts.size(); I += 2)
        if (!Parts.at(I).isEmpty())
            Names << Parts.at(I);
    return Names;
}

// A typed name as a full path: absolute as it stands, else below the shown folder; "~" is the home folder,
// as in Qt's own dialog, unless the shown folder holds an entry of that name.
QString TypedPath(const QString &AName, const QString &AShown)
{
    if (QDir::isAbsolutePath(AName))
        return QDir::cleanPath(AName);
    const QString InShown = QDir::cleanPath(AShown + QLatin1Char('/') + AName);
    const bool Home = AName == QLatin1String("~") || AName.startsWith(QLatin1String("~/"));
    if (Home && !QFileInfo::exists(InShown))
        return QDir::cleanPath(QDir::homePath() + AName.mid(1));
    return InShown;
}

// Qt's own answer (selectedFiles) puts any selected row before typed names, and its name completion selects
// rows outside the shown folder as a path is typed ("/usr" selects "/" and "/usr"): a typed folder would lose
// to rows nobody chose. So typed names come first; the rows count only when the name field is empty or shows
// just what Qt wrote there for them (their names, quoted when there are several), and only rows of the shown
// folder count. Qt also selects the rows of names as they are typed, in the typed order, so typed names look
// like Qt's text for their rows: the field's modified flag tells them apart (the user's keys set it, Qt's
// setText clears it).
QStringList ChosenFolders(const QFileDialog &ADialog)
{
    const QString Shown = ADialog.directory().absolutePath();
    QModelIndexList Rows;
    QStringList RowNames;
    if (const QAbstractItemView *List = FolderList(ADialog); List && List->selectionModel())
        for (const QModelIndex &Row : List->selectionModel()->selectedRows())
            if (Row.parent() == List->rootIndex()) {
                Rows << Row;
                RowNames << Row.data().toString();
            }
    if (RowNames.size() > 1)
        for (QString &Name : RowNames)
            Name = QLatin1Char('"') + Name + QLatin1Char('"');

    const QLineEdit *Field = NameField(ADialog);
    const QString Text = Field ? Field->text() : QString();
    const QStringList Typed = TypedNames(Text);
    QStringList Folders;
    if (!Typed.isEmpty() && (Field->isModified() || Text != RowNames.join(QLatin1Char(' ')))) {
        for (const QString &Name : Typed)
            Folders << TypedPath(Name, Shown);
    } else if (!Rows.isEmpty()) {
        std::sort(Rows.begin(), Rows.end(),
                  [](const QModelIndex &A, const QModelIndex &B) { return A.row() < B.row(); });
        for (const QModelIndex &Row : Rows)
            Folders << QDir::cleanPath(Row.data(QFileSystemModel::FilePathRole).toString());
    } else {
        Folders << Shown;
    }
    return Folders;
}

// Qt gives the type and date columns fixed widths that cut their texts: the folders' type in German
// ("Ver…nis"), the dates in English ("12/15/…:36 PM"). A folder dialog lists folders only, so the type column
// gets the room for that one text, and the date column the room for a long date in the locale's short form
// (the form the model writes).
void FitFolderColumns(QFileDialog &ADialog)
{
    auto *Details = DialogPart<QTreeView>(ADialog, QLatin1String("treeView"));
    const auto *Model = Details ? qobject_cast<const QFileSystemModel *>(Details->model()) : nullptr;
    if (!Model || !Model->iconProvider())
        return;
    const QFontMetrics Metrics = Details->fontMetrics();
    // The cell's own margins and a blank on either side, so the text does not touch the next column.
    const int Margins = 2 * (Details->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Details) + 1 +
                             Metrics.horizontalAdvance(QLatin1Char(' ')));
    const auto Fit = [Details, &Metrics, Margins](int AColumn, const QString &AText) {
        const int Wanted = Metrics.horizontalAdvance(AText) + Margins;
        if (Details->header()->sectionSize(AColumn) < Wanted)
            Details->header()->resizeSection(AColumn, Wanted);
    };
    Fit(2, Model->iconProvider()->type(QFileInfo(ADialog.directory().absolutePath())));
    Fit(3, QLocale::system().toString(QDateTime(QDate(2000, 12, 28), QTime(22, 58)), QLocale::ShortFormat));
}

class TFolderDialog final : public QFileDialog {
public:
    explicit TFolderDialog(QWidget *AParent) : QFileDialog(AParent) {}

    // The folders as they were when the user confirmed them. Qt's list keeps changing after the dialog has closed:
    // its file system model re-sorts once the listing in its own thread catches up, and rebuilds (and may lose)
    // the selected rows.
    const QStringList &Accepted() const { return FAccepted; }

    void accept() override
    {
        // ".." goes up one folder, as Qt's own dialog does it.
        if (const QLineEdit *Field = NameField(*this); Field && Field->text() == QLatin1String("..")) {
            QFileDialog::accept();
            return;
        }
        const QStringList Chosen = ChosenFolders(*this);
        for (const QString &Folder : Chosen)
            if (!QFileInfo(Folder).isDir()) {
                // Qt's own words for a folder it cannot find, in the language of its translation.
                QMessageBox::warning(this, windowTitle(),
                                     QFileDialog::tr("%1\nDirectory not found.\nPlease verify the "
                                                     "correct directory name was given.")
                                         .arg(Folder));
                return;
            }
        FAccepted = Chosen;
        QDialog::accept();
    }

private:
    QStringList FAccepted;
};

} // namespace

std::unique_ptr<QFileDialog> CreateFileDialog(const TFileDialogRequest &ARequest)
{
    std::unique_ptr<QFileDialog> Dialog = ARequest.Kind == fdkFolders ? std::make_unique<TFolderDialog>(ARequest.Owner)
                                                                      : std::make_unique<QFileDialog>(ARequest.Owner);
    // Qt's own dialog: it takes several folders at once, which the desktop's portal dialogs do not.
    Dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    Dialog->setWindowTitle(ARequest.Caption);
    if (!ARequest.Directory.isEmpty())
        Dialog->setDirectory(ARequest.Directory);
    switch (ARequest.Kind) {
    case fdkOpenFile:
        Dialog->setAcceptMode(QFileDialog::AcceptOpen);
        Dialog->setFileMode(QFileDialog::ExistingFile);
        break;
    case fdkSaveFile:
        Dialog->setAcceptMode(QFileDialog::AcceptSave);
        Dialog->setFileMode(QFileDialog::AnyFile);
        break;
    case fdkFolders:
        Dialog->setAcceptMode(QFileDialog::AcceptOpen);
        Dialog->setFileMode(QFileDialog::Directory);
        Dialog->setOption(QFileDialog::ShowDirsOnly, true);
        // Directory mode selects one folder; its list and detail views take several.
        for (auto *View : Dialog->findChildren<QAbstractItemView *>())
            if (View->objectName() == QLatin1String("listView") || View->objectName() == QLatin1String("treeView"))
                View->setSelectionMode(QAbstractItemView::ExtendedSelection);
        FitFolderColumns(*Dialog);
        break;
    }
    if (!ARequest.Filter.isEmpty())
        Dialog->setNameFilter(ARequest.Filter);
    if (!ARequest.DefaultSuffix.isEmpty())
        Dialog->setDefaultSuffix(ARequest.DefaultSuffix);
    if (!ARequest.FileName.isEmpty())
        Dialog->selectFile(ARequest.FileName);
    return Dialog;
}

QStringList FileDialogResult(const QFileDialog &ADialog)
{
    if (ADialog.fileMode() != QFileDialog::Directory)
        return ADialog.selectedFiles();
    if (const auto *Folders = dynamic_cast<const TFolderDialog *>(&ADialog); Folders && !Folders->Accepted().isEmpty())
        return Folders->Accepted();
    return ChosenFolders(ADialog);
}

QStringList ExecFileDialog(const TFileDialogRequest &ARequest)
{
    const std::unique_ptr<QFileDialog> Dialog = CreateFileDialog(ARequest);
    if (Dialog->exec() != QDialog::Accepted)
        return {};
    return FileDialogResult(*Dialog);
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
