#pragma once

// Runs the program: prepares the process, creates the application and the global instances,
// runs the event loop and tears everything down again. Returns the exit code.
int QuillonMain(int argc, char *argv[]);
