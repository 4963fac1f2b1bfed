#include "GuardedApplication.h"

#include "CrashReporter.h"

#include <clocale>
#include <cstring>
#include <langinfo.h>

void EnsureUtf8CType()
{
    std::setlocale(LC_ALL, "");
    const char *Codeset = nl_langinfo(CODESET);
    if (!Codeset || std::strcmp(Codeset, "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

// Qt's own start sets the whole locale from the environment again, so the character type is made UTF-8 here,
// after it.
TGuardedApplication::TGuardedApplication(int &AArgc, char **AArgv) : QApplication(AArgc, AArgv) { EnsureUtf8CType(); }

bool TGuardedApplication::notify(QObject *AReceiver, QEvent *AEvent)
{
    try {
        return QApplication::notify(AReceiver, AEvent);
    } catch (...) {
        TCrashReporter::HandleException(std::current_exception());
    }
    return false;
}
