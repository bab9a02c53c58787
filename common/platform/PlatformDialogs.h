// Hands the shared dialogs' windows (input box, list dialog, text prompter, message prompter)
// to the program's prompter, so the questions that go through prompter() show them. The
// program calls it once at start-up, after installing its QtPrompter.
#pragma once

void installPlatformDialogs();
