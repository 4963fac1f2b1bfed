/*
 * Hands out one shared set of default control colours.
 */
#include "ZYQ_DesignDefaults.h"

const TDefaultColors &GetDefaultColors()
{
    static const TDefaultColors Colors;
    return Colors;
}
