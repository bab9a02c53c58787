/*
 * Keeps one program-wide surface pointer, null until set, and never deletes it.
 */
#include "host/PrintSurface.h"

namespace {
PrintSurface* gDefault = nullptr;
}

PrintSurface* defaultPrintSurface()
{
    return gDefault;
}

PrintSurface* setDefaultPrintSurface(PrintSurface* surface)
{
    PrintSurface* old = gDefault;
    gDefault = surface;
    return old;
}
