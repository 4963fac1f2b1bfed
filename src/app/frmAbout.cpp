#include "frmAbout.h"

#include "QEM.RTL.System.Version.h"
#include "QEM.RTL.System.h"
#include "QEM.RTL.Translation.h"
#include "ZYQCmdButton.h"
#include "ZYQLabel.h"
#include "ZYQPanel.h"
#include "frmMain.h"
#include "uDesignSize.h"
#include "uDialogFrame.h"
#include "uUser.h"
#include "uVclAlignLayout.h"

#include <QDate>
#include <QShowEvent>

TFormAbout *FormAbout = nullptr;

namespace {

// Used both as the translation key and as the caption prefix before ": " and the version text.
const char *const CProgramVersion = "Programmversion";
// The copyright line; %s1 is the current year.
const char *const CCopyRight = "Copyright © %s1 Quillon. Alle Rechte vorbehalten.";

// The maker's pages per language: the site's root, its support page, the product overview.
const char *const CSupportPath = "/support.aspx";
const char *const CProductsPathEn = "/products/overview.aspx";
const char *const CProductsPathDe = "/produkte/uebersicht.aspx";

// Until the options exist, the German pages are used.
TLanguageType PageLanguage() { return Options ? Options->LanguageType() : lngDe; }

void OpenMakerPage(const QString &APath)
{
    const QString Page = GetMakerPage(PageLanguage(), APath);
    // Without a site for the language there is nothing to open.
    if (!Page.isEmpty())
        ExecuteFile(Page);
}

// Each label is 22 design units high, spans its parent's current width and is aligned to the top.
// Link labels get the link look and emit clicked.
TZYQLabel *NewLabel(QWidget *AParent, const char *AName, const QString &ACaption, bool ALink)
{
    auto *Label = new TZYQLabel(AParent);
    Label->setObjectName(QString::fromLatin1(AName));
    Label->SetAutoSize(false);
    Label->SetHorzTextPadding(0);
    Label->SetCaption(ACaption);
    if (ALink)
        Label->SetKind(TCustomZYQLabel::lkLink);
    Label->resize(AParent->width(), DesignValue(22));
    SetAlign(Label, alTop);
    return Label;
}

} // namespace

// Without a parent, the main form owns the dialog.
TFormAbout::TFormAbout(QWidget *AParent) : TRegisteredForm(AParent ? AParent : FormMain)
{
    setObjectName(QStringLiteral("FormAbout"));
    setWindowTitle(QStringLiteral("Über"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    LanguageManager->Add(QString::fromUtf8(CProgramVersion));
    LanguageManager->Add(QString::fromUtf8(CCopyRight));

    resize(DesignSize(460, 330));
    const TDialogFrame Frame = MakeDialogFrame(this, QStringLiteral("about"), QStringLiteral("Über Quillon"));
    // pnlDialogCenter is used right after this, so the frame has to be assigned first.
    AssignDialogFrame(*this, Frame);
    btnOk = AddDialogButton(Frame, "btnOk", QStringLiteral("OK"));
    connect(btnOk, &TZYQSingleCmdButton::clicked, this, &QDialog::accept);

    pnlDialogCenter->SetPadding(DesignMargins(24, 16, 24, 8));
    lblVersion = NewLabel(pnlDialogCenter, "lblVersion", QString(), false);
    lblCopyRight = NewLabel(pnlDialogCenter, "lblCopyRight", QString(), false);
    lblLinks = NewLabel(pnlDialogCenter, "lblLinks", QStringLiteral("Links:"), false);
    SetAlignWithMargins(lblLinks, true);
    SetMargins(lblLinks, DesignMargins(0, 16, 0, 2));
    lblHomepage = NewLabel(pnlDialogCenter, "lblHomepage", QStringLiteral("Quillon Webseite besuchen"), true);
    lblSupportPage = NewLabel(pnlDialogCenter, "lblSupportPage", QStringLiteral("Technischer Support"), true);
    lblProducts = NewLabel(pnlDialogCenter, "lblProducts", QStringLiteral("Weitere Produkte"), true);
    // The version line is the only bold one.
    QFont Bold = lblVersion->font();
    Bold.setBold(true);
    lblVersion->setFont(Bold);
    connect(lblHomepage, &TZYQLabel::clicked, this, &TFormAbout::lblHomepageClick);
    connect(lblSupportPage, &TZYQLabel::clicked, this, &TFormAbout::lblSupportPageClick);
    connect(lblProducts, &TZYQLabel::clicked, this, &TFormAbout::lblProductsClick);
    finishLoading(this);

    Register(FormAbout);
}

void TFormAbout::showEvent(QShowEvent *AEvent)
{
    // The caption is rebuilt on each show, so a language change between shows is picked up.
    lblVersion->SetCaption(LanguageManager->Get(QString::fromUtf8(CProgramVersion)) + QStringLiteral(": ") +
                           GetProgramVersionText());
    // Formatted when shown, so the year is the current one however long the program runs.
    lblCopyRight->SetCaption(
        LanguageManager->GetWithParam(QString::fromUtf8(CCopyRight), QString::number(QDate::currentDate().year())));
    lblLinks->SetCaption(QStringLiteral("Links:"));
    QDialog::showEvent(AEvent);
}

void TFormAbout::lblHomepageClick() { OpenMakerPage(QStringLiteral("/")); }

void TFormAbout::lblSupportPageClick() { OpenMakerPage(QString::fromLatin1(CSupportPath)); }

void TFormAbout::lblProductsClick()
{
    // Only the product overview has a path per language. English gets its own path, and every
    // other language gets the German one.
    OpenMakerPage(QString::fromLatin1(PageLanguage() == lngEn ? CProductsPathEn : CProductsPathDe));
}
