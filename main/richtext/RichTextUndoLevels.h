// The undo and redo counts of a document. Qt's own count of redo steps stays 0 after an undo;
// this keeps the undo steps there were when the last change was made, and the steps to redo are
// the difference.
#pragma once

#include <QMetaObject>

class QTextDocument;

class RichTextUndoLevels {
public:
    explicit RichTextUndoLevels(QTextDocument& document);
    ~RichTextUndoLevels();
    RichTextUndoLevels(const RichTextUndoLevels&) = delete;
    RichTextUndoLevels& operator=(const RichTextUndoLevels&) = delete;

    int undoCount() const;
    int redoCount() const;
    // Forgets every undo and redo step of the document.
    void clear();
    // How many times clear ran.
    int generation() const { return mGeneration; }

private:
    QTextDocument& mDocument;
    int mLevels = 0; // undo steps there were after the last change
    int mGeneration = 0;
    QMetaObject::Connection mChanges;
};
