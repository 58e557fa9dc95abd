#include "ReadErrorText.h"

#include "TextCodec.h"

#include <QCoreApplication>

#include <cstring>

namespace qvl {

QString ReadErrorText(const ReadError& error) {
    QString reason;
    switch (error.Problem()) {
    case ReadProblem::Missing:
    case ReadProblem::System:
        reason = QString::fromLocal8Bit(std::strerror(error.SystemError()));
        break;
    case ReadProblem::DanglingLink:
        reason = QCoreApplication::translate("ReadError", "It is a link to a file that is not there");
        break;
    case ReadProblem::NotRegularFile:
        reason = error.SystemError() == EISDIR
                     ? QString::fromLocal8Bit(std::strerror(EISDIR))
                     : QCoreApplication::translate("ReadError", "It is not a regular file");
        break;
    case ReadProblem::TooLarge:
        reason = QCoreApplication::translate("ReadError",
                                             "It is larger than %1 MB, more than any file of its kind")
                     .arg(error.Cap() >> 20);
        break;
    }
    return QCoreApplication::translate("ReadError", "Cannot open file \"%1\". %2")
        .arg(DecodeAuto(error.FullPath()), reason);
}

} // namespace qvl
