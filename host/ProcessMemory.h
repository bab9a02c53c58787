// How the process's heap treats large blocks. The program builds its survey pages, exports and
// documents in large buffers that come and go one after another (a page's text, its encoded
// bytes). By default glibc gives every block above 128 KiB its own mapping and hands it back to
// the system when freed, and shrinks the heap as soon as 128 KiB lie free at its top: the next
// buffer then gets fresh pages from the system, each one faulted in and zeroed on first use,
// which costs more than filling it (publishing a survey spent most of its time there).
#pragma once

// Keeps freed memory in the process for reuse: blocks up to 32 MiB come from the heap, and the
// heap gives back its free top only once 64 MiB lie there. Called once at start, before the
// first large allocation; harmless when called again.
void ProcessMemory_KeepLargeBlocks();
