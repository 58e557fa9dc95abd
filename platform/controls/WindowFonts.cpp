/*
 * Builds the interface and Chinese fonts and squeezes a window's captions into their fixed widths.
 * FitCaptions sets a narrower font on the window, measures the child captions through CaptionsFit,
 * and repeats until they fit or the limit is reached.
 */
#include "WindowFonts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QStringList>
#include <QStyle>
#include <QWidget>

namespace qvl {

namespace {

constexpr int NarrowestStretch = 70; // percent; narrower stops being readable
constexpr int ButtonPadding = 6;     // room between a caption and the button's edges

int CaptionWidth(const QWidget& widget, const QString& text) {
    return widget.fontMetrics().horizontalAdvance(text);
}

// A check box needs its indicator and the spacing beside the text, taken from the style in use;
// other buttons need the text and fixed padding.
int NeededWidth(const QAbstractButton& button) {
    const int text = CaptionWidth(button, button.text());
    if (qobject_cast<const QCheckBox*>(&button) != nullptr) {
        const QStyle* style = button.style();
        return style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &button) +
               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &button) + text;
    }
    return text + ButtonPadding;
}

bool CaptionsFit(const QWidget& window) {
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (NeededWidth(*button) > button->width()) {
            return false;
        }
    }
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (CaptionWidth(*label, label->text()) > label->width()) {
            return false;
        }
    }
    return true;
}

} // namespace

QFont UiFont(int pixelSize) {
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    return font;
}

QFont CjkFont(int pixelSize) {
    QFont font;
    font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC"),
                      QStringLiteral("WenQuanYi Zen Hei")});
    font.setPixelSize(pixelSize);
    // Texts keep their natural width whatever the window's captions need.
    font.setStretch(QFont::Unstretched);
    return font;
}

void FitCaptions(QWidget& window) {
    QFont font = window.font();
    // Tries 100, 98 and so on down to 70 percent. If even 70 does not fit, the window keeps that
    // narrowest font.
    for (int stretch = QFont::Unstretched; stretch >= NarrowestStretch; stretch -= 2) {
        font.setStretch(stretch);
        // The font must be set before measuring: the children inherit it, and CaptionsFit reads
        // their own metrics. Widths must already be laid out.
        window.setFont(font);
        if (CaptionsFit(window)) {
            return;
        }
    }
}

} // namespace qvl
