// Holds the registry's list switch (PresentationRegistry::TitlesRefreshing) on while the program
// fills a slide list or marks its rows, so that the window's list does not react to its own
// changes; the switch is off again however the work ends.
#pragma once

#include "reports/PresentationRegistry.h"

class TitlesRefreshingOn {
public:
    explicit TitlesRefreshingOn(PresentationRegistry& registry)
        : mRegistry(registry)
    {
        mRegistry.TitlesRefreshing = true;
    }
    ~TitlesRefreshingOn() { mRegistry.TitlesRefreshing = false; }
    TitlesRefreshingOn(const TitlesRefreshingOn&) = delete;
    TitlesRefreshingOn& operator=(const TitlesRefreshingOn&) = delete;

private:
    PresentationRegistry& mRegistry;
};
