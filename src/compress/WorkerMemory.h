#pragma once
// How worker threads share the C library's heap, which differs by system (WorkerMemory_posix.cpp,
// WorkerMemory_windows.cpp).

#include <cstdint>

namespace velquo {

// Makes every thread allocate from the C library's one main arena. By default glibc gives threads
// arenas of their own, and each keeps the tens of megabytes a progressive JPEG's coefficients took
// once they are freed: five workers would hold several times the memory they need at any one
// moment. Handing every large block straight back to the system instead keeps memory low but has
// the kernel fault in and clear fresh pages for every picture (a sixth of the work). One shared
// arena reuses what the last picture freed and trims what no picture needs. Idempotent.
void KeepWorkerMemoryReturnable();

// Called before a group of workers that will hold about neededSoon bytes of large decoding buffers.
// The shared arena keeps what earlier pictures freed for the next ones, which saves the kernel
// clearing fresh pages for them; but kept beside a group of large pictures it only adds to the
// peak, so when the two together would pass the decoders' allowance (DecodeMemoryBudget) it goes
// back to the system first.
void PrepareWorkerMemory(uint64_t neededSoon);

}  // namespace velquo
