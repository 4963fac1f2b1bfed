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

// Lines with runs of both directions and the characters as they must stand from the left once the runs are in
// visual order (with the paragraph running from the right where RightToLeft). Joining lines hold letters whose
// shapes depend on their neighbours, so their characters forced into that order look otherwise.
struct TBidiCase {
    const char *Text;
    bool RightToLeft;
    const char *Visual;
    bool Joining = false;
};
inline constexpr TBidiCase BidiCases[] = {
    // A right-to-left name with a Latin extension.
    {"קובץ עברי.txt", false, "ירבע ץבוק.txt"},
    // A left-to-right path through a right-to-left folder.
    {"/home/rtl/קובץ עברי/a.txt", false, "/home/rtl/ירבע ץבוק/a.txt"},
    // Digits after right-to-left letters stand to their left and keep their order.
    {"מסמך 2024.pdf", false, "2024 ךמסמ.pdf"},
    // Arabic letters, shaped in their joining forms, with a number.
    {"مرحبا بالعالم 123.pdf", false, "123 ملاعلاب ابحرم.pdf", true},
    // The paragraph direction decides where the runs stand.
    {"abc שלום", false, "abc םולש"},
    {"abc שלום", true, "םולש abc"},
    {"Bericht (neu) 2024", true, "Bericht (neu) 2024"},
};
