#include "TextPane.h"

#include "FileAccess.h"
#include "ReadableFile.h"

#include <QPainter>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>

namespace qvl {

namespace {

const QString Crlf = QStringLiteral("\r\n");

// Characters that the document would take as block breaks of its own.
bool HasDocumentBreaks(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0x2029 || u == 0xFDD0 || u == 0xFDD1)
            return true;
    }
    return false;
}

// The bytes decoded; a text holding characters that the document would take as breaks
// of its own reads as GBK escapes instead (encoding says which), so that its bytes
// survive a save.
QString Readable(const std::string& bytes, TextEncoding& encoding) {
    if (encoding != TextEncoding::Gbk) {
        QString decoded = DecodeText(bytes, encoding);
        if (!HasDocumentBreaks(decoded))
            return decoded;
        encoding = TextEncoding::Gbk;
    }
    return DecodeText(bytes, encoding);
}

} // namespace

TextPane::TextPane(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Always shown, so that the wrap width does not depend on the text's length.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The document's own flag follows the undo history back to the clean state: it
    // tells unsaved edits, not whether the user edited.
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (!settingText_)
            modified_ = true;
    });
    connect(document(), &QTextDocument::modificationChanged, viewport(),
            [this] { viewport()->update(); });
}

template <class F> void TextPane::ForEachLine(F&& visit) const {
    auto* layout = qobject_cast<QPlainTextDocumentLayout*>(document()->documentLayout());
    QTextBlock block = document()->firstBlock();
    while (block.isValid()) {
        const QTextBlock next = block.next();
        if (layout)
            layout->ensureBlockLayout(block);
        const QTextLayout* lines = block.layout();
        const QString text = block.text();
        const int count = lines->lineCount();
        if (count == 0) {
            if ((next.isValid() || !text.isEmpty()) && !visit(QStringView(text)))
                return;
        }
        for (int i = 0; i < count; ++i) {
            const QTextLine line = lines->lineAt(i);
            const bool lastDisplayed = !next.isValid() && i == count - 1;
            if (lastDisplayed && line.textLength() == 0)
                break;
            if (!visit(QStringView(text).mid(line.textStart(), line.textLength())))
                return;
        }
        block = next;
    }
}

int TextPane::LineCount() const {
    int count = 0;
    ForEachLine([&](QStringView) {
        ++count;
        return true;
    });
    return count;
}

TextEncoding TextPane::ByteEncoding() const {
    return IsMarkedEncoding(encoding_) ? TextEncoding::Utf8 : encoding_;
}

std::vector<std::string> TextPane::Lines() const {
    std::vector<std::string> lines;
    const TextEncoding encoding = ByteEncoding();
    ForEachLine([&](QStringView line) {
        lines.push_back(EncodeText(line.toString(), encoding));
        return true;
    });
    return lines;
}

QString TextPane::LineText(int index) const {
    if (index < 0)
        return {};
    QString result;
    int current = 0;
    // Stops at the line asked for: the title needs only the first of a long text's lines.
    ForEachLine([&](QStringView line) {
        if (current++ < index)
            return true;
        result = line.toString();
        return false;
    });
    return result;
}

std::string TextPane::Line(int index) const {
    return EncodeText(LineText(index), ByteEncoding());
}

std::string TextPane::TitleLine(int index) const {
    const QString line = LineText(index);
    return IsMarkedEncoding(encoding_) ? EncodeInCodePage(line) : EncodeText(line, encoding_);
}

QString TextPane::PlainText() const {
    QString text;
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
        if (block != document()->firstBlock())
            text += Crlf;
        text += block.text();
    }
    return text;
}

std::string TextPane::Text() const {
    return EncodeText(PlainText(), ByteEncoding());
}

std::string TextPane::FileBytes() const {
    return EncodeText(PlainText(), encoding_);
}

bool TextPane::Replace(QString decoded, TextEncoding encoding) {
    encoding_ = encoding;
    // The document splits at CR LF, lone CR and lone LF alike; compare in that form.
    decoded.replace(Crlf, QStringLiteral("\n"));
    decoded.replace(u'\r', u'\n');
    QString current = PlainText();
    current.replace(Crlf, QStringLiteral("\n"));
    if (decoded == current)
        return false;
    settingText_ = true;
    setPlainText(decoded);
    settingText_ = false;
    return true;
}

void TextPane::SetText(const std::string& bytes) {
    // All-ASCII text reads the same in both encodings: keep the one typed text will get.
    TextEncoding encoding = IsAscii(bytes) ? ByteEncoding() : DetectEncoding(bytes);
    QString decoded = Readable(bytes, encoding);
    // A marked text's bytes are UTF-8: valid UTF-8 keeps the text's own encoding.
    if (IsMarkedEncoding(encoding_) && encoding == TextEncoding::Utf8)
        encoding = encoding_;
    if (Replace(std::move(decoded), encoding)) {
        modified_ = false;
        document()->setModified(false);
    }
}

void TextPane::Clear() {
    SetText({});
    encoding_ = TextEncoding::Gbk;
}

bool TextPane::Modified() const {
    return modified_;
}

void TextPane::SetModified(bool modified) {
    modified_ = modified;
}

bool TextPane::HasUnsavedEdits() const {
    return document()->isModified();
}

void TextPane::LoadFromFile(const std::string& path) {
    const std::string bytes = ReadFileBytes(path, TextFileCap);
    TextEncoding encoding = IsAscii(bytes) ? TextEncoding::Gbk : DetectEncoding(bytes);
    QString decoded = Readable(bytes, encoding);
    Replace(std::move(decoded), encoding);
    modified_ = false;
    document()->setModified(false);
}

void TextPane::SaveToFile(const std::string& path) {
    ReplaceFileAtomically(path, FileBytes());
    document()->setModified(false);
}

void TextPane::paintEvent(QPaintEvent* event) {
    QPlainTextEdit::paintEvent(event);
    if (!HasUnsavedEdits())
        return;
    // A small folded corner at the top right; it takes no room from the text's layout.
    constexpr int size = 9;
    const int right = viewport()->width();
    QPainter painter(viewport());
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Highlight));
    const QPoint corner[] = {{right - size, 0}, {right, 0}, {right, size}};
    painter.drawPolygon(corner, 3);
}

TextEncoding TextPane::Encoding() const {
    return encoding_;
}

} // namespace qvl
