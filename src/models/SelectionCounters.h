#pragma once

#include <QtGlobal>

// The ledger of a selection: how many effects are checked and how many pages they
// take, and, when the pedal is connected in normal mode, what a write would upload,
// delete or replace. Each effect row adds its share; a change of one row moves the
// ledger by the difference of the row's share before and after, so the totals
// always equal a count from scratch.
struct SelectionCounters
{
    // What the ledger needs to know of one effect row.
    struct Row
    {
        bool checked = false;
        bool available = false;
        int action = 0;        // Effect::Action
        int pages = 0;         // pages of the file chosen for the selected pedal model
        int pagesInDevice = 0; // pages of the file the pedal holds
    };

    int checkedCount = 0;
    uint dependencyFiles = 0;
    int checkedPages = 0;
    int onlinePages = 0;
    int uploadCount = 0;
    int uploadPages = 0;
    int deleteCount = 0;
    int deletePages = 0;
    int updateCount = 0;
    int updateDelta = 0;

    // The share of one row: what it adds to the totals in its present state.
    static SelectionCounters shareOf(const Row &row, bool normalMode);

    // Adds (sign +1) or takes away (sign -1) a row's share.
    void add(const SelectionCounters &share, int sign);
    // A dependency file gained its first checked user (sign +1) or lost its last (sign -1):
    // it goes onto the pedal with them, or comes off.
    void countDependency(int pages, int sign, bool normalMode);

    bool operator==(const SelectionCounters &other) const;
    bool operator!=(const SelectionCounters &other) const { return !(*this == other); }
};
