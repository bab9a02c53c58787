// The shared dialogs' windows (input box, list dialog, text prompter, message prompter) as the
// forms of the program's prompter (QtPrompter::setForms), so the questions that go through
// that prompter show them. The program installs them at start-up, after its QtPrompter; the text
// prompter's Print prints on `printSurface` (not owned; none: a surface made for each print).
#pragma once

class PrintSurface;
struct QtPromptForms;

QtPromptForms platformPromptForms(PrintSurface* printSurface = nullptr);
