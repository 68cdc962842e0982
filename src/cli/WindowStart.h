#pragma once
// The window started from the console program (WindowStart_posix.cpp, WindowStart_windows.cpp).

namespace velquo {

// Starts the window program beside this one with this process's own arguments and returns at
// once: 0 when it started, 2 (a usage error) with a line on standard error when there is none.
int StartWindowProgram();

}  // namespace velquo
