#include "CourseFolder.h"
#include "CourseLauncher.h"
#include "FileAccess.h"
#include "FrameIndexCache.h"
#include "MediaPlayer.h"
#include "MprisService.h"
#include "ShutdownSignals.h"
#include "UqvlMain.h"
#include "Translations.h"
#include "UserSettings.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSessionManager>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include <unistd.h>

namespace {

constexpr int UsageExitCode = 2;

void Describe(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        QStringLiteral("Study the Quorvel English course: runs in the course directory, which "
                       "holds the voice files, prjqvl.ini and the folders qvl1 to qvl4."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("DIR"),
                                 QStringLiteral("The course directory (default: the working "
                                                "directory)."),
                                 QStringLiteral("[DIR]"));
}

// Help and version are answered before the window system is touched, so they work
// without a display.
bool AsksForHelpOrVersion(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg == "-h" || arg == "--help" || arg == "-?" || arg == "--help-all" || arg == "-v" ||
            arg == "--version") {
            return true;
        }
    }
    return false;
}

void SetIdentity() {
    QCoreApplication::setApplicationName(QStringLiteral("prjqvl"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QVL_VERSION));
}

// The course directory named on the command line, if any; exits on a usage error.
std::optional<QString> CourseDirArgument(const QApplication& app) {
    QCommandLineParser parser;
    Describe(parser);
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    if (args.size() > 1) {
        std::fprintf(stderr, "prjqvl: too many arguments; the only one is the course directory\n");
        std::exit(UsageExitCode);
    }
    if (args.isEmpty()) {
        return std::nullopt;
    }
    return args.front();
}

} // namespace

int main(int argc, char** argv) {
    SetIdentity();
    if (AsksForHelpOrVersion(argc, argv)) {
        QCoreApplication app(argc, argv);
        QCommandLineParser parser;
        Describe(parser);
        parser.process(app); // prints and exits
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    qvl::Translations::Install(QLocale::system());
    // A voice file opened in an earlier run opens without a walk over its frames.
    qvl::FrameIndexCache::Instance().SetFolder(qvl::ProgramCacheFolder());
    const std::optional<QString> dir = CourseDirArgument(app);
    if (dir) {
        const QByteArray path = QFile::encodeName(*dir);
        if (::chdir(path.constData()) != 0) {
            std::fprintf(stderr, "prjqvl: cannot use \"%s\" as the course directory: %s\n",
                         path.constData(), std::strerror(errno));
            return UsageExitCode;
        }
    }
    const std::string workingDir = std::filesystem::current_path().string();
    std::string folder = workingDir;
    if (!dir) {
        qvl::UserSettings settings;
        settings.OpenDefault();
        folder = qvl::StartFolder(workingDir, settings.String(qvl::CourseLauncher::FolderKey));
    }

    qvl::CourseLauncher launcher(&qvl::MediaPlayer::CreateDefault,
                                 [](qvl::UserSettings& settings) { settings.OpenDefault(); });
    // A desktop logging out or a system going down: save what a close would, without a
    // question or a box that nobody will answer, and end.
    const auto saveWithoutQuestions = [&launcher] {
        if (qvl::TFormMain* form = launcher.FormMain()) {
            form->SaveWithoutQuestions();
        }
        launcher.SaveWhatTheLearnerSet();
    };
    // A signal can come while a box of the start-up is open, before the main loop runs:
    // exit() then ends only the box's loop, so the main loop must not start at all.
    bool endRequested = false;
    const auto endNow = [&] {
        endRequested = true;
        saveWithoutQuestions();
        QCoreApplication::exit(0);
    };
    const qvl::ShutdownSignals shutdownSignals([&](int) { endNow(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest,
                     [&](QSessionManager&) { endNow(); });
    QObject::connect(&app, &QGuiApplication::saveStateRequest,
                     [&](QSessionManager&) { saveWithoutQuestions(); });
    if (!launcher.Open(folder)) {
        return UsageExitCode;
    }
    // Media keys and the desktop's media panel, where the desktop has a session bus.
    std::unique_ptr<qvl::MprisService> mpris;
    if (qvl::MprisService::SessionBusAvailable()) {
        mpris = std::make_unique<qvl::MprisService>(QDBusConnection::sessionBus(),
                                                    [&launcher] { return launcher.FormMain(); });
    }
    const int status = endRequested ? 0 : QApplication::exec();
    // The translators go while the application they were installed in is still there.
    qvl::Translations::Remove();
    return status;
}
