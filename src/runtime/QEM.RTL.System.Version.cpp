/*
 * Answers fixed facts about the running program: an operating-system level that is a constant, so
 * IsOlderThanVista is always false; the build-time version numbers joined as text; and the maker's
 * site per language. For the site, a set environment variable overrides the address fixed at build
 * time.
 */
#include "QEM.RTL.System.Version.h"

#include <QtGlobal>

TWinVersionReader::TWindowsVersion TWinVersionReader::GetVersion() { return wvWin7OrServer2008R2; }

bool TWinVersionReader::IsOlderThanVista() { return GetVersion() < wvWinVista; }

TProgramVersion GetProgramVersion() { return {QUILLON_VERSION_MAJOR, QUILLON_VERSION_MINOR, QUILLON_VERSION_PATCH}; }

QString GetProgramVersionText()
{
    const TProgramVersion V = GetProgramVersion();
    return QStringLiteral("%1.%2.%3").arg(V.Major).arg(V.Minor).arg(V.Release);
}

QString GetMakerSite(TLanguageType ALanguage)
{
    const bool English = ALanguage == lngEn;
    const char *Variable = English ? "QUILLON_SITE_EN" : "QUILLON_SITE_DE";
    QString Site = qEnvironmentVariableIsSet(Variable) ? qEnvironmentVariable(Variable)
                                                       : QString::fromUtf8(English ? QUILLON_SITE_EN : QUILLON_SITE_DE);
    // Trimming and then stripping every trailing '/' lets GetMakerPage append a path that begins
    // with '/' without doubling the slash; a site of only slashes becomes empty.
    Site = Site.trimmed();
    while (Site.endsWith(QLatin1Char('/')))
        Site.chop(1);
    return Site;
}

QString GetMakerPage(TLanguageType ALanguage, const QString &APath)
{
    const QString Site = GetMakerSite(ALanguage);
    return Site.isEmpty() ? QString() : Site + APath;
}
