#pragma once

namespace qvl {

struct ProgramState;

// Writes the lesson table to the options file. A folder that holds no course gets none:
// there is nothing to lose, and the file would make it look like one. A failed write is
// shown in the error box and leaves OptionsDirty set, so the table is not silently lost;
// returns false when a write failed or was refused. A file that could not be read at
// start-up is written over only when the user agrees.
bool SaveOptions(ProgramState& state);

} // namespace qvl
