/*
 * Ties the save and open prompts to one Prompter. Both functions hold it by reference, so it must
 * outlive the returned struct and its copies, such as the one a ListBuilder keeps.
 */
#include "handhelddialogs/ListFileDialogs.h"

#include "platform/CommonDialogs.h"

ListFileDialogs ListFileDialogs::common(Prompter& prompts)
{
    return ListFileDialogs {
        .save =
            [&prompts](const QString& title, const QString& extensions, const QString& defaultExtension,
                const QString& startName) {
                return Prompt_FileSave(prompts, title, extensions, defaultExtension, startName);
            },
        .open
        = [&prompts](const QString& title, const QString& extensions,
              const QString& initialFolder) { return Prompt_FileOpen(prompts, title, extensions, initialFolder); },
    };
}
