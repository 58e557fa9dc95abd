#include "WriteConsent.h"

#include "Error.h"
#include "FileAccess.h"
#include "ProgramState.h"
#include "QuestionBox.h"
#include "TextCodec.h"

#include <QCoreApplication>

namespace qvl {

void ConfirmWriteTarget(ProgramState& state, const std::string& path) {
    const std::string target = WriteTargetOutside(state.CourseDir, path);
    if (target.empty()) {
        return;
    }
    const auto known = state.OutsideWrites.find(path);
    bool agreed = false;
    if (known != state.OutsideWrites.end()) {
        agreed = known->second;
    } else if (!state.SavingWithoutQuestions) {
        //: Before saving a text or the lesson table: its file in the course (%1) is a link
        //: to a file outside the course folder (%2). Yes writes that file.
        agreed = QuestionBox::Ask(QCoreApplication::translate(
                                      "WriteConsent",
                                      "\"%1\" is a link to \"%2\", outside the course folder. "
                                      "Write to \"%2\"?")
                                      .arg(DecodeAuto(path), DecodeAuto(target)));
        state.OutsideWrites[path] = agreed;
    }
    if (!agreed) {
        throw Error("Cannot create file \"" + path + "\". It is a link to \"" + target +
                    "\", outside the course folder");
    }
}

} // namespace qvl
