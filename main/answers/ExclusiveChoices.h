// While it lives, the check boxes of the question's choice list take what their on-click scripts
// need of the other choices (whether any choice is exclusive, the ids of the shown exclusive
// ones) from one walk of the list, instead of each box walking the whole list again. Held on the
// stack around the writing of one list, which does not change meanwhile; an inner scope for
// another question stands for its own list until it ends.
#pragma once

#include <QStringList>

class IQuestion;

class ExclusiveChoicesScope {
public:
    explicit ExclusiveChoicesScope(IQuestion& question);
    ~ExclusiveChoicesScope();
    ExclusiveChoicesScope(const ExclusiveChoicesScope&) = delete;
    ExclusiveChoicesScope& operator=(const ExclusiveChoicesScope&) = delete;

    // The innermost open scope when it stands for the question's choice list; null otherwise.
    static const ExclusiveChoicesScope* current(IQuestion& question);

    const void* list = nullptr; // the question's choice collection
    bool anyExclusive = false;
    QStringList shownExclusiveIds; // quoted for the script, in list order

private:
    const ExclusiveChoicesScope* mOuter = nullptr;
};
