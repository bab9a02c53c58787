// Which panelists of the master panel go into a list: the choice the panel filter dialog returns
// and the selections of PanelConnection take.
#pragma once

#include <cstdint>
#include <memory>

class Branch;

struct PanelSample {
    enum Type : int32_t {
        Filtered = 0, // the active panelists matching Filter
        All = 1, // every active panelist
        Random = 2, // a random sample of SampleSize
        Completed = 3, // completed a survey in the last Days days
        NotCompleted = 4, // did not (never, when Days is 0)
        Invited = 5, // invited in the last Days days
        NotInvited = 6, // not invited in the last Days days (never, when Days is 0)
        NeverInvited = 7, // never invited
    };
    int32_t SampleType = All;
    int32_t Days = 0; // the days looked back; 0 when not given
    int32_t SampleSize = 0; // the most panelists to list (the random sample's size); 0: no limit
    std::shared_ptr<Branch> Filter; // the one filter statement; empty when none was given
};
