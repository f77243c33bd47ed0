#pragma once
// Making the memory a visit is about to use ready in one step.

namespace tks {

/// Asks the kernel to map, in one system call each, the stack below the
/// caller and the free room at the top of the heap that a visit goes on to
/// use (a GIF decoder alone keeps 64 KiB of tables on the stack). Each page
/// otherwise arrives through its own fault at first touch, and under
/// virtualization a fault costs several times what mapping the page in bulk
/// does. Kernels without the request (before Linux 5.14) refuse it and the
/// pages come through faults as before; nothing else changes.
void prefault_visit_memory();

}  // namespace tks
