#pragma once
#include <QString>
#include <QWidget>

#include <vector>

class QAbstractScrollArea;

namespace qvl {

// A cover over a text pane that hides its text without touching it: a grey bar for each
// sentence (as long as the sentence is heard), the one being heard lit, and, on demand,
// the words of one sentence. While it covers, the pane gets no typing, pasting, dropping
// or clicking, so what it hides can be neither changed nor marked as changed; its text,
// cursor, selection and scroll stay as they were. It follows the pane's size.
class TextCover : public QWidget {
  public:
    explicit TextCover(QAbstractScrollArea* pane);

    void Cover(bool on);
    bool Covering() const { return !isHidden(); }

    // The sentences' lengths, in any unit; the bars keep their ratios.
    void SetSentences(std::vector<int> lengths);
    void SetLit(int sentence); // -1: none
    int Lit() const { return lit_; }
    // Words shown above the bars; empty: none.
    void ShowText(const QString& text);
    const QString& ShownText() const { return text_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QAbstractScrollArea* pane_;
    std::vector<int> lengths_;
    int lit_ = -1;
    QString text_;
};

} // namespace qvl
