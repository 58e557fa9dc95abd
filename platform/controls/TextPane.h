#pragma once
#include "TextCodec.h"

#include <QPlainTextEdit>

#include <string>
#include <vector>

namespace qvl {

// The multi-line text pane: word wrap, a vertical scroll bar, lines as displayed.
// Texts are bytes; the pane remembers the encoding its text came in and saves with it
// (GBK for text typed into a pane that had no file).
class TextPane : public QPlainTextEdit {
public:
    explicit TextPane(QWidget* parent = nullptr);

    // Displayed lines at the pane's width and font now; the empty last displayed line
    // is not counted, an empty pane has none.
    int LineCount() const;
    std::vector<std::string> Lines() const;
    std::string Line(int index) const; // "" past the end

    std::string Text() const; // bytes, CR LF breaks
    void SetText(const std::string& bytes); // clears Modified when the text changes
    void Clear();

    bool Modified() const;
    void SetModified(bool modified);

    // Whole file as bytes; CR LF, lone CR and lone LF become one break each.
    // Throws qvl::Error("Cannot open file \"<path>\". <reason>").
    void LoadFromFile(const std::string& path);
    // Text byte for byte with CR LF breaks, nothing added, through the atomic replace.
    // Throws qvl::Error("Cannot create file \"<path>\". <reason>").
    void SaveToFile(const std::string& path) const;

    TextEncoding Encoding() const;
};

} // namespace qvl
