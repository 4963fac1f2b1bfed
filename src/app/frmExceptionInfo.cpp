#include "frmExceptionInfo.h"

#include "QEM.RTL.MessageDialog.h"
#include "QEM.RTL.System.h"
#include "QEM.RTL.Translation.h"
#include "frmMain.h"
#include "uFormAccess.h"
#include "uIOInfo.h"
#include "uMessages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>

TFormExceptionInfo *FormExceptionInfo = nullptr;

namespace {

const char *const CPath = "Pfad";
const char *const CMessage = "Fehlermeldung";

QWidget *MakePanel(QWidget *AParent, const char *AName, QBoxLayout *ALayout)
{
    auto *Panel = new QWidget(AParent);
    Panel->setObjectName(QString::fromLatin1(AName));
    Panel->setLayout(ALayout);
    return Panel;
}

} // namespace

void TFormExceptionInfo::RegisterTexts()
{
    LanguageManager->Add(QString::fromUtf8(CPath));
    LanguageManager->Add(QString::fromUtf8(CMessage));
}

TFormExceptionInfo::TFormExceptionInfo(QWidget *AParent) : QDialog(AParent ? AParent : FormMain)
{
    setObjectName(QStringLiteral("FormExceptionInfo"));
    setWindowTitle(QStringLiteral("Info"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont Font = font();
    AssignSystemFont(Font);
    setFont(Font);

    auto *Root = new QVBoxLayout(this);
    QWidget *Top = MakePanel(this, "pnlDialogTop", new QHBoxLayout);
    lblDialogStatus = new QLabel(QStringLiteral("Fehler beim Einlesen "), Top);
    lblDialogStatus->setObjectName(QStringLiteral("lblDialogStatus"));
    Top->layout()->addWidget(lblDialogStatus);

    QWidget *Center = MakePanel(this, "pnlDialogCenter", new QVBoxLayout);
    ZYQLabel1 = new QLabel(QStringLiteral("Folgende Dateien bzw. Ordner konnten nicht gelesen werden."), Center);
    ZYQLabel1->setObjectName(QStringLiteral("ZYQLabel1"));
    ZYQLabel1->setWordWrap(true);
    lvInfo = new QTreeWidget(Center);
    lvInfo->setObjectName(QStringLiteral("lvInfo"));
    lvInfo->setRootIsDecorated(false);
    lvInfo->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvInfo->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvInfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvInfo->setFrameShape(QFrame::NoFrame);
    lvInfo->setStyleSheet(QStringLiteral("QTreeWidget { background: white; }"));
    lvInfo->setColumnCount(2);
    lvInfo->setColumnWidth(0, 300);
    lvInfo->setColumnWidth(1, 295);
    Center->layout()->addWidget(ZYQLabel1);
    Center->layout()->addWidget(lvInfo);

    auto *BottomLayout = new QHBoxLayout;
    QWidget *Bottom = MakePanel(this, "pnlDialogBottom", BottomLayout);
    btnOK = new QPushButton(QStringLiteral("Schließen"), Bottom);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    BottomLayout->addStretch(1);
    BottomLayout->addWidget(btnOK);
    connect(btnOK, &QPushButton::clicked, this, &TFormExceptionInfo::btnOKClick);

    Root->addWidget(Top);
    Root->addWidget(Center, 1);
    Root->addWidget(Bottom);
    resize(640, 360);

    RegisterTexts();
    RegisterForm(this);
    FormExceptionInfo = this;
    Messenger->AddReceiverForPostedMsg(this, msgAddingFinished);
}

TFormExceptionInfo::~TFormExceptionInfo()
{
    UnregisterForm(this);
    if (FormExceptionInfo == this)
        FormExceptionInfo = nullptr;
}

void TFormExceptionInfo::customEvent(QEvent *AEvent)
{
    if (AEvent->type() == TPostedMessageEvent::EventType()) {
        if (static_cast<TPostedMessageEvent *>(AEvent)->Msg == msgAddingFinished)
            OnAddingFinishedMessage();
        return;
    }
    QDialog::customEvent(AEvent);
}

void TFormExceptionInfo::OnAddingFinishedMessage()
{
    if (!IOReader || IOReader->Count() == 0 || isVisible())
        return;
    if (NoDisplayMode()) {
        // Nobody could close the dialog: the list goes to standard error and the run goes on.
        std::fprintf(stderr, "%s\n", qUtf8Printable(ZYQLabel1->text()));
        for (int I = 0; I < IOReader->Count(); ++I)
            if (const TExceptionInfo *Info = IOReader->Items(I))
                std::fprintf(stderr, "%s: %s\n", qUtf8Printable(Info->Name()), qUtf8Printable(Info->ExceptionMsg()));
        std::fflush(stderr);
        return;
    }
    exec();
}

void TFormExceptionInfo::showEvent(QShowEvent *AEvent)
{
    FillRows();
    QDialog::showEvent(AEvent);
}

void TFormExceptionInfo::FillRows()
{
    lvInfo->setHeaderLabels(
        {LanguageManager->Get(QString::fromUtf8(CPath)), LanguageManager->Get(QString::fromUtf8(CMessage))});
    lvInfo->clear();
    if (!IOReader)
        return;
    for (int I = 0; I < IOReader->Count(); ++I)
        if (const TExceptionInfo *Info = IOReader->Items(I))
            new QTreeWidgetItem(lvInfo, {Info->Name(), Info->ExceptionMsg()});
}

void TFormExceptionInfo::btnOKClick()
{
    lvInfo->clear();
    if (IOReader)
        IOReader->Clear();
    accept();
}
