/*
 * Provides shared helpers for the export pages. They build fixed-size edits, widen a drop-down
 * button to its widest item, and copy the layout switches and spin edits to and from the current
 * profile. TIconSizes keeps the icon sizes seen last; after a layout change it plans only the
 * updates the changed sizes need, then a filter run and a report.
 */
#include "ExportPageKit.h"

#include "QEM.RTL.App.Dpi.h"
#include "QEM.RTL.System.h"
#include "ZYQDropDownButton.h"
#include "ZYQSpinEdit.h"
#include "ZyqEdit.h"
#include "uActionHandler.h"
#include "uDesignSize.h"
#include "uMessages.h"
#include "uModelRequests.h"
#include "uPeInfo.h"
#include "uProfile.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>

namespace ExportPageKit {

TZYQEdit *NewEdit(QWidget *AParent, const char *AName, int ADesignWidth)
{
    auto *Edit = new TZYQEdit(AParent);
    Edit->setObjectName(QString::fromLatin1(AName));
    Edit->setFixedWidth(DesignValue(ADesignWidth));
    return Edit;
}

TZYQSpinEdit *NewSpinEdit(QWidget *AParent, const char *AName, int AMin, int AMax)
{
    auto *Edit = new TZYQSpinEdit(AParent);
    Edit->setObjectName(QString::fromLatin1(AName));
    Edit->SetMinValue(AMin);
    Edit->SetMaxValue(AMax);
    Edit->setFixedSize(DesignSize(70, 24));
    Edit->SetTabStop(true);
    return Edit;
}

// The width is the larger of the design width and 8 + icon + 4 + widest text + 36, all scaled;
// with no images and text 100 wide at scale 1, 144 beats a design width of 120.
void FitButtonToItems(TZYQDropDownButton *AButton, int ADesignWidth)
{
    QFont Font = AButton->font();
    AdjustFontToSystemFont(Font, true, true);
    const QFontMetrics Metrics(Font);
    int Widest = 0;
    const TPmItemDataList &Items = AButton->Items();
    // Items with ID -1 are not measured.
    for (int I = 0; I < Items.Count(); ++I)
        if (Items.Items(I).ID != -1)
            Widest = std::max(Widest, Metrics.horizontalAdvance(Items.GetText(Items.Items(I).ID)));
    // The text starts 8 pixels in, after the icon and 4 pixels; the chevron takes the last 20, and some air before it.
    const int Icon = AButton->Images() ? AButton->Images()->Width() + ScaleValue(4) : 0;
    AButton->setFixedWidth(std::max(DesignValue(ADesignWidth), ScaleValue(8) + Icon + Widest + ScaleValue(36)));
}

void TLayoutControls::Read() const
{
    const TPeInfoDict &Dict = Profile->PeInfoDict();
    ShowIcon->setChecked(Dict.PeInfoFolderInfo()->ShowIcon());
    Indent->setChecked(Profile->Indent() > 0);
    VSpace->setChecked(Profile->VSpaceBetweenFolders() > 0);
    // A switched-off value keeps the number shown (the smallest one the edit offers for 0).
    if (Profile->Indent() > 0)
        IndentValue->SetValue(Profile->Indent());
    if (Profile->VSpaceBetweenFolders() > 0)
        VSpaceValue->SetValue(Profile->VSpaceBetweenFolders());
    UpdateEnabled();
}

void TLayoutControls::Write() const
{
    const TPeInfoDict &Dict = Profile->PeInfoDict();
    Dict.PeInfoFolderInfo()->SetShowIcon(ShowIcon->isChecked());
    // One check box sets the icon for both folder and file rows.
    Dict.PeInfoFileInfo()->SetShowIcon(ShowIcon->isChecked());
    // An unchecked switch stores 0, which Read then takes as switched off.
    Profile->SetIndent(Indent->isChecked() ? int32_t(IndentValue->Value()) : 0);
    Profile->SetVSpaceBetweenFolders(VSpace->isChecked() ? int32_t(VSpaceValue->Value()) : 0);
}

void TLayoutControls::UpdateEnabled() const
{
    IndentValue->setEnabled(Indent->isChecked());
    VSpaceValue->setEnabled(VSpace->isChecked());
}

void TIconSizes::Remember()
{
    const TPeInfoDict &Dict = Profile->PeInfoDict();
    File = Dict.PeInfoFileInfo()->IconSize();
    Folder = Dict.PeInfoFolderInfo()->IconSize();
}

void TIconSizes::LayoutChanged()
{
    const TPeInfoDict &Dict = Profile->PeInfoDict();
    // Compares with the sizes stored by the last Remember, so Remember must run before the first
    // change to give a valid baseline.
    if (Dict.PeInfoFileInfo()->IconSize() != File)
        ActionStates->UpdateFileIcons.MarkAsPlanned();
    if (Dict.PeInfoFolderInfo()->IconSize() != Folder)
        Messenger->InformReceivers(msgDisplayChanged);
    // Refreshes the baseline, so the next call reacts only to later changes; the filter run and
    // the report are planned in every case.
    Remember();
    ActionStates->UpdateFilter.MarkAsPlanned();
    RequestReportUpdate();
}

} // namespace ExportPageKit
