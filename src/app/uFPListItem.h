#pragma once

// A row of the column pages' lists: the file property it stands for and room for a column's width,
// caption and alignment.

#include "QEM.RTL.FileProperties.h"
#include "uColumns.h"

#include <QString>
#include <QTreeWidgetItem>

#include <cstdint>

class TFPListItem : public QTreeWidgetItem {
public:
    // The item type the lists see.
    static constexpr int Type = QTreeWidgetItem::UserType + 1;

    TFPListItem() : QTreeWidgetItem(Type) {}
    explicit TFPListItem(QTreeWidget *AParent) : QTreeWidgetItem(AParent, Type) {}
    explicit TFPListItem(QTreeWidgetItem *AParent) : QTreeWidgetItem(AParent, Type) {}

    TFileProperty FileProperty = sokNone;
    int32_t ColWidth = 0;
    QString ColCaption;
    TAlignment ColAlignment = taLeftJustify;

    // Copies the row's texts, icons and flags and the four values; the row stays where it is.
    void Assign(const TFPListItem &ASource);
};

// The property of a list row; sokNone for rows that are no TFPListItem (group rows).
TFileProperty RowProperty(const QTreeWidgetItem *AItem);
