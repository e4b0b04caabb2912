#pragma once
// The hold of a data directory. The work datasets of the models have fixed
// names (tmp_ACT, dflow.tmp, calc.tmp ...), so two programs running models
// in one folder would write over each other's and delete them at Quit. A
// program therefore holds each data directory it chooses, from the choice
// until it ends (Quit cleans the work datasets out of every one of them),
// and another program waits for the hold or is refused.

#include <string>

namespace tributa {

// The file whose lock (flock) is the hold of the data directory `folder` (a
// drive path): in the folder of the lock files (files::LockFolder), named
// after the folder's place on disk, so that nothing is written into the
// data directory. Empty when the drive map does not reach the folder.
std::string RunHoldFile(const std::string& folder);

// Takes the hold of the data directory `folder` (a drive path, "W:\mill")
// for this program, or says it has it. Another program's hold is waited
// for, at most the seconds of VARNELL_RUN_WAIT (30 unless set; 0 refuses at
// once); then a box says that another run is using the folder, and false.
// A hold file that cannot be made (no lock folder, or one LockFolder
// refuses) holds nothing, and nothing is written there.
// With VARNELL_RUN_BARRIER naming a folder (tests), the program leaves a
// mark there before it asks for the hold, and once it holds the folder
// waits (at most as long) until another program has left one: two programs
// started together thus meet, the second asking while the first holds.
bool HoldDataDirectory(const std::string& folder);

// Ends every hold of this program (its end; tests).
void ReleaseDataDirectories();

}  // namespace tributa
