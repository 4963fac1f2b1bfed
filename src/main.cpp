/*
 * Hands the command-line arguments to QuillonMain and returns its result.
 */
#include "uQuillonMain.h"

int main(int argc, char *argv[]) { return QuillonMain(argc, argv); }
