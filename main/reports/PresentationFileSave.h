// Saving a presentation from its close step: to its file, or through Save As when it has none.
//
// The presentation file is not written by this version of the program: the save tells the user
// so and gives false, so the close step keeps the window and nothing is lost. The presentation
// file's writer replaces this save (PresentationFileSave.cpp) with the real one under the same
// name.
#pragma once

class PresentationContext;

// True when the presentation was saved.
bool Preso_FileSave_Dlg(const PresentationContext& p);
