#pragma once

#include <QStringList>

#include <functional>

// Runs the program: prepares the process, creates the application and the global instances, creates
// the forms and the data module, runs the event loop and tears everything down again. Returns the
// exit code.
int QuillonMain(int argc, char *argv[]);
// The same start-up and teardown with ARun in place of RunApplication (the screenshot tool shows the
// window and photographs it instead of handing it to the user); its answer is the exit code.
int QuillonMain(int argc, char *argv[], const std::function<int()> &ARun);

// The main block's steps (the tests run them in-process). CreateApplicationForms makes the forms in
// their fixed order, each page docking itself, then the data module, which completes start-up.
// FreeApplicationForms destroys the data module and then the forms in reverse order, before the main
// window, so no docked page is deleted twice through its host; the folder selection's rows go with them.
void CreateApplicationForms();
void FreeApplicationForms();
// Shows the main window (unless command mode hides it) and runs the event loop; the exit code.
int RunApplication();

// Whether a display shows the windows (false on Qt's offscreen platform, which stands in without one).
bool DisplayAvailable();
// Without a display only command mode can run: for any other command line, prints on standard error what
// is wrong with it (or the usage for a help request) in the language of the options, and answers true with
// the exit code (0 for help, else 1). Answers false for a command-mode line. Needs the global instances.
bool RefuseCommandLineWithoutDisplay(int &AExitCode);

// The object names of the forms made so far, in creation order (dmData last).
QStringList CreatedFormNames();
