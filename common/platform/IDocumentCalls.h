// The operations that other windows call on a document window by name, not through IWindow:
// the main window's exit asks each child to unload, the options dialog asks the active one to
// bring itself up to date, the find dialog searches in it. A window that does not offer one of
// them keeps the base, which fails the way a call to a missing member does (AppError 438), so
// callers tell "not offered" apart from a failure of the operation itself.
#pragma once

struct SearchDescription;
class QWidget;

class IDocumentCalls {
public:
    static constexpr int kNotOffered = 438;

    virtual ~IDocumentCalls();

    // The window activates itself, unloads itself (asking its own save questions) and sets
    // Cancel when the user cancelled.
    virtual void Af_Unload(bool& Cancel);
    // The options changed.
    virtual void Af_Update();
    // The position of the match found and selected, -1 when there is none.
    virtual int Af_Find(SearchDescription& Search);
    // Replaces the selection when it is a match; true asks the find dialog to search on.
    virtual bool Af_Replace(SearchDescription& Search);
    virtual void Af_ReplaceAll(SearchDescription& Search);

    // The calls of a window, or nullptr when it offers none of them.
    static IDocumentCalls* of(QWidget* window);
};
