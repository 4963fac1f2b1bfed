#include "GuardedApplication.h"

#include "CrashReporter.h"

TGuardedApplication::TGuardedApplication(int &AArgc, char **AArgv) : QApplication(AArgc, AArgv) {}

bool TGuardedApplication::notify(QObject *AReceiver, QEvent *AEvent)
{
    try {
        return QApplication::notify(AReceiver, AEvent);
    } catch (...) {
        TCrashReporter::HandleException(std::current_exception());
    }
    return false;
}
