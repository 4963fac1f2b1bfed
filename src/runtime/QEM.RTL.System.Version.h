#pragma once

#include "QEM.RTL.Translation.h"

#include <QString>

// Version of the operating system the program runs on, in the order the comparisons rely on.
class TWinVersionReader {
public:
    enum TWindowsVersion {
        wvUnknown,
        wvWin31,
        wvWin95,
        wvWin95OSR2,
        wvWin98,
        wvWin98SE,
        wvWinME,
        wvWin9x,
        wvWinNT3,
        wvWinNT4,
        wvWin2000,
        wvWinXP,
        wvWinNT,
        wvWinServer2003,
        wvWinVista,
        wvWinServer2008,
        wvWinServer2008OrVistaSP1,
        wvWin7,
        wvWinServer2008R2,
        wvWin7OrServer2008R2,
    };

    // A current desktop system: every "Vista and later" choice (dialogs, fonts) applies.
    static TWindowsVersion GetVersion();
    static bool IsOlderThanVista();
};

// The program's own version (major.minor.release), fixed at build time.
struct TProgramVersion {
    int Major = 0;
    int Minor = 0;
    int Release = 0;
};

TProgramVersion GetProgramVersion();
// "2.2.0": the three numbers joined by ".".
QString GetProgramVersionText();

// The maker's web site for a language (the English one for lngEn, else the German one), without a trailing
// "/": the environment variable QUILLON_SITE_EN or QUILLON_SITE_DE when it is set, else the address fixed at
// build time. Empty when there is none.
QString GetMakerSite(TLanguageType ALanguage);
// A page of the maker's site: the site followed by APath (which begins with "/"); empty without a site, so
// nothing is opened.
QString GetMakerPage(TLanguageType ALanguage, const QString &APath);
