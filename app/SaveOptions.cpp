/*
 * Writes the lesson table through the options; OptionsDirty is cleared only on success, so a
 * failed save stays pending.
 */
#include "SaveOptions.h"

#include "ErrorGuard.h"
#include "ProgramState.h"
#include "TextCodec.h"

#include <string>

namespace qvl {

bool SaveOptions(ProgramState& state) {
    const std::string error = state.Options.Save(state.Table);
    if (!error.empty()) {
        ErrorBox::Show(DecodeAuto(error));
        return false;
    }
    state.OptionsDirty = false;
    return true;
}

} // namespace qvl
