#include "handhelddialogs/ListFileDialogs.h"

#include "platform/CommonDialogs.h"

ListFileDialogs ListFileDialogs::common()
{
    return ListFileDialogs {
        .save = &Prompt_FileSave,
        .open = &Prompt_FileOpen,
    };
}
