// Taking received web environments into the program's own: an environments file that arrived
// with the enterprise settings replaces the program's environments of the same names and adds
// the others; the program's other environments stay.
#pragma once

#include <QString>

class Prompter;
class WebEnvironmentManager;

// Loads the file into a manager of its own; when that works, each environment it holds replaces
// the target's of the same name (letter case ignored) or is added. The target is saved either
// way. False when the file could not be loaded (the loader tells the user why through `prompts`);
// failures are reported as "AddFiles".
bool MergeEnvironmentFile(Prompter& prompts, const QString& path, WebEnvironmentManager& target);
