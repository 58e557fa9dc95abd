#include "SaveOptions.h"

#include "CourseFolder.h"
#include "ErrorGuard.h"
#include "ProgramState.h"
#include "QuestionBox.h"
#include "TextCodec.h"
#include "WriteConsent.h"

#include <QCoreApplication>

#include <string>

namespace qvl {

bool SaveOptions(ProgramState& state) {
    if (!HoldsCourse(state.CourseDir)) {
        // A table written there would make the folder look like a course from then on.
        return true;
    }
    if (state.Options.WriteNeedsConsent()) {
        // The file is there but was never read: writing the table would replace what it
        // holds with what this run knows.
        //: A question before writing the lesson table over a file (%1) that could not be read
        //: at start; Yes writes it.
        if (!QuestionBox::Ask(QCoreApplication::translate(
                                  "SaveOptions",
                                  "The options file \"%1\" could not be read when the program "
                                  "started, so the lesson table does not hold what it holds. "
                                  "Write the lesson table over it?")
                                  .arg(DecodeAuto(state.Options.Path())))) {
            return false;
        }
        state.Options.ConsentToReplace();
    }
    try {
        ConfirmWriteTarget(state, state.Options.Path());
    } catch (const Error& e) {
        ErrorBox::Show(DecodeAuto(e.Text()));
        return false;
    }
    const std::string error = state.Options.Save(state.Table);
    if (!error.empty()) {
        ErrorBox::Show(DecodeAuto(error));
        return false;
    }
    state.OptionsDirty = false;
    return true;
}

} // namespace qvl
