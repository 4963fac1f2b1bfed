#pragma once

// The program's global instances are created by one routine after QApplication exists, in a fixed
// order (each relies on the ones before it), and freed by one routine in reverse. The program and
// the tests use the same routines.
void CreateGlobalInstances();
void FreeGlobalInstances();
