/*
 * Copies list rows and reads a row's file property, guarding against rows of another item type.
 */
#include "uFPListItem.h"

void TFPListItem::Assign(const TFPListItem &ASource)
{
    QTreeWidgetItem::operator=(ASource);
    FileProperty = ASource.FileProperty;
    ColWidth = ASource.ColWidth;
    ColCaption = ASource.ColCaption;
    ColAlignment = ASource.ColAlignment;
}

TFileProperty RowProperty(const QTreeWidgetItem *AItem)
{
    // The type check makes the static_cast below valid; null items and group rows give sokNone.
    if (!AItem || AItem->type() != TFPListItem::Type)
        return sokNone;
    return static_cast<const TFPListItem *>(AItem)->FileProperty;
}
