/*
 * Returns the installed function's answer if there is one, and otherwise opens a modal folder
 * dialog.
 */
#include "FolderDialog.h"

#include <QCoreApplication>
#include <QFileDialog>

#include <utility>

namespace qvl {

namespace {

std::function<QString(const QString&)>& Presenter() {
    // Built empty on first call, so it is ready even during static initialization elsewhere.
    static std::function<QString(const QString&)> presenter;
    return presenter;
}

} // namespace

QString FolderDialog::Choose(QWidget* parent, const QString& startIn) {
    if (Presenter()) {
        return Presenter()(startIn);
    }
    return QFileDialog::getExistingDirectory(
        //: The caption of the folder chooser for a course folder.
        parent, QCoreApplication::translate("FolderDialog", "Open course folder"), startIn);
}

void FolderDialog::SetPresenter(std::function<QString(const QString& startIn)> presenter) {
    // Stays in force for later Choose calls, whatever their parent, until replaced.
    Presenter() = std::move(presenter);
}

} // namespace qvl
