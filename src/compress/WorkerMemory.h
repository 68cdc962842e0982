#pragma once

namespace velquo {

// Makes every thread allocate from the C library's one main arena. By default glibc gives threads
// arenas of their own, and each keeps the tens of megabytes a progressive JPEG's coefficients took
// once they are freed: five workers would hold several times the memory they need at any one
// moment. Handing every large block straight back to the system instead keeps memory low but has
// the kernel fault in and clear fresh pages for every picture (a sixth of the work). One shared
// arena reuses what the last picture freed and trims what no picture needs. Idempotent.
void KeepWorkerMemoryReturnable();

}  // namespace velquo
