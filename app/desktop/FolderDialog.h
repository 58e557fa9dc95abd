#pragma once
#include <QString>

#include <functional>

class QWidget;

namespace qvl {

// The desktop's standard folder dialog, asking for a course folder.
class FolderDialog {
  public:
    // The chosen folder, or an empty string when the user cancelled.
    static QString Choose(QWidget* parent, const QString& startIn);
    // Tests choose instead of a user; pass an empty function to undo.
    static void SetPresenter(std::function<QString(const QString& startIn)> presenter);
};

} // namespace qvl
