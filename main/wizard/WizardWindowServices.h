// What the wizard window takes from outside the wizard engine: the prompter its boxes go to,
// the About window behind cmdAbout, the autocorrect of its answer boxes, the recent-files
// dialog behind Browse and the repaint of the document window a run may have changed. The program's composition root
// makes one set and hands it to every run; a test hands fakes.
#pragma once

#include <QString>
#include <functional>

class Prompter;
class QWidget;

struct WizardWindowServices {
    // Every box of the window (not owned).
    Prompter* prompter = nullptr;
    // Shows the About window (cmdAbout).
    std::function<void()> showAbout;
    // Corrects an answer box as the user types: every key press of the two answer boxes.
    std::function<void(QWidget* box, int key, const QString& text)> autoCorrect;
    // The recent-files open dialog (kind word, extension, title → the chosen path, or the empty
    // text after Cancel), which Browse opens for a file answer of one file type.
    std::function<QString(const QString& DocKind, const QString& Extension, const QString& Title)> chooseRecent;
    // Repaints the main window's active document window after a run (nothing when there is none).
    std::function<void()> refreshActiveDocument;
};
