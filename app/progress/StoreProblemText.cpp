#include "StoreProblemText.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace qvl {

QString StoreProblemText(StoreProblem problem, const std::string& detail) {
    QString why;
    switch (problem) {
    case StoreProblem::None:
        return {};
    case StoreProblem::CannotOpen:
        why = QCoreApplication::translate("StoreProblemText", "The progress store cannot be opened.");
        break;
    case StoreProblem::Damaged:
        why = QCoreApplication::translate("StoreProblemText", "The progress store is damaged; it is left as it is.");
        break;
    case StoreProblem::Newer:
        why = QCoreApplication::translate("StoreProblemText", "The progress store was written by a newer PrjQVL; it is left as it is.");
        break;
    case StoreProblem::ReadOnly:
        why = QCoreApplication::translate("StoreProblemText", "The progress store is read-only.");
        break;
    case StoreProblem::Busy:
        why = QCoreApplication::translate("StoreProblemText", "The progress store is busy in another program.");
        break;
    case StoreProblem::Full:
        why = QCoreApplication::translate("StoreProblemText", "The disk of the progress store is full.");
        break;
    case StoreProblem::Failed:
        why = QCoreApplication::translate("StoreProblemText", "The progress store failed: %1").arg(QString::fromStdString(detail));
        break;
    }
    return why + QLatin1Char(' ') + QCoreApplication::translate("StoreProblemText", "What you do now is not kept.");
}

std::string DefaultProgressStorePath() {
    return (QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
            QStringLiteral("/PrjQVL/progress.sqlite"))
        .toStdString();
}

} // namespace qvl
