// Whether a character of a rich-text control is a line end the text holds: a paragraph end
// (a page break included). Text() shows a table's start, end and cell marks as "\n" as well, yet
// they belong to the table: a writer that replaces the line end before the caret must leave
// them be.
#pragma once

class RichText;

// The character at the position is a paragraph end (false outside the text).
bool LineEndAt(const RichText& tx, int position);
