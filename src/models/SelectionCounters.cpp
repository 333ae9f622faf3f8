/*
 * Works out one effect row's share of the selection ledger and moves the totals by it. add applies
 * a whole share with a sign, and countDependency adjusts the totals for a dependency file that has
 * no row of its own.
 */
#include "models/SelectionCounters.h"

#include "library/Effect.h"

SelectionCounters SelectionCounters::shareOf(const Row &row, bool normalMode)
{
    SelectionCounters share;
    // Checked alone is not enough: an unavailable row adds nothing, even to checkedCount.
    const bool selected = row.checked && row.available;
    if (selected) {
        share.checkedCount = 1;
        share.checkedPages = row.pages;
    }
    // Outside normal mode nothing about the pedal's contents is counted, so only the two checked
    // fields can be set.
    if (!normalMode)
        return share;
    switch (row.action) {
    case Effect::UploadAction:
        // A checked effect not yet on the pedal.
        if (selected) {
            share.onlinePages = row.pages;
            share.uploadCount = 1;
            share.uploadPages = row.pages;
        }
        break;
    case Effect::DeleteAction:
        // On the pedal and no longer wanted.
        if (!row.checked && row.available) {
            share.deleteCount = 1;
            share.deletePages = row.pagesInDevice;
        }
        break;
    case Effect::UpdateAction:
        // Replaced by the chosen file.
        share.onlinePages = row.pages;
        share.updateCount = 1;
        // Pages freed by the replacement, e.g. pagesInDevice 5 and pages 3 give 2; a larger new
        // file gives a negative value.
        share.updateDelta = row.pagesInDevice - row.pages;
        break;
    case Effect::NoneAction:
        // Kept as it is on the pedal while wanted.
        if (row.checked)
            share.onlinePages = row.pagesInDevice;
        break;
    default:
        break;
    }
    return share;
}

void SelectionCounters::add(const SelectionCounters &share, int sign)
{
    checkedCount += sign * share.checkedCount;
    // The product is formed in int and turned back into uint; with sign -1 the unsigned sum wraps,
    // which subtracts the share's count.
    dependencyFiles += uint(sign * int(share.dependencyFiles));
    checkedPages += sign * share.checkedPages;
    onlinePages += sign * share.onlinePages;
    uploadCount += sign * share.uploadCount;
    uploadPages += sign * share.uploadPages;
    deleteCount += sign * share.deleteCount;
    deletePages += sign * share.deletePages;
    updateCount += sign * share.updateCount;
    updateDelta += sign * share.updateDelta;
}

void SelectionCounters::countDependency(int pages, int sign, bool normalMode)
{
    // uint(-1) wraps, so adding it takes one away.
    dependencyFiles += uint(sign);
    checkedPages += sign * pages;
    // Dependency pages count toward what ends up on the pedal only when it is connected in normal
    // mode.
    if (normalMode)
        onlinePages += sign * pages;
}

bool SelectionCounters::operator==(const SelectionCounters &o) const
{
    return checkedCount == o.checkedCount && dependencyFiles == o.dependencyFiles && checkedPages == o.checkedPages
           && onlinePages == o.onlinePages && uploadCount == o.uploadCount && uploadPages == o.uploadPages
           && deleteCount == o.deleteCount && deletePages == o.deletePages && updateCount == o.updateCount
           && updateDelta == o.updateDelta;
}
