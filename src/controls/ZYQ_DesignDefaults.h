#pragma once

// The colours a control uses when it has none of its own.

#include "ZYQ_GraphicTypes.h"

struct TDefaultColors {
    TColor LabelInfo = 1710618;
    TColor LabelDescription = 9205356;
    TColor LabelValue = 5716273;
    TColor LinkActive = 14511872; // pointer over the link
    TColor LinkInactive = 10900224;
    TColor LinkDisabled = 8421504;
    TColor CmdCaptionActive = 15026695;
    TColor CmdCaptionInactive = 5577749;
    TColor CmdCaptionDisabled = 8421504;
    TColor CmdDescriptionActive = 16082981;
    TColor CmdDescriptionInactive = 8217179;
    TColor CmdDescriptionDisabled = 8421504;
};

const TDefaultColors &GetDefaultColors();
