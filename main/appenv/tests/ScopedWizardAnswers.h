// Wizard answers for a test: installs a lookup that answers from a table (names compared without
// regard to case, unknown names and answers give the empty text) and puts the lookup that was
// installed before back when it goes out of scope. A question can be made to fail on reading.
#pragma once

#include "appenv/WizardAnswerLookup.h"
#include "host/AppError.h"

#include <QMap>
#include <QStringList>

class ScopedWizardAnswers {
public:
    ScopedWizardAnswers()
        : mPrevious(wizardAnswerLookup())
    {
        wizardAnswerLookup() = [this](const QString& name, int which) { return answer(name, which); };
    }
    ~ScopedWizardAnswers() { wizardAnswerLookup() = mPrevious; }
    ScopedWizardAnswers(const ScopedWizardAnswers&) = delete;
    ScopedWizardAnswers& operator=(const ScopedWizardAnswers&) = delete;

    // Answers 1 and 2 of the named question.
    void set(const QString& name, const QString& first, const QString& second = QString())
    {
        mAnswers.insert(name.toLower(), { first, second });
    }
    // Reading the named question raises the error, from its `afterReads`-th + 1 read on.
    void failOn(const QString& name, int afterReads = 0)
    {
        mFailing = name.toLower();
        mReadsBeforeFailure = afterReads;
    }
    // How often the named question was read.
    int reads(const QString& name) const { return mReads.value(name.toLower()); }

private:
    QString answer(const QString& name, int which)
    {
        const QString key = name.toLower();
        const int count = ++mReads[key];
        if (key == mFailing && count > mReadsBeforeFailure)
            throw AppError(5, QStringLiteral("Wizard answer unavailable"));
        const QStringList values = mAnswers.value(key);
        return which >= 1 && which <= values.size() ? values.at(which - 1) : QString();
    }

    std::function<QString(const QString&, int)> mPrevious;
    QMap<QString, QStringList> mAnswers;
    QMap<QString, int> mReads;
    QString mFailing;
    int mReadsBeforeFailure = 0;
};
