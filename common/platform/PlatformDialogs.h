// The shared dialogs' windows (input box, list dialog, text prompter, message prompter) as the
// forms of the program's prompter (QtPrompter::setForms), so the questions that go through
// that prompter show them. The program installs them at start-up, after its QtPrompter.
#pragma once

struct QtPromptForms;

QtPromptForms platformPromptForms();
