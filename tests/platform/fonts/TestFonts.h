#pragma once

// The tiny fonts under tests/data/fonts, known to fontconfig while a test holds a TTestFonts: "Quillon Test Cff"
// (CFF outlines only), "Quillon Test Both" (CFF and TrueType files of one family), "Quillon Test Restricted"
// (embedding forbidden) and "Quillon Test Whole" (no subsetting). Their families match nothing else, and they
// leave the configuration again when the test ends, so no other test sees them.

#include <fontconfig/fontconfig.h>

class TTestFonts {
public:
    TTestFonts() { FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8 *>(QUILLON_TEST_DATA "/fonts")); }
    ~TTestFonts() { FcConfigAppFontClear(nullptr); }
    TTestFonts(const TTestFonts &) = delete;
    TTestFonts &operator=(const TTestFonts &) = delete;
};
