/*
 * Asks the user a question in a modal message box, or passes it to a presenter when one is set, so
 * both routes give the same answers.
 */
#include "QuestionBox.h"

#include <QApplication>
#include <QMessageBox>

#include <utility>

namespace qvl {

namespace {

// The function-local static is built on first use and starts empty, which means the message box is
// used. Returning a reference lets SetPresenter replace the one stored copy.
std::function<QuestionBox::Answer(const QString&, bool)>& Presenter() {
    static std::function<QuestionBox::Answer(const QString&, bool)> presenter;
    return presenter;
}

} // namespace

bool QuestionBox::Ask(const QString& question) {
    if (Presenter()) {
        return Presenter()(question, false) == Answer::Yes;
    }
    return QMessageBox::question(QApplication::activeWindow(), QStringLiteral("PrjQVL"), question,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

QuestionBox::Answer QuestionBox::AskWithCancel(const QString& question) {
    if (Presenter()) {
        return Presenter()(question, true);
    }
    switch (QMessageBox::question(QApplication::activeWindow(), QStringLiteral("PrjQVL"),
                                  question,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                  QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Closing the box without choosing lands here as well, so only an explicit No gives
    // Answer::No.
    default:
        return Answer::Cancel;
    }
}

void QuestionBox::SetPresenter(std::function<Answer(const QString& question, bool cancellable)> presenter) {
    Presenter() = std::move(presenter);
}

} // namespace qvl
