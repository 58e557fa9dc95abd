#pragma once
#include <QCoreApplication>
#include <QWidget>

#include <string>

class QLabel;
class QPushButton;

namespace qvl {

// Shown in place of the study window's panes when its folder holds no course: what a
// course folder holds, and a way to open another.
class NoCourseNotice : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(NoCourseNotice)

  public:
    NoCourseNotice();

    void ShowFor(const std::string& courseDir);

    QLabel* Text = nullptr;
    QPushButton* OpenButton = nullptr; // "Open course folder…"
};

} // namespace qvl
