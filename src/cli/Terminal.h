#pragma once
// The console the command line writes to (Terminal_posix.cpp, Terminal_windows.cpp).

#include <cstdio>

namespace velquo {

// Whether stream goes to a terminal, where a progress bar may be redrawn in place.
bool IsTerminal(std::FILE* stream);

// Makes the console show the UTF-8 text velquo writes (Windows' console otherwise reads it in the
// OEM code page) and take the control sequence that redraws the progress bar in place; the
// standard streams carry bytes unchanged, no line ends turned into "\r\n".
void PrepareConsole();

}  // namespace velquo
