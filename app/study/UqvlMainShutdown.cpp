#include "UqvlMain.h"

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

bool TFormMain::FormClose() {
    if (!FormSet->CheckBox1->isChecked() && !OfferToSaveTexts()) {
        return false;
    }
    // A "No" to writing over an options file that could not be read is the learner's
    // answer already: the window closes and the file stays as it is.
    if (State.OptionsDirty && !SaveOptions(State) && !State.Options.WriteNeedsConsent()) {
        if (!QuestionBox::Ask(tr("The lesson table could not be saved to the options file. "
                                 "Close without saving it?"))) {
            return false;
        }
    }
    return AutoSaveTextsAtClose();
}

bool TFormMain::OfferToSaveTexts() {
    // Asked before the lesson table is written: "Yes" may change a title.
    const struct {
        TextPane* Pane;
        const ShortString<127>& Path;
        void (TFormSet::*Save)();
        QString Question;
    } panes[] = {
        {Memo1, State.EnglishPath, &TFormSet::Button1Click,
         tr("The English text has changes that are not saved. "
            "Save them?")},
        {Memo2, State.ChinesePath, &TFormSet::Button2Click,
         tr("The Chinese text has changes that are not saved. "
            "Save them?")},
    };
    for (const auto& pane : panes) {
        // A pane without a path holds no lesson's text: there is nowhere to save it.
        if (!pane.Pane->HasUnsavedEdits() || pane.Path.Empty()) {
            continue;
        }
        switch (QuestionBox::AskWithCancel(pane.Question)) {
        case QuestionBox::Answer::Yes:
            (FormSet->*pane.Save)(); // a failure ends the close with its error box
            break;
        case QuestionBox::Answer::No:
            break;
        case QuestionBox::Answer::Cancel:
            return false;
        }
    }
    return true;
}

std::vector<std::string> TFormMain::AutoSaveEachText() {
    // Each pane on its own: one that cannot be saved does not keep the other unsaved.
    std::vector<std::string> errors;
    for (const auto& [pane, path] : {std::pair{Memo1, State.EnglishPath.Str()},
                                     std::pair{Memo2, State.ChinesePath.Str()}}) {
        try {
            AutoSavePane(*pane, path);
        } catch (const std::exception& e) {
            errors.emplace_back(e.what());
        }
    }
    return errors;
}

bool TFormMain::AutoSaveTextsAtClose() {
    const std::vector<std::string> errors = AutoSaveEachText();
    for (const std::string& error : errors) {
        ErrorBox::ShowRaised(error.c_str());
    }
    return errors.empty() ||
           QuestionBox::Ask(tr("The texts could not be saved. Close without saving them?"));
}

void TFormMain::SaveWithoutQuestions() {
    if (State.OptionsDirty) {
        const std::string error = State.Options.Save(State.Table);
        if (error.empty()) {
            State.OptionsDirty = false;
        } else {
            std::fprintf(stderr, "prjqvl: %s\n", error.c_str());
        }
    }
    for (const std::string& error : AutoSaveEachText()) {
        std::fprintf(stderr, "prjqvl: %s\n", error.c_str());
    }
}

} // namespace qvl
