// The library dialog's preview in the program: the browser control, navigating without history
// or cache, with scripts off, no reach from the page to other local files or to the network, and
// no navigation but the ones the dialog asks for, so a question from a library file can show
// itself and nothing more.
#pragma once

#include "ruledialogs/IHtmlPreview.h"

#include <memory>

class WebEngineModule;

// A new preview control with the parent, its browser made by the module (which must outlive it).
std::unique_ptr<IHtmlPreview> makeLibraryBrowserPreview(WebEngineModule& browserModule, QWidget* parent);
