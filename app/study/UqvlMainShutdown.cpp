#include "UqvlMain.h"
#include "WriteConsent.h"

#include "ErrorGuard.h"
#include "ProgramState.h"
#include "QuestionBox.h"
#include "SaveOptions.h"
#include "TextPane.h"
#include "UqvlSet.h"

#include <QCheckBox>

#include <cstdio>
#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace qvl {

namespace {

// At close with "Auto" off: offers to save each pane with unsaved edits; false when the
// user cancels.
bool OfferToSaveTexts(TFormMain& form) {
    // Asked before the lesson table is written: "Yes" may change a title.
    const struct {
        TextPane* Pane;
        const ShortString<127>& Path;
        void (TFormSet::*Save)();
        QString Question;
    } panes[] = {
        {form.Memo1, form.State.EnglishPath, &TFormSet::Button1Click,
         //: A question on closing (with "Auto" off) about the edited English text; Yes saves
         //: it.
         TFormMain::tr("The English text has changes that are not saved. "
            "Save them?")},
        {form.Memo2, form.State.ChinesePath, &TFormSet::Button2Click,
         //: A question on closing (with "Auto" off) about the edited Chinese text; Yes saves
         //: it.
         TFormMain::tr("The Chinese text has changes that are not saved. "
            "Save them?")},
    };
    for (const auto& pane : panes) {
        // A pane without a path holds no lesson's text: there is nowhere to save it.
        if (!pane.Pane->HasUnsavedEdits() || pane.Path.Empty()) {
            continue;
        }
        switch (QuestionBox::AskWithCancel(pane.Question)) {
        case QuestionBox::Answer::Yes:
            (form.FormSet->*pane.Save)(); // a failure ends the close with its error box
            break;
        case QuestionBox::Answer::No:
            break;
        case QuestionBox::Answer::Cancel:
            return false;
        }
    }
    return true;
}

// AutoSaveTexts, trying each pane whatever became of the other; the errors.
std::vector<std::string> AutoSaveEachText(TFormMain& form) {
    // Each pane on its own: one that cannot be saved does not keep the other unsaved.
    std::vector<std::string> errors;
    for (const auto& [pane, path] : {std::pair{form.Memo1, form.State.EnglishPath.Str()},
                                     std::pair{form.Memo2, form.State.ChinesePath.Str()}}) {
        try {
            form.AutoSavePane(*pane, path);
        } catch (const std::exception& e) {
            errors.emplace_back(e.what());
        }
    }
    return errors;
}

// At close with "Auto" on: a pane that cannot be saved asks whether to close all the
// same; false keeps the window open.
bool AutoSaveTextsAtClose(TFormMain& form) {
    const std::vector<std::string> errors = AutoSaveEachText(form);
    for (const std::string& error : errors) {
        ErrorBox::ShowRaised(error.c_str());
    }
    return errors.empty() ||
           //: A question on closing when an edited text could not be saved; Yes closes all the
           //: same.
           QuestionBox::Ask(TFormMain::tr("The texts could not be saved. Close without saving them?"));
}

} // namespace

bool TFormMain::FormClose() {
    if (!FormSet->CheckBox1->isChecked() && !OfferToSaveTexts(*this)) {
        return false;
    }
    // A "No" to writing over an options file that could not be read is the learner's
    // answer already: the window closes and the file stays as it is.
    if (State.OptionsDirty && !SaveOptions(State) && !State.Options.WriteNeedsConsent()) {
        //: A question on closing when prjqvl.ini could not be written; Yes closes all the same.
        if (!QuestionBox::Ask(tr("The lesson table could not be saved to the options file. "
                                 "Close without saving it?"))) {
            return false;
        }
    }
    return AutoSaveTextsAtClose(*this);
}

void TFormMain::SaveWithoutQuestions() {
    State.SavingWithoutQuestions = true;
    if (State.OptionsDirty) {
        std::string error;
        try {
            ConfirmWriteTarget(State, State.Options.Path());
            error = State.Options.Save(State.Table);
        } catch (const Error& e) {
            error = e.Text();
        }
        if (error.empty()) {
            State.OptionsDirty = false;
        } else {
            std::fprintf(stderr, "prjqvl: %s\n", error.c_str());
        }
    }
    for (const std::string& error : AutoSaveEachText(*this)) {
        std::fprintf(stderr, "prjqvl: %s\n", error.c_str());
    }
}

} // namespace qvl
