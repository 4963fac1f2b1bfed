#include "QEM.RTL.System.Version.h"

TWinVersionReader::TWindowsVersion TWinVersionReader::GetVersion() { return wvWin7OrServer2008R2; }

bool TWinVersionReader::IsOlderThanVista() { return GetVersion() < wvWinVista; }

TProgramVersion GetProgramVersion() { return {QUILLON_VERSION_MAJOR, QUILLON_VERSION_MINOR, QUILLON_VERSION_PATCH}; }

QString GetProgramVersionText()
{
    const TProgramVersion V = GetProgramVersion();
    return QStringLiteral("%1.%2.%3").arg(V.Major).arg(V.Minor).arg(V.Release);
}
