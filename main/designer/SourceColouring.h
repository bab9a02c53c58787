// The Source view's coloured HTML: the page's source shown as text, tag names purple, attribute
// names bold and quoted values blue, for the rich-text control to load as HTML.
#pragma once

#include <QString>
#include <functional>

struct DesignerServices;
class RichText;

// The source as an HTML document that shows it as text: the source escaped (less-than,
// greater-than, ampersand and double quote as entities), each line end a "<br>", each space a
// "&nbsp;", then three passes colour the tag names, the attribute names and the quoted values.
// A quoted value that holds an entity (an "&" or ";") is not coloured. Each pass colours every
// match once, in one sweep over the text. `progress` hears the fraction done after each search and
// each pass (0.25 to 0.875).
QString HighlightedHtml(const QString& source, const std::function<void(double)>& progress = {});

// Loads the file's source into the control, coloured, in Courier; the main window's progress bar
// (the services' progress entries) shows "Processing" while it works. A missing file is told
// through the services' prompter. Throws what reading the file throws.
void TX_LoadHighlightedHTML(RichText& Tx, const QString& FileName, const DesignerServices& services);
