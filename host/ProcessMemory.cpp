#include "host/ProcessMemory.h"

#include <malloc.h>

void ProcessMemory_KeepLargeBlocks()
{
    // Setting a threshold also stops glibc from moving it as blocks come and go.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
}
