/*
 * Fills the folder filter page's property menu with one flat item per folder property from
 * FilePropertyGroups, using the short caption as both texts; without the groups the menu stays
 * empty.
 */
#include "frmFolderFilter.h"

#include "QEM.RTL.FileProperties.h"
#include "ZYQFilter.h"
#include "uFilePropertyGroups.h"

TFormFolderFilter *FormFolderFilter = nullptr;

TFormFolderFilter::TFormFolderFilter(QWidget *AParent)
    : TFormFilterPage(QStringLiteral("FormFolderFilter"), sokName, true, AParent)
{
    KeepGlobal(FormFolderFilter);
}

void TFormFolderFilter::FillPropertyMenu()
{
    TPmItemDataList &Items = propFilter->DataList();
    Items.Clear();
    if (!FilePropertyGroups)
        return;
    for (TFileProperty Property : FilePropertyGroups->FolderFilterList()) {
        const QString Caption = GetPropertyShortCaption(Property);
        Items.Add(int(Property), Caption, Caption);
    }
}
