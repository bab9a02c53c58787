// A page of the survey for script tests: its number and its file name only.
#pragma once

#include "model/IPage.h"

class ScriptPage : public IPage {
public:
    explicit ScriptPage(int n)
        : mNumber(n)
    {
    }
    int PageNumber() const override { return mNumber; }
    QString PageNameFull() const override { return QStringLiteral("page%1.htm").arg(mNumber); }
    QString SaveLocation() const override { return QString(); }

private:
    int mNumber;
};
