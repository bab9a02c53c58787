// The shared text prompter: shows a longer text in a scrolling, editable box with OK, Cancel
// and Print, for reading a report or editing a text. A caller that wants the edits keeps its
// own TextPrompter and reads TextString after Af_Open: the text it was opened with, replaced by
// the box's content when the user pressed OK. The question goes through the prompter
// (PromptText); the program's prompter shows TextPrompterForm.
#pragma once

#include <QString>
#include <cstdint>

class Prompter;

class TextPrompter {
public:
    // The question goes through `prompts`, which outlives this.
    explicit TextPrompter(Prompter& prompts)
        : mPrompts(prompts)
    {
    }

    // Shows the text modally under the title ("Information" when it is empty or blank), the
    // window DialogHeight twips high where the screen allows and 5/4 of that wide. Failures go
    // to the caller.
    void Af_Open(const QString& TextValue, const QString& TitleString, int32_t DialogHeight);

    QString TextString;

private:
    Prompter& mPrompts;
};
