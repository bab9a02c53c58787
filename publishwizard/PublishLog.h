// The log of one connection and publication: lines joined by CR LF, each line preceded by one
// (so the text begins with an empty line), shown in the window's log box as it grows. The text is
// what ftp.log receives.
#pragma once

#include <QPointer>
#include <QString>

class QPlainTextEdit;

class PublishLog {
public:
    PublishLog() = default;
    // The box that shows the log (not owned); none keeps the log in memory only.
    explicit PublishLog(QPlainTextEdit* view);

    // Appends a line (an empty one too) and repaints the box at once, so the log grows visibly
    // while a connection waits.
    void AddLogLine(const QString& text);
    void clear();
    const QString& text() const { return mText; }

private:
    QString mText;
    QPointer<QPlainTextEdit> mView;
};
