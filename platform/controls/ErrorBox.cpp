#include "ErrorGuard.h"

#include "ErrorText.h"
#include "TextCodec.h"

#include <QApplication>
#include <QMessageBox>
#include <QSet>
#include <QWidget>

namespace qvl {

namespace {

std::function<void(const QString&)>& Presenter() {
    static std::function<void(const QString&)> presenter;
    return presenter;
}

QSet<QString>& OpenTexts() {
    static QSet<QString> texts;
    return texts;
}

// The window the box belongs to, so a window manager keeps the box above it: the active
// one, else (at start-up, before any window is active) the first shown window.
QWidget* BoxParent() {
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowType() == Qt::Window)
            return w;
    }
    return nullptr;
}

} // namespace

QString ErrorBox::WithFullStop(const QString& message) {
    if (message.endsWith(u'.') || message.endsWith(u'。'))
        return message;
    // In the Chinese translation a message that ends in Chinese takes the Chinese full
    // stop; untranslated, every message keeps the plain one.
    const bool chinese =
        ErrorTextTranslated() && !message.isEmpty() && message.back().unicode() >= 0x2E80;
    return message + (chinese ? u'。' : u'.');
}

QString ErrorBox::Escaped(const QString& message) {
    QString text;
    text.reserve(message.size());
    for (const QChar c : message) {
        const char16_t u = c.unicode();
        int byte = -1;
        if ((u < 0x20 && u != u'\n') || u == 0x7F)
            byte = u;
        else if (u >= 0xF780 && u < 0xF800) // a byte the codec could not read
            byte = 0x80 + (u - 0xF780);
        if (byte < 0)
            text += c;
        else
            text += QStringLiteral("\\x") +
                    QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    }
    return text;
}

void ErrorBox::SetPresenter(std::function<void(const QString& text)> presenter) {
    Presenter() = std::move(presenter);
}

void ErrorBox::Show(const QString& message) noexcept {
    try {
        const QString text = WithFullStop(Escaped(ErrorText(message)));
        if (OpenTexts().contains(text))
            return;
        OpenTexts().insert(text);
        struct Closed {
            const QString& text;
            ~Closed() { OpenTexts().remove(text); }
        } closed{text};
        if (Presenter())
            Presenter()(text);
        else
            QMessageBox::critical(BoxParent(), QStringLiteral("PrjQVL"), text, QMessageBox::Ok);
    } catch (...) {
        // Showing an error must not raise one: there is nobody left to tell.
    }
}

void ErrorBox::ShowRaised(std::string_view message) noexcept {
    try {
        Show(DecodeAuto(message));
    } catch (...) {
    }
}

} // namespace qvl
