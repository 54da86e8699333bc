#pragma once

// Descriptors 0, 1 and 2 are the program's for its whole run. A program
// started with one of them closed would otherwise see its next opened file
// (its X connection, an output) land there, where anything that writes to
// standard output or reads standard input, or a library that closes
// descriptor 0 by mistake, would act on that file instead.

// Puts /dev/null on each of 0 to 2 that is closed. One that is open is never
// touched, so this may be called at any time from any thread: a descriptor
// another thread has taken in the meantime stays its own.
void HoldStandardDescriptors();
