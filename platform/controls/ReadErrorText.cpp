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
        //: Why a file cannot be read: it is a symbolic link to nothing.
        reason = QCoreApplication::translate("ReadError", "It is a link to a file that is not there");
        break;
    case ReadProblem::NotRegularFile:
        //: Why a file cannot be read: it is a device, a pipe or the like.
        reason = QCoreApplication::translate("ReadError", "It is not a regular file");
        if (error.SystemError() == EISDIR) {
            reason = QString::fromLocal8Bit(std::strerror(EISDIR));
        }
        break;
    case ReadProblem::TooLarge:
        //: Why a file cannot be read: it is larger than %1 megabytes.
        reason = QCoreApplication::translate("ReadError",
                                             "It is larger than %1 MB, more than any file of its kind")
                     .arg(error.Cap() >> 20);
        break;
    }
    //: An error: the file %1 cannot be read; %2 is the reason.
    return QCoreApplication::translate("ReadError", "Cannot open file \"%1\". %2")
        .arg(DecodeAuto(error.FullPath()), reason);
}

} // namespace qvl
