#pragma once

// The folder filter page: the profile's folder criteria. Its property menu offers the folder properties in
// one level; a new row tests the name.

#include "frmFilterPage.h"

class TFormFolderFilter : public TFormFilterPage {
    Q_OBJECT
public:
    explicit TFormFolderFilter(QWidget *AParent = nullptr);

    void FillPropertyMenu() override;
};

extern TFormFolderFilter *FormFolderFilter;
