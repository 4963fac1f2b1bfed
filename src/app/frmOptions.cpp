/*
 * Builds the options dialog's three tab pages in code, fills them from Options each time the
 * dialog is shown, and writes them back when "Übernehmen" or "OK" is pressed. Every check box,
 * memo and drop-down is wired to aclUpdate. While FLoading is set, aclUpdate does nothing, so
 * filling the controls in the constructor or in showEvent never enables acSave halfway.
 * acSaveExecute stores every control and saves. It then sends a unit message, then an options
 * message, then a language message, each only if that part changed. FPrevTypeUnit and
 * FPrevLanguage hold the unit and language the rest of the program currently uses, so each change
 * is announced once. Exclusion memos are stored through MemoValue, and MemoText reverses it.
 */
#include "frmOptions.h"

#include "QEM.RTL.MessageDialog.h"
#include "QEM.RTL.Strings.EncdDecd.h"
#include "ZYQCmdButton.h"
#include "ZYQDropDownButton.h"
#include "ZYQLabel.h"
#include "ZYQPanel.h"
#include "frmMain.h"
#include "private/PageWidgets.h"
#include "uActionHandler.h"
#include "uColumns.h"
#include "uDesignSize.h"
#include "uDialogFrame.h"
#include "uMessages.h"
#include "uProfile.h"
#include "uUser.h"
#include "uVclAlignLayout.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

// The dialog's global instance; the constructor passes it to Register once the controls exist.
TFormOptions *FormOptions = nullptr;

namespace {

using PageWidgets::NewCheckBox;
using PageWidgets::NewLabel;
using PageWidgets::NewTabPage;

// The German restart notice. The constructor adds it to LanguageManager, and acSaveExecute fetches
// it with Get after a language change.
const char *const CRestartNotice = "Die Änderung der Sprache erfordert einen Neustart des Programms!";

// Every page gets the same vertical layout, with its design margins and spacing passed through
// DesignMargins and DesignValue.
QVBoxLayout *NewPageLayout(QWidget *APage)
{
    auto *Layout = new QVBoxLayout(APage);
    Layout->setContentsMargins(DesignMargins(14, 14, 14, 10));
    Layout->setSpacing(DesignValue(8));
    return Layout;
}

// A 160 by 25 drop-down whose object name is the member's name.
TZYQDropDownButton *NewChoice(QWidget *AParent, const char *AName)
{
    auto *Button = new TZYQDropDownButton(AParent);
    Button->setObjectName(QString::fromLatin1(AName));
    Button->setFixedSize(DesignSize(160, 25));
    return Button;
}

// The stored multi-line text for a memo: CR LF line ends become the memo's own.
QString MemoText(const QString &AStored)
{
    // The reverse of MemoValue. For example, a stored value whose text is "a", CR LF, "b" gives
    // the memo the text "a", LF, "b".
    return DecodeBase64(AStored).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

// A null AParent falls back to FormMain.
TFormOptions::TFormOptions(QWidget *AParent) : TRegisteredForm(AParent ? AParent : FormMain)
{
    setObjectName(QStringLiteral("FormOptions"));
    setWindowTitle(QStringLiteral("Optionen"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    LanguageManager->Add(QString::fromUtf8(CRestartNotice));
    // This stays true until the end of the constructor. Toggled or changed signals fired while the
    // pages are built or finished must not reach aclUpdate before every control and acSave exist.
    FLoading = true;

    resize(DesignSize(560, 470));
    const TDialogFrame Frame =
        MakeDialogFrame(this, QStringLiteral("options"), QStringLiteral("Programmeinstellungen anpassen"));
    AssignDialogFrame(*this, Frame);
    // Right to left: "OK" at the right edge.
    btnOk = AddDialogButton(Frame, "btnOk", QStringLiteral("OK"));
    btnAbort = AddDialogButton(Frame, "btnAbort", QStringLiteral("Abbrechen"));
    btnSave = AddDialogButton(Frame, "btnSave", QStringLiteral("Übernehmen"));
    // btnSave is bound to acSave, so aclUpdate can switch the button on and off through the
    // action's enabled state.
    acSave = new QAction(QStringLiteral("Übernehmen"), this);
    acSave->setObjectName(QStringLiteral("acSave"));
    connect(acSave, &QAction::triggered, this, &TFormOptions::acSaveExecute);
    btnSave->setAction(acSave);
    // "OK" saves, then accepts. "Abbrechen" only rejects and stores nothing; the next showEvent
    // reloads the stored values anyway.
    connect(btnOk, &TZYQSingleCmdButton::clicked, this, &TFormOptions::btnOkClick);
    connect(btnAbort, &TZYQSingleCmdButton::clicked, this, &TFormOptions::btnAbortClick);

    pnlDialogCenter->SetPadding(DesignMargins(10, 10, 10, 10));
    pcOptions = new QTabWidget(pnlDialogCenter);
    pcOptions->setObjectName(QStringLiteral("pcOptions"));
    SetAlign(pcOptions, alClient);

    tbsProgram = NewTabPage(pcOptions, "tbsProgram", "Programm");
    auto *Program = NewPageLayout(tbsProgram);
    auto *LanguageRow = new QHBoxLayout;
    lblLanguage = NewLabel(tbsProgram, "lblLanguage", "Sprache:");
    dbtnLanguages = NewChoice(tbsProgram, "dbtnLanguages");
    LanguageRow->addWidget(lblLanguage);
    LanguageRow->addWidget(dbtnLanguages);
    LanguageRow->addStretch(1);
    chkCheckForUpdates =
        NewCheckBox(tbsProgram, "chkCheckForUpdates", "Beim Programmstart nach Aktualisierungen suchen");
    Program->addLayout(LanguageRow);
    Program->addWidget(chkCheckForUpdates);
    Program->addStretch(1);

    tbsGeneral = NewTabPage(pcOptions, "tbsGeneral", "Allgemein");
    auto *General = NewPageLayout(tbsGeneral);
    auto *UnitRow = new QHBoxLayout;
    lblTypeUnit = NewLabel(tbsGeneral, "lblTypeUnit", "Spaltenbreite in folgender Einheit anzeigen:");
    dbtnTypeUnits = NewChoice(tbsGeneral, "dbtnTypeUnits");
    UnitRow->addWidget(lblTypeUnit);
    UnitRow->addWidget(dbtnTypeUnits);
    UnitRow->addStretch(1);
    chkOpenAfterExport =
        NewCheckBox(tbsGeneral, "chkOpenAfterExport", "Erzeugte Listen nach dem Speichern automatisch öffnen");
    chkReadMetadata = NewCheckBox(tbsGeneral, "chkReadMetadata", "Zusätzliche Dateiinformationen (Metadaten) einlesen");
    chkReadOwnerFiles = NewCheckBox(tbsGeneral, "chkReadOwnerFiles", "Office-Benutzerdateien (~$-Dateien) einlesen");
    General->addLayout(UnitRow);
    General->addWidget(chkOpenAfterExport);
    General->addWidget(chkReadMetadata);
    General->addWidget(chkReadOwnerFiles);
    General->addStretch(1);

    tbsExclusion = NewTabPage(pcOptions, "tbsExclusion", "Ausschluss-Filter");
    auto *Exclusion = NewPageLayout(tbsExclusion);
    lblExclusionHint = NewLabel(tbsExclusion, "lblExclusionHint", "Hinweis: Werte bitte zeilenweise eingeben");
    Exclusion->addWidget(lblExclusionHint);
    auto *Lists = new QHBoxLayout;
    Lists->setSpacing(DesignValue(10));
    // Builds one exclusion column: a check box above an unwrapped memo that takes the column's
    // spare height. Each column gets an equal share of the row. Both controls refresh acSave. The
    // pair is returned so std::tie can fill the two members.
    auto AddList = [&](const char *ABoxName, const char *ACaption, const char *AMemoName) {
        auto *Column = new QVBoxLayout;
        Column->setSpacing(DesignValue(4));
        QCheckBox *Box = NewCheckBox(tbsExclusion, ABoxName, ACaption);
        auto *Memo = new QPlainTextEdit(tbsExclusion);
        Memo->setObjectName(QString::fromLatin1(AMemoName));
        Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        Column->addWidget(Box);
        Column->addWidget(Memo, 1);
        Lists->addLayout(Column, 1);
        connect(Box, &QCheckBox::toggled, this, &TFormOptions::aclUpdate);
        connect(Memo, &QPlainTextEdit::textChanged, this, &TFormOptions::aclUpdate);
        return std::pair{Box, Memo};
    };
    std::tie(chkExclPaths, memoPaths) = AddList("chkExclPaths", "Pfade", "memoPaths");
    std::tie(chkExclNames, memoNames) = AddList("chkExclNames", "Dateinamen", "memoNames");
    std::tie(chkExclExts, memoExts) = AddList("chkExclExts", "Dateiendungen", "memoExts");
    Exclusion->addLayout(Lists, 1);
    // The "Programm" page is the one selected when the dialog is first built.
    pcOptions->setCurrentIndex(0);

    for (QCheckBox *Box : {chkCheckForUpdates, chkOpenAfterExport, chkReadMetadata, chkReadOwnerFiles})
        connect(Box, &QCheckBox::toggled, this, &TFormOptions::aclUpdate);
    // itemClicked carries the item's id, which aclUpdate does not take, hence the lambda.
    for (TZYQDropDownButton *Button : {dbtnLanguages, dbtnTypeUnits})
        connect(Button, &TZYQDropDownButton::itemClicked, this, [this](int) { aclUpdate(); });
    finishLoading(this);
    // The pages' captions in the dialog's font (the pager keeps it from now on).
    pcOptions->setFont(font());

    // The menus are filled here once; showEvent refills them on every show, so unit names follow
    // the current language.
    Register(FormOptions);
    BuildMenus();
    FLoading = false;
}

// Item ids are the enum values themselves, so TextId and SetTextId map straight to TTypeUnit and
// TLanguageType. Both lists are cleared first because this runs on every show and would otherwise
// add the items again.
void TFormOptions::BuildMenus()
{
    // The unit names in the current language, first letter upper-cased; the language names as they are.
    dbtnTypeUnits->Items().Clear();
    for (TTypeUnit Unit : {typMillimeter, typPoint})
        dbtnTypeUnits->Items().Add(int(Unit), LanguageManager->GetAsUpCase(GetTypeUnitName(Unit, false)));
    dbtnLanguages->Items().Clear();
    dbtnLanguages->Items().Add(int(lngDe), QStringLiteral("Deutsch"));
    dbtnLanguages->Items().Add(int(lngEn), QStringLiteral("English"));
}

void TFormOptions::showEvent(QShowEvent *AEvent)
{
    // FLoading is set while the controls are filled, so their signals don't call aclUpdate
    // halfway. The single aclUpdate below then judges all controls together.
    FLoading = true;
    BuildMenus();
    // Values changed elsewhere without being saved give way to the stored ones.
    Options->Load();
    // A user who never chose a language sees the system language. If that differs from the stored
    // type, aclUpdate enables acSave at once. For example, with a system language of lngEn and a
    // stored lngDe, saving stores lngEn and marks it chosen. No msgLanguageChanged is sent then,
    // since FPrevLanguage is already lngEn.
    FPrevLanguage = Options->LanguageChosen() ? Options->LanguageType() : TLanguageManager::GetSystemLanguageType();
    dbtnLanguages->SetTextId(int(FPrevLanguage));
    chkCheckForUpdates->setChecked(Options->CheckForUpdates());
    const TActiveExcls Excls = Options->ActiveExcls();
    chkExclPaths->setChecked(Excls.Contains(aexPaths));
    chkExclNames->setChecked(Excls.Contains(aexNames));
    chkExclExts->setChecked(Excls.Contains(aexExts));
    memoPaths->setPlainText(MemoText(Options->ExclPaths()));
    memoNames->setPlainText(MemoText(Options->ExclNames()));
    memoExts->setPlainText(MemoText(Options->ExclExts()));
    // The unit the profile's lengths are in when the dialog opens; acSaveExecute converts from it
    // if a different unit is saved.
    FPrevTypeUnit = Options->TypeUnit();
    dbtnTypeUnits->SetTextId(int(FPrevTypeUnit));
    chkOpenAfterExport->setChecked(Options->OpenAfterExport());
    chkReadMetadata->setChecked(Options->ReadMetadata());
    chkReadOwnerFiles->setChecked(Options->ReadOwnerFiles());
    FLoading = false;
    aclUpdate();
    QDialog::showEvent(AEvent);
}

// Every id other than lngEn, including no selection, counts as lngDe.
TLanguageType TFormOptions::ChosenLanguage() const { return dbtnLanguages->TextId() == int(lngEn) ? lngEn : lngDe; }

TTypeUnit TFormOptions::ChosenTypeUnit() const
{
    const int Id = dbtnTypeUnits->TextId();
    // An id that is neither unit keeps FPrevTypeUnit, so an empty selection never starts a unit
    // conversion.
    return Id == int(typPoint) ? typPoint : Id == int(typMillimeter) ? typMillimeter : FPrevTypeUnit;
}

QString TFormOptions::MemoValue(const QPlainTextEdit *AMemo)
{
    // LF becomes CR LF before encoding, the reverse of MemoText. A memo loaded from a stored value
    // with CR LF line ends and left unedited encodes back to that same value, so it counts as
    // unchanged.
    return EncodeBase64(AMemo->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
}

bool TFormOptions::OptionsChanged() const
{
    // Compares with the options as they stand, not as they were at show time. Right after
    // acSaveExecute has stored the controls, this is false until something is edited again.
    const TActiveExcls Excls = Options->ActiveExcls();
    return chkExclPaths->isChecked() != Excls.Contains(aexPaths) ||
           chkExclNames->isChecked() != Excls.Contains(aexNames) ||
           chkExclExts->isChecked() != Excls.Contains(aexExts) || MemoValue(memoPaths) != Options->ExclPaths() ||
           MemoValue(memoNames) != Options->ExclNames() || MemoValue(memoExts) != Options->ExclExts() ||
           chkReadMetadata->isChecked() != Options->ReadMetadata() ||
           chkOpenAfterExport->isChecked() != Options->OpenAfterExport();
}

void TFormOptions::aclUpdate()
{
    if (FLoading)
        return;
    // A change of only the unit or the owner-file switch leaves "Übernehmen" off; "OK" stores them all the same.
    acSave->setEnabled(ChosenLanguage() != Options->LanguageType() ||
                       chkCheckForUpdates->isChecked() != Options->CheckForUpdates() || OptionsChanged());
}

void TFormOptions::acSaveExecute()
{
    const TLanguageType Language = ChosenLanguage();
    const TTypeUnit Unit = ChosenTypeUnit();
    Options->SetLanguageType(Language);
    Options->SetLanguageChosen(true);
    Options->SetCheckForUpdates(chkCheckForUpdates->isChecked());
    // This must be taken before the setters below. Afterwards the controls would be compared with
    // their own stored values and the result would always be false.
    const bool Changed = OptionsChanged();
    TActiveExcls Excls;
    if (chkExclPaths->isChecked())
        Excls.Include(aexPaths);
    if (chkExclNames->isChecked())
        Excls.Include(aexNames);
    if (chkExclExts->isChecked())
        Excls.Include(aexExts);
    Options->SetActiveExcls(Excls);
    Options->SetExclPaths(MemoValue(memoPaths));
    Options->SetExclNames(MemoValue(memoNames));
    Options->SetExclExts(MemoValue(memoExts));
    Options->SetTypeUnit(Unit);
    Options->SetOpenAfterExport(chkOpenAfterExport->isChecked());
    Options->SetReadMetadata(chkReadMetadata->isChecked());
    Options->SetReadOwnerFiles(chkReadOwnerFiles->isChecked());
    // Options are written before any message goes out, so receivers already read the new values.
    Options->Save();

    // On a unit change, the profile's column and page lengths are converted from the old unit to
    // the new one before msgTypeUnitChanged. Receivers such as the output type page's ShowLengths
    // therefore show converted numbers. With no profile, only the message and FPrevTypeUnit
    // change.
    if (Unit != FPrevTypeUnit) {
        if (Profile) {
            Profile->Columns().UpdateMetricValues(FPrevTypeUnit, Unit);
            Profile->Page().UpdateValues(FPrevTypeUnit, Unit);
        }
        FPrevTypeUnit = Unit;
        Messenger->InformReceivers(msgTypeUnitChanged);
    }
    // Exclusion lists and the metadata and export switches affect the scan, so the filter update
    // is planned as well as the message sent.
    if (Changed) {
        Messenger->InformReceivers(msgOptionsChanged);
        ActionStates->UpdateFilter.MarkAsPlanned();
    }
    // The language switches first, so the restart notice comes from Get in the new language.
    if (Language != FPrevLanguage) {
        LanguageManager->SetLanguage(Language);
        FPrevLanguage = Language;
        Messenger->InformReceivers(msgLanguageChanged);
        TMessageHelper().GetMessageBoxResult(LanguageManager->Get(QString::fromUtf8(CRestartNotice)), mtInformation,
                                             mbkOk);
    }
    // With everything just stored, the comparisons in aclUpdate match again, so acSave is normally
    // disabled here.
    aclUpdate();
}

void TFormOptions::btnOkClick()
{
    // This runs whether or not acSave is enabled.
    acSaveExecute();
    accept();
}

void TFormOptions::btnAbortClick() { reject(); }
