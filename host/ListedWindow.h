// A window of its own beside the main window's document windows (the mail library's status
// window) that the main window's Window List offers while it is shown: it carries the property
// kListedWindowProperty set to true. The list names it by its title and brings it to the front
// when it is chosen.
#pragma once

inline constexpr char kListedWindowProperty[] = "quorvexListedWindow";
