#pragma once

// Every test runs in the environment and the program state of a fresh start, whether ctest runs it alone or
// quillon_tests runs the whole suite in one process, in any order. The test main pins the environment before Qt
// starts; a listener puts the program's process-wide state back before each test and checks after each test
// that it left nothing open behind.

#include <QString>

#include <unistd.h>

// Pins everything the expected values depend on: language and formats (every LC_* category follows
// de_DE.UTF-8), the time zone, an offscreen screen at 96 dpi and scale 1, a font configuration that sees only
// the Liberation and DejaVu fonts the suite ships with, and home, configuration, data and runtime folders inside a
// fresh temporary folder, which also holds the temporary files. Call first thing in main, before anything reads the
// environment.
void PinTestEnvironment();
// The fresh temporary folder of this run; removed by RemoveTestRoot at the end.
QString TestRoot();
void RemoveTestRoot();

// The screen scale a test asks for in a child run of this program (see RunTestInChild); the test main pins every
// other run to scale 1.
inline constexpr const char *ChildScaleFactorVariable = "QUILLON_TEST_SCALE_FACTOR";
// The offscreen platform's configuration file (whose "screens" lay out several) a test asks for in a child run; every
// other run has the platform's one screen.
inline constexpr const char *ChildScreensVariable = "QUILLON_TEST_SCREENS";

// Puts the program's process-wide state back to what it is right after start-up: no forms, fresh global
// instances (profile, options, settings, scheduler stamps, language), no option or settings files, an empty
// trash, the system's formats, display mode, no resolution override, the system's clock and desktop opener. A message
// box or crash dialog that no test answers fails the test instead of waiting offscreen for a click.
void ResetProgramState();

// Installs the listener that calls ResetProgramState before every test and after every test checks that no
// dialog is still open, that the event loop was not told to quit outside QCoreApplication::exec, and that no file
// appeared in the build folder. Call after InitGoogleTest and after the application object exists.
void InstallTestIsolation();

// What the tests that need an ordinary user's limits say when they skip as root; run as root, scripts/test.sh runs
// every test that skipped with it once more as an ordinary user.
inline constexpr const char *NeedsOrdinaryUser = "needs an ordinary user: root may read and write everything";
// Skips the test when it runs as root (use it in the test's body).
#define SKIP_AS_ROOT()                                                                                                 \
    if (::geteuid() == 0)                                                                                              \
    GTEST_SKIP() << NeedsOrdinaryUser
