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

    // Tests answer the questions instead of a user: Yes/No questions here, those with
    // Cancel below. Pass an empty function to undo.
    static void SetPresenter(std::function<bool(const QString& question)> presenter);
    static void SetChoicePresenter(std::function<Answer(const QString& question)> presenter);
};

} // namespace qvl
