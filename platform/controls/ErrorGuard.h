#pragma once
#include "Error.h"
#include "ReadErrorText.h"
#include "TextCodec.h"

#include <QString>

#include <exception>
#include <functional>
#include <string_view>
#include <utility>

namespace qvl {

// The application's error box: title "PrjQVL", the error's text with a full stop added
// when it has none, an OK button. Bytes that do not print (NUL, other control bytes
// but the line break, bytes the codec could not read) show escaped as \xNN. A box whose text is already open is not stacked again
// (the box's own event loop lets the timer raise the same error meanwhile).
class ErrorBox {
  public:
    static void Show(const QString& message) noexcept;
    // The text of a raised error is bytes, shown whole as the text codec reads them.
    static void ShowRaised(std::string_view message) noexcept;
    static QString WithFullStop(const QString& message);
    static QString Escaped(const QString& message);
    // Tests collect the boxes instead of showing them; pass an empty function to undo.
    static void SetPresenter(std::function<void(const QString& text)> presenter);
};

// Runs one event handler; an exception it raises ends it and becomes one error box.
// Nothing escapes to the Qt event loop.
template <class F> void Guarded(F&& handler) noexcept {
    try {
        std::forward<F>(handler)();
    } catch (const ReadError& e) {
        ErrorBox::Show(ReadErrorText(e));
    } catch (const Error& e) {
        ErrorBox::ShowRaised(e.Text());
    } catch (const std::exception& e) {
        ErrorBox::ShowRaised(e.what());
    } catch (...) {
        ErrorBox::ShowRaised("Unknown error");
    }
}

} // namespace qvl
