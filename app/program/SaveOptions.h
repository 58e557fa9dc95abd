#pragma once

namespace qvl {

struct ProgramState;

// Writes the lesson table to the options file. A failed write is shown in the error box
// and leaves OptionsDirty set, so the table is not silently lost; returns whether the
// file was written. A file that could not be read at start-up is written over only when
// the user agrees.
bool SaveOptions(ProgramState& state);

} // namespace qvl
