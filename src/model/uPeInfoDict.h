#pragma once

#include "uPeInfo.h"

#include <array>
#include <memory>

// The settings of all nine page elements, each an object of its element's class.
class TPeInfoDict {
public:
    // Holds a default object for every element.
    TPeInfoDict();
    ~TPeInfoDict();
    TPeInfoDict(const TPeInfoDict &) = delete;
    TPeInfoDict &operator=(const TPeInfoDict &) = delete;

    // Copies every element's values from ADict. The objects stay the same, so references held
    // by pages and the report build stay valid.
    void Assign(const TPeInfoDict &ADict);

    TPeInfo *Items(TPageElement AElement) const;

    TTitleInfo *PeInfoTitle() const { return static_cast<TTitleInfo *>(Items(peTitle)); }
    TColumnHeaderInfo *PeInfoColumnHeader() const { return static_cast<TColumnHeaderInfo *>(Items(peColumnHeader)); }
    TFolderSummaryInfo *PeInfoFolderSummary() const
    {
        return static_cast<TFolderSummaryInfo *>(Items(peFolderSummary));
    }
    TFolderInfo *PeInfoFolderInfo() const { return static_cast<TFolderInfo *>(Items(peFolderInfo)); }
    TFileInfo *PeInfoFileInfo() const { return static_cast<TFileInfo *>(Items(peFileInfo)); }
    THeaderInfo *PeInfoHeader() const { return static_cast<THeaderInfo *>(Items(peHeader)); }
    TNumberingInfo *PeInfoNumbering() const { return static_cast<TNumberingInfo *>(Items(peNumbering)); }
    TFooterInfo *PeInfoFooter() const { return static_cast<TFooterInfo *>(Items(peFooter)); }

private:
    std::array<std::unique_ptr<TPeInfo>, PageElementCount> FItems;
};
