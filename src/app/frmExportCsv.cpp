/*
 * Binds the CSV part of the export settings to a delimiter menu, an edit for a custom delimiter
 * and a quoting check box. ReadValues copies the settings into the controls while FLoading is set,
 * and every control signal calls WriteValues unless loading. The custom edit is visible only for
 * cdtOther. The menu is built from the delimiter kinds and rebuilt on a language change.
 */
#include "frmExportCsv.h"

#include "QEM.RTL.CSV.h"
#include "QEM.RTL.FastReport.Export.h"
#include "QEM.RTL.Translation.h"
#include "ZYQDropDownButton.h"
#include "ZyqEdit.h"
#include "private/ExportPageKit.h"
#include "uDesignSize.h"
#include "uFormDocking.h"
#include "uUser.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace ExportPageKit;

TFormExportCsv *FormExportCsv = nullptr;

TFormExportCsv::TFormExportCsv(QWidget *AParent) : TRegisteredForm(AParent)
{
    setObjectName(QStringLiteral("FormExportCsv"));
    lblDelim = NewLabel(this, "lblDelim", "CSV-Trennzeichen:");
    dbtnDelim = new TZYQDropDownButton(this);
    dbtnDelim->setObjectName(QStringLiteral("dbtnDelim"));
    dbtnDelim->setFixedSize(DesignSize(150, 25));
    dbtnDelim->SetTabStop(true);
    edtDelim = NewEdit(this, "edtDelim", 50);
    chkForcedQuotes = NewCheckBox(this, "chkForcedQuotes", "Verwendung von Anführungsstrichen erzwingen");

    auto *Column = new QVBoxLayout(this);
    Column->setContentsMargins(DesignMargins(0, 10, 10, 10));
    Column->setSpacing(DesignValue(8));
    auto *Row = new QHBoxLayout();
    Row->setSpacing(DesignValue(6));
    Row->addWidget(lblDelim);
    Row->addWidget(dbtnDelim);
    Row->addWidget(edtDelim);
    Row->addStretch(1);
    Column->addLayout(Row);
    Column->addWidget(chkForcedQuotes);
    Column->addStretch(1);

    // The id passed on is a TCsvDelimType value, because BuildMenu uses the enum values as ids.
    connect(dbtnDelim, &TZYQDropDownButton::itemClicked, this, [this](int AID) { dbtnDelimClick(AID); });
    connect(edtDelim, &TZYQEdit::changed, this, [this] { ValuesChanged(); });
    connect(chkForcedQuotes, &QCheckBox::toggled, this, [this] { ValuesChanged(); });

    Register(FormExportCsv);
    DockForm(this);
    FLoading = false;
    ReadValues();
    BuildMenu();
    // Hidden here whatever kind was loaded; the ReadValues in showEvent sets its visibility again.
    edtDelim->hide();
    // Joining the bus is what delivers msgLanguageChanged to OnMessage.
    JoinBus(this);
}

void TFormExportCsv::OnMessage(const TMsgInfo &AMsg)
{
    if (AMsg.Msg == msgLanguageChanged)
        BuildMenu();
}

void TFormExportCsv::showEvent(QShowEvent *AEvent)
{
    QWidget::showEvent(AEvent);
    // Reloaded on every show, so settings changed while the page was hidden appear.
    ReadValues();
}

void TFormExportCsv::BuildMenu()
{
    // The current choice is kept across Clear and restored afterwards, so a rebuild in another
    // language keeps the selection.
    const int Shown = dbtnDelim->TextId();
    TPmItemDataList &Items = dbtnDelim->Items();
    Items.Clear();
    // One item per kind, from cdtComma to cdtOther inclusive.
    for (int Type = cdtComma; Type <= cdtOther; ++Type)
        Items.Add(Type, TranslatedText(GetCsvDelimTypeDisplayName(TCsvDelimType(Type))));
    dbtnDelim->SetTextId(Shown);
    FitButtonToItems(dbtnDelim, 150);
}

void TFormExportCsv::ReadValues()
{
    if (!Settings)
        return;
    const TCSVInfo &Info = Settings->FrExport().CSVInfo();
    // Set while the controls change, so their signals do not write half-loaded values back.
    FLoading = true;
    dbtnDelim->SetTextId(int(Info.DelimType()));
    edtDelim->SetText(Info.Delimiter());
    edtDelim->setVisible(Info.DelimType() == cdtOther);
    chkForcedQuotes->setChecked(Info.ForcedQuotes());
    FLoading = false;
}

void TFormExportCsv::WriteValues()
{
    if (!Settings)
        return;
    TCSVInfo &Info = Settings->FrExport().CSVInfo();
    // An id outside the kinds leaves the stored kind as it is.
    if (dbtnDelim->TextId() >= cdtComma && dbtnDelim->TextId() <= cdtOther)
        Info.SetDelimType(TCsvDelimType(dbtnDelim->TextId()));
    // The text is stored even while the edit is hidden, so a custom delimiter survives choosing
    // another kind.
    Info.SetDelimiter(edtDelim->Text());
    Info.SetForcedQuotes(chkForcedQuotes->isChecked());
}

void TFormExportCsv::ValuesChanged()
{
    if (FLoading)
        return;
    WriteValues();
}

void TFormExportCsv::dbtnDelimClick(int AID)
{
    if (FLoading)
        return;
    // The edit's visibility follows the clicked id at once.
    edtDelim->setVisible(AID == cdtOther);
    WriteValues();
}
