// What page elements and rule scripts read of the web page being generated: its number, the
// address by which the survey form names it and the path its file is written to. The page
// generator's page class implements it and owns its objects; elements only refer to them.
#pragma once

#include <QString>

class IPage {
public:
    virtual ~IPage();

    // 1-based number of the page in its output run.
    virtual int PageNumber() const = 0;
    // The page's address as the survey form refers to it.
    virtual QString PageNameFull() const = 0;
    // Full path of the page file.
    virtual QString SaveLocation() const = 0;
};
