#pragma once

// The file filter page: the profile's file criteria. Its property menu offers the file properties in nine
// groups, the tests whether a file holds (or lacks) a kind of metadata, and a reset of the row's property;
// a new row tests the name without extension.

#include "frmFilterPage.h"

class TFormFileFilter : public TFormFilterPage {
    Q_OBJECT
public:
    explicit TFormFileFilter(QWidget *AParent = nullptr);

    void FillPropertyMenu() override;
};

extern TFormFileFilter *FormFileFilter;
