#pragma once

// The tiny fonts under tests/data/fonts, made known to fontconfig for this process: "Quillon Test Cff" (CFF
// outlines only), "Quillon Test Both" (CFF and TrueType files of one family), "Quillon Test Restricted"
// (embedding forbidden) and "Quillon Test Whole" (no subsetting). Their families match nothing else.

#include <fontconfig/fontconfig.h>

#include <mutex>

inline void RegisterTestFonts()
{
    static std::once_flag Once;
    std::call_once(
        Once, [] { FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8 *>(QUILLON_TEST_DATA "/fonts")); });
}
