#pragma once

#include <QStringList>

// Runs the program: prepares the process, creates the application and the global instances, creates
// the forms and the data module, runs the event loop and tears everything down again. Returns the
// exit code.
int QuillonMain(int argc, char *argv[]);

// The main block's steps (the tests run them in-process). CreateApplicationForms makes the forms in
// their fixed order, each page docking itself, then the data module, which completes start-up.
// FreeApplicationForms destroys the data module and then the forms in reverse order, before the main
// window, so no docked page is deleted twice through its host; the folder selection's rows go with them.
void CreateApplicationForms();
void FreeApplicationForms();
// Shows the main window (unless command mode hides it) and runs the event loop; the exit code. Does
// not enter the loop when the main window asked to end at once.
int RunApplication();

// The object names of the forms made so far, in creation order (dmData last).
QStringList CreatedFormNames();
