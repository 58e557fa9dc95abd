/*
 * Puts a question to the user in a modal message box over the active window and turns the button
 * pressed into a bool or an Answer. Each kind of question first looks in its own static slot for a
 * replacement function and, if one is set, returns what that gives without showing a box. The
 * slots are independent: filling one leaves the other kind asking on screen.
 */
#include "QuestionBox.h"

#include <QApplication>
#include <QMessageBox>

#include <utility>

namespace qvl {

namespace {

std::function<bool(const QString&)>& Presenter() {
    // Built on first use, so a presenter can be set even during static initialization.
    static std::function<bool(const QString&)> presenter;
    return presenter;
}

std::function<QuestionBox::Answer(const QString&)>& ChoicePresenter() {
    static std::function<QuestionBox::Answer(const QString&)> presenter;
    return presenter;
}

} // namespace

bool QuestionBox::Ask(const QString& question) {
    if (Presenter()) {
        return Presenter()(question);
    }
    return QMessageBox::question(QApplication::activeWindow(), QStringLiteral("PrjQVL"), question,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

QuestionBox::Answer QuestionBox::AskWithCancel(const QString& question) {
    if (ChoicePresenter()) {
        return ChoicePresenter()(question);
    }
    switch (QMessageBox::question(QApplication::activeWindow(), QStringLiteral("PrjQVL"),
                                  question,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                  QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

void QuestionBox::SetPresenter(std::function<bool(const QString& question)> presenter) {
    Presenter() = std::move(presenter);
}

void QuestionBox::SetChoicePresenter(std::function<Answer(const QString& question)> presenter) {
    ChoicePresenter() = std::move(presenter);
}

} // namespace qvl
