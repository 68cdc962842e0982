#pragma once

namespace velquo {

// Makes the C library hand large blocks straight back to the system when they are freed. By
// default glibc raises its threshold for that after the first large block is freed, and every
// worker thread's arena then keeps the tens of megabytes a progressive JPEG's coefficients took;
// five workers would hold several times the memory they need at any one moment. Idempotent.
void KeepWorkerMemoryReturnable();

}  // namespace velquo
