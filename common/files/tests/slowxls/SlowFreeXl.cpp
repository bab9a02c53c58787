// An .xls library for the tests of the workbook reader that never finishes opening a file, as
// the real one may on a hostile file: the reader must end the process it reads in after its time
// limit. It writes the number of the process it runs in to the file QUORVEX_SLOW_XLS_PID names.
// The other functions are there because the reader takes them all when it loads it.
#include <cstdio>
#include <cstdlib>
#include <freexl.h>
#include <unistd.h>

extern "C" {

int freexl_open(const char*, const void** handle)
{
    *handle = nullptr;
    if (const char* name = std::getenv("QUORVEX_SLOW_XLS_PID"))
        if (FILE* file = std::fopen(name, "w")) {
            std::fprintf(file, "%ld", long(getpid()));
            std::fclose(file);
        }
    for (;;)
        pause();
}

int freexl_close(const void*)
{
    return FREEXL_OK;
}

int freexl_get_info(const void*, unsigned short, unsigned int*)
{
    return FREEXL_NULL_HANDLE;
}

int freexl_get_worksheet_name(const void*, unsigned short, const char**)
{
    return FREEXL_NULL_HANDLE;
}

int freexl_select_active_worksheet(const void*, unsigned short)
{
    return FREEXL_NULL_HANDLE;
}

int freexl_worksheet_dimensions(const void*, unsigned int*, unsigned short*)
{
    return FREEXL_NULL_HANDLE;
}

int freexl_get_cell_value(const void*, unsigned int, unsigned short, FreeXL_CellValue*)
{
    return FREEXL_NULL_HANDLE;
}
}
