/*
 * Program entry point: passes the arguments on, and WinMain's result becomes the exit status.
 */
#include "app/WinMain.h"

int main(int argc, char** argv) { return WinMain(argc, argv); }
