#include "uDesignSize.h"

#include "QEM.RTL.App.Dpi.h"

int DesignValue(int AValue) { return ScaleValue(AValue); }

QSize DesignSize(int AWidth, int AHeight) { return {DesignValue(AWidth), DesignValue(AHeight)}; }

QPoint DesignPoint(int AX, int AY) { return {DesignValue(AX), DesignValue(AY)}; }

QRect DesignRect(int ALeft, int ATop, int AWidth, int AHeight)
{
    return {DesignValue(ALeft), DesignValue(ATop), DesignValue(AWidth), DesignValue(AHeight)};
}

QMargins DesignMargins(int ALeft, int ATop, int ARight, int ABottom)
{
    return {DesignValue(ALeft), DesignValue(ATop), DesignValue(ARight), DesignValue(ABottom)};
}
