#pragma once
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace qvl {

struct VoiceLevels;

// The sound of a voice file, drawn from its analysis peaks in two strips: on top an
// overview of the whole file with the lesson's marks, other lessons' spans and the
// playing position; below a zoomed view of a few seconds around the position or the
// mark being worked on. A click seeks; a mark's edge can be dragged. Times in ms.
class Waveform : public QWidget {
  public:
    enum class Mark { Start, End };
    struct Span {
        int32_t StartMs = 0;
        int32_t EndMs = 0;
        QString Label;
        bool operator==(const Span&) const = default;
    };

    static constexpr int OverviewHeight = 36;
    static constexpr int StripGap = 4;
    static constexpr int ZoomMs = 6000;

    explicit Waveform(QWidget* parent = nullptr);

    // Null: no levels yet; only the marks and the position are drawn.
    void SetLevels(std::shared_ptr<const VoiceLevels> levels);
    const std::shared_ptr<const VoiceLevels>& Levels() const { return levels_; }
    // The file's length when there are no levels to tell it.
    void SetLengthMs(int32_t lengthMs);
    void SetMarks(int32_t startMs, int32_t endMs);
    void SetSpans(std::vector<Span> spans);
    // Moves the position; only the strips of the old and the new place repaint.
    void SetPosition(int32_t ms);
    // Centres the zoomed view on a mark being worked on.
    void FocusOn(int32_t ms);
    int32_t ZoomStartMs() const { return zoomStart_; }

    // A click away from a mark's edge.
    std::function<void(int32_t ms)> OnSeek;
    // A mark's edge dragged to ms; finished on the release.
    std::function<void(Mark mark, int32_t ms, bool finished)> OnMarkDragged;

    // Where a time is drawn in each strip, for the tests and the mouse.
    int OverviewX(int32_t ms) const;
    int ZoomX(int32_t ms) const;
    QRect OverviewRect() const;
    QRect ZoomRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    int32_t LengthMs() const;
    int32_t TimeAt(QPoint at, bool zoom) const;
    bool MarkEdgeAt(QPoint at, Mark& mark) const;
    void UpdatePositionStrips(int32_t ms);
    void KeepInZoom(int32_t ms);
    void RebuildOverview();
    void DrawPeaks(QPainter& painter, const QRect& rect, int64_t firstFrame, int64_t frames,
                   bool allowCoarse) const;
    void DrawOverlays(QPainter& painter, const QRect& rect, int32_t fromMs, int32_t toMs) const;

    std::shared_ptr<const VoiceLevels> levels_;
    float scale_ = 1.0F; // the file's loudest peak fills the strip
    int32_t lengthMs_ = 0;
    int32_t markStart_ = 0;
    int32_t markEnd_ = 0;
    int32_t position_ = 0;
    int32_t zoomStart_ = 0;
    std::vector<Span> spans_;
    QPixmap overview_; // the whole file's peaks, drawn once per file and size
    bool dragging_ = false;
    bool dragInZoom_ = false;
    Mark dragged_ = Mark::Start;
};

} // namespace qvl
