#pragma once
#include "TextCodec.h"

#include <QString>

#include <exception>
#include <functional>
#include <utility>

namespace qvl {

// The application's error box: title "PrjQVL", the error's text with a full stop added
// when it has none, an OK button. A box whose text is already open is not stacked again
// (the box's own event loop lets the timer raise the same error meanwhile).
class ErrorBox {
  public:
    static void Show(const QString& message) noexcept;
    // The text of a raised error is bytes, shown as the text codec reads them.
    static void ShowRaised(const char* message) noexcept;
    static QString WithFullStop(const QString& message);
    // Tests collect the boxes instead of showing them; pass an empty function to undo.
    static void SetPresenter(std::function<void(const QString& text)> presenter);
};

// Runs one event handler; an exception it raises ends it and becomes one error box.
// Nothing escapes to the Qt event loop.
template <class F> void Guarded(F&& handler) noexcept {
    try {
        std::forward<F>(handler)();
    } catch (const std::exception& e) {
        ErrorBox::ShowRaised(e.what());
    } catch (...) {
        ErrorBox::ShowRaised("Unknown error");
    }
}

} // namespace qvl
