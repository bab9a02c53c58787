// The first-run set-up page of the default web environment as a user who closes it without
// answering: nothing is chosen. It counts the times it was shown.
#pragma once

#include "websettings/WebEnvironment.h"

class ClosedSetupPage : public EnvironmentSetupPage {
public:
    TextDictionary Run(const EnvironmentSetupRequest&) override
    {
        ++shown;
        return {};
    }
    int shown = 0;
};
