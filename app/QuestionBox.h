#pragma once
#include <QString>

#include <functional>

namespace qvl {

// A yes/no question titled "PrjQVL"; No is the default answer.
class QuestionBox {
  public:
    static bool Ask(const QString& question);
    // Tests answer the questions instead of a user; pass an empty function to undo.
    static void SetPresenter(std::function<bool(const QString& question)> presenter);
};

} // namespace qvl
