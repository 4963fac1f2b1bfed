// The test runner's main: a pinned, headless environment, one QApplication before any test, and every test
// started from the program state of a fresh start.

#include "GuardedApplication.h"
#include "QEM.RTL.AppState.h"
#include "TestIsolation.h"
#include "uGlobals.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    PinTestEnvironment();

    ::testing::InitGoogleTest(&argc, argv);
    int Result = 0;
    {
        // The program's own application object, so exceptions leaving an event reach the crash reporter here too.
        TGuardedApplication App(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Quillon"));
        CreateGlobalInstances();
        InstallTestIsolation();
        Result = RUN_ALL_TESTS();
        SetApplicationDestroying(true);
        FreeGlobalInstances();
    }
    // Only now: the application's teardown still reads the font configuration in the run's folder.
    RemoveTestRoot();
    return Result;
}
