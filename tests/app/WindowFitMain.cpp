/*
 * Test runner that describes one made-up screen to Qt and then runs the tests on it. The size goes
 * into a JSON file for the offscreen platform, and the scale goes in through the environment.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>

// QVL_TEST_SCREEN ("1024x600@2": width, height, scale factor) names the one screen of
// the offscreen platform the windows are tried on.
int main(int argc, char** argv) {
    const QString screen = qEnvironmentVariable("QVL_TEST_SCREEN", QStringLiteral("1280x800@1"));
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)@(\\d+)$")).match(screen);
    if (!m.hasMatch()) {
        std::fprintf(stderr, "QVL_TEST_SCREEN must read WIDTHxHEIGHT@SCALE\n");
        return 2;
    }
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        return 2;
    }
    file.write(QStringLiteral("{ \"screens\": [ { \"name\": \"screen\", \"x\": 0, \"y\": 0, "
                              "\"width\": %1, \"height\": %2, \"logicalDpi\": 96, "
                              "\"logicalBaseDpi\": 96, \"dpr\": 1 } ] }\n")
                   .arg(m.captured(1), m.captured(2))
                   .toUtf8());
    file.close();
    // Both variables have to be set before QApplication is constructed, because it loads the
    // platform and reads the scale then.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    qputenv("QT_SCALE_FACTOR", m.captured(3).toUtf8());
    QApplication app(argc, argv);
    // Closing the windows in one test must not make the application quit under the next.
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
