#pragma once
#include <QString>
#include <QWidget>

#include <vector>

namespace qvl {

// Bars of values over labels, drawn with a few lines of painting: a title, a value axis
// from zero to the largest value (or a fixed top), every bar's label where there is room.
class BarChart : public QWidget {
  public:
    struct Bar {
        QString Label;
        double Value = 0.0;
    };

    explicit BarChart(QWidget* parent = nullptr);

    void SetTitle(const QString& title);
    // topValue 0: the largest value is the top.
    void SetBars(std::vector<Bar> bars, double topValue = 0.0);
    const std::vector<Bar>& Bars() const { return bars_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString title_;
    std::vector<Bar> bars_;
    double top_ = 0.0;
};

} // namespace qvl
