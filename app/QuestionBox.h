#pragma once
#include <QString>

#include <functional>

namespace qvl {

// A question titled "PrjQVL".
class QuestionBox {
  public:
    enum class Answer { Yes, No, Cancel };

    // Yes or No; No is the default answer.
    static bool Ask(const QString& question);
    // Yes, No or Cancel; Cancel is the default answer, and Escape gives it too.
    static Answer AskWithCancel(const QString& question);

    // Tests answer the questions instead of a user; cancellable tells the two kinds
    // apart (a Cancel to a Yes/No question reads as No). Pass an empty function to undo.
    static void SetPresenter(
        std::function<Answer(const QString& question, bool cancellable)> presenter);
};

} // namespace qvl
