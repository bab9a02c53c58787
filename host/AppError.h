// The one error type of the program: a runtime error number with its text. Helpers throw it;
// the procedures that own a failure catch it and hand number and text to Debug_Log.
#pragma once

#include <QString>
#include <exception>

class AppError : public std::exception {
public:
    // With an empty text the runtime's standard text for the number is used.
    explicit AppError(int number, const QString& text = QString());

    int number() const { return mNumber; }
    const QString& text() const { return mText; }
    const char* what() const noexcept override { return mUtf8.constData(); }

private:
    int mNumber;
    QString mText;
    QByteArray mUtf8;
};
