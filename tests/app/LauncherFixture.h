#pragma once
#include "CourseLauncher.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>
#include <string>

namespace qvl {

// A launcher over players on a manual clock and one settings file of the test's own;
// the folder dialog answers with Chosen and counts its calls.
class LauncherFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // A launcher of a run of the program (the next run's reads what this one wrote).
    void NewRun();

    std::string Folder(const char* name) const { return (Root / name).string(); }
    std::string Remembered() const;

    QTemporaryDir Temp;
    std::filesystem::path Root;
    std::string SettingsFile;
    std::unique_ptr<CourseLauncher> Launcher;
    QStringList Boxes;
    QString Chosen;
    QString DialogStartedIn;
    int DialogCalls = 0;
};

} // namespace qvl
