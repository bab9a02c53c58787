// A service this version of the program does not have, bound in a hook table in its place so that
// no entry of a table is ever empty: it names the feature and the window (or part of the suite)
// that brings it.
//
// NotAvailable stands for something the user asks for (a command, a dialog, a window): bound to an
// entry of any type, the entry tells the user in a message box and gives the caller the neutral
// result of its type (no text, false, 0, no object), as after Cancel. NotAvailableFact stands for
// a fact that other code needs while it works (a scanner id, a language code), for which no
// neutral value could stand without being taken for data: the entry fails with AppError 91
// carrying the same text, and the work that asked reports it.
#pragma once

#include <QString>
#include <functional>
#include <type_traits>

class NotAvailable {
public:
    NotAvailable(QString feature, QString bringer);

    // "<feature> is not available in this version. It comes with <bringer>."
    QString text() const;
    // The message box, titled with the product's long name.
    void tell() const;

    // The entry of any signature.
    template <typename R, typename... A> operator std::function<R(A...)>() const
    {
        return [what = *this](A...) -> R {
            what.tell();
            if constexpr (!std::is_void_v<R>)
                return R {};
        };
    }

private:
    QString mFeature;
    QString mBringer;
};

class NotAvailableFact {
public:
    NotAvailableFact(QString feature, QString bringer);

    QString text() const;

    template <typename R, typename... A> operator std::function<R(A...)>() const
    {
        return [what = *this](A...) -> R { what.fail(); };
    }

private:
    [[noreturn]] void fail() const;

    NotAvailable mWhat;
};
