/*
 * Owns one settings object per page element, each created by CreatePeInfo in element order, and
 * copies between dictionaries element by element, so the owned objects stay in place.
 */
#include "uPeInfoDict.h"

TPeInfoDict::TPeInfoDict()
{
    for (int I = 0; I < PageElementCount; ++I)
        FItems[static_cast<size_t>(I)] = CreatePeInfo(TPageElement(I));
}

TPeInfoDict::~TPeInfoDict() = default;

void TPeInfoDict::Assign(const TPeInfoDict &ADict)
{
    if (&ADict == this)
        return;
    for (TPageElement Element :
         {peNone, peTitle, peColumnHeader, peFolderSummary, peFolderInfo, peFileInfo, peHeader, peFooter, peNumbering})
        Items(Element)->Assign(*ADict.Items(Element));
}

TPeInfo *TPeInfoDict::Items(TPageElement AElement) const { return FItems.at(static_cast<size_t>(AElement)).get(); }
