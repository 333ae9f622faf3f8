#pragma once

// The one rule for "an update is pending": the build the update server describes is
// offered when it is newer than this program's build and, for a check the program
// makes by itself, newer than the build the user chose to skip. A check the user asks
// for also offers the skipped build.
namespace UpdateOffer {

constexpr bool isOffered(int currentBuild, int offeredBuild, int skippedBuild, bool manualCheck)
{
    return offeredBuild > currentBuild && (manualCheck || offeredBuild > skippedBuild);
}

}
