// The check of a saved main-window state (QMainWindow::saveState) before it is handed to
// QMainWindow::restoreState. Qt's reader trusts its input: a dock position outside the four
// dock areas indexes past an array and ends the program. So a state read from a file is walked
// here first, field by field, in the form this program writes (toolbars and docked panes, no
// floating tab groups), and refused unless every marker, count, position and text length is in
// range and the data ends exactly where the last section does.
#pragma once

#include <QByteArray>
#include <QString>

namespace CommandBarWindowState {

// The longest state accepted: far beyond what 61 bands write (a few kilobytes).
constexpr qsizetype kMaxLength = 256 * 1024;

// Whether the bytes are a main-window state of the version, as saveState writes it.
bool isWellFormed(const QByteArray& state, int version);

// The checksum kept beside the state in the layout-changes file: SHA-256 of the state's bytes,
// in lower-case hexadecimal.
QString checksum(const QByteArray& state);

} // namespace CommandBarWindowState
