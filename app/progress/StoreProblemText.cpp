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
        //: Why the learner's progress (minutes, scores, reviews) is not being recorded: its
        //: database cannot be opened.
        why = QCoreApplication::translate("StoreProblemText", "The progress store cannot be opened.");
        break;
    case StoreProblem::Damaged:
        //: Why progress is not recorded: its database is damaged and is not written over.
        why = QCoreApplication::translate("StoreProblemText", "The progress store is damaged; it is left as it is.");
        break;
    case StoreProblem::Newer:
        //: Why progress is not recorded: a newer version of the program made its database.
        why = QCoreApplication::translate("StoreProblemText", "The progress store was written by a newer PrjQVL; it is left as it is.");
        break;
    case StoreProblem::ReadOnly:
        //: Why progress is not recorded: its database cannot be written.
        why = QCoreApplication::translate("StoreProblemText", "The progress store is read-only.");
        break;
    case StoreProblem::Busy:
        //: Why progress is not recorded: another program holds its database.
        why = QCoreApplication::translate("StoreProblemText", "The progress store is busy in another program.");
        break;
    case StoreProblem::Full:
        //: Why progress is not recorded: the disk is full.
        why = QCoreApplication::translate("StoreProblemText", "The disk of the progress store is full.");
        break;
    case StoreProblem::Failed:
        //: Why progress is not recorded: the database's own message (%1).
        why = QCoreApplication::translate("StoreProblemText", "The progress store failed: %1").arg(QString::fromStdString(detail));
        break;
    }
    //: After the reason why progress is not recorded: this session's work is not kept.
    return why + QLatin1Char(' ') + QCoreApplication::translate("StoreProblemText", "What you do now is not kept.");
}

std::string DefaultProgressStorePath() {
    return (QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
            QStringLiteral("/PrjQVL/progress.sqlite"))
        .toStdString();
}

} // namespace qvl
