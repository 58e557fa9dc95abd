#include "ErrorGuard.h"

#include "TextCodec.h"

#include <QApplication>
#include <QMessageBox>
#include <QSet>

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

} // namespace

QString ErrorBox::WithFullStop(const QString& message) {
    return message.endsWith(u'.') ? message : message + u'.';
}

void ErrorBox::SetPresenter(std::function<void(const QString& text)> presenter) {
    Presenter() = std::move(presenter);
}

void ErrorBox::Show(const QString& message) noexcept {
    try {
        const QString text = WithFullStop(message);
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
            QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("PrjQVL"), text,
                                  QMessageBox::Ok);
    } catch (...) {
        // Showing an error must not raise one: there is nobody left to tell.
    }
}

void ErrorBox::ShowRaised(const char* message) noexcept {
    try {
        Show(DecodeAuto(message ? message : ""));
    } catch (...) {
    }
}

} // namespace qvl
