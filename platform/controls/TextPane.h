#pragma once
#include "TextCodec.h"

#include <QPlainTextEdit>

#include <string>
#include <vector>

namespace qvl {

// The multi-line text pane: word wrap, a vertical scroll bar, lines as displayed.
// Texts are bytes; the pane remembers the encoding its text came in and saves with it.
// Text that is all ASCII proves nothing, so it keeps GBK, the system's code page, for
// what is typed later (and so does an empty pane). A text that came in a marked
// encoding (UTF-16, UTF-8 with a mark) is saved in it again, while its lines and text
// as bytes (Lines, Line, Text, SetText) are UTF-8, which the reflow reads like any
// 8-bit text.
class TextPane : public QPlainTextEdit {
  public:
    explicit TextPane(QWidget* parent = nullptr);

    // Displayed lines at the pane's width and font now; the empty last displayed line
    // is not counted, an empty pane has none. A pane not yet given a width does not wrap.
    int LineCount() const;
    std::vector<std::string> Lines() const;
    std::string Line(int index) const; // "" past the end
    // The line in the system's code page, as a title is stored: the pane's own bytes for
    // an 8-bit text, else GBK where it can be encoded (EncodeInCodePage).
    std::string TitleLine(int index) const;

    std::string Text() const; // bytes, CR LF breaks
    // CR LF, lone CR and lone LF each become one break. Clears Modified when the text
    // changes; the text the pane already holds leaves the flag alone.
    void SetText(const std::string& bytes);
    void Clear(); // as SetText(""), and back to GBK for what is typed next

    // Set by every edit of the user's, undo and redo included; cleared only by the
    // program (SetModified, or a text set that changes the text).
    bool Modified() const;
    void SetModified(bool modified);
    // Whether the user's edits since the text was set, loaded or saved are still in it;
    // undoing them all clears it. A mark in the pane's corner shows it.
    bool HasUnsavedEdits() const;

    // Whole file as bytes; CR LF, lone CR and lone LF become one break each. Only a
    // regular file of at most TextFileCap bytes is read; anything else throws
    // qvl::ReadError ("Cannot open file \"<path>\". <reason>"). Clears Modified.
    void LoadFromFile(const std::string& path);
    // Text byte for byte with CR LF breaks, nothing added, through the atomic replace.
    // Throws qvl::Error("Cannot create file \"<path>\". <reason>"). Modified stays;
    // the edits count as saved.
    void SaveToFile(const std::string& path);

    TextEncoding Encoding() const;
    // The bytes SaveToFile writes.
    std::string FileBytes() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString PlainText() const;
    // Each displayed line in order, the empty last one left out, while visit returns true.
    template <class F> void ForEachLine(F&& visit) const;
    QString LineText(int index) const;
    // The encoding of the pane's text as bytes: UTF-8 for a marked encoding.
    TextEncoding ByteEncoding() const;
    // Returns whether the pane's text changed.
    bool Replace(QString decoded, TextEncoding encoding);

    TextEncoding encoding_ = TextEncoding::Gbk;
    bool modified_ = false;
    bool settingText_ = false; // a change of the program's, not an edit
};

} // namespace qvl
