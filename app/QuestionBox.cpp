#include "QuestionBox.h"

#include <QApplication>
#include <QMessageBox>

#include <utility>

namespace qvl {

namespace {

std::function<bool(const QString&)>& Presenter() {
    static std::function<bool(const QString&)> presenter;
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

void QuestionBox::SetPresenter(std::function<bool(const QString& question)> presenter) {
    Presenter() = std::move(presenter);
}

} // namespace qvl
