// The console calls of the Win32 build come from the system's own headers.
// The host unit tests put a stand-in console of ours on the include path in
// place of this folder, with the same names and types.
#ifndef VANTOR_CONSYS_H
#define VANTOR_CONSYS_H

#include <windows.h>
#include <conio.h>

#endif
