/*
 * Loads the study window's state from the settings into the live widgets once, in the constructor,
 * and writes it back piece by piece. Check boxes are stored on each toggle; the lesson, window
 * places and splitters are stored when a hide event reaches the event filter or when Save is
 * called. Restoring needs to come before the study window's first show, because the lesson is only
 * left in StartRow, which that show reads to select the row.
 */
#include "StudyMemory.h"

#include "LessonTable.h"
#include "ProgramState.h"
#include "UqvlMain.h"
#include "UqvlSet.h"
#include "UserSettings.h"
#include "WindowPlacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QListWidget>
#include <QSplitter>
#include <QStringList>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qvl {

namespace {

constexpr const char* BookKey = "Study/Book";
constexpr const char* LessonKey = "Study/Lesson";
constexpr const char* MainGeometryKey = "Windows/Main";
constexpr const char* MainMaximizedKey = "Windows/MainMaximized";
constexpr const char* EditorPositionKey = "Windows/Editor";
constexpr const char* ColumnSplitterKey = "Windows/ColumnSplitter";
constexpr const char* PaneSplitterKey = "Windows/PaneSplitter";

// "x,y,w,h" (or "x,y"): every part a number, else nothing.
std::optional<std::vector<int>> Numbers(const std::string& text, int count) {
    // An empty text still splits into one empty part, so it fails the count; "10,20" passes for a
    // count of 2 and gives nothing for 4.
    const QStringList parts = QString::fromStdString(text).split(u',');
    if (parts.size() != count) {
        return std::nullopt;
    }
    std::vector<int> numbers;
    for (const QString& part : parts) {
        bool ok = false;
        numbers.push_back(part.trimmed().toInt(&ok));
        if (!ok) {
            return std::nullopt;
        }
    }
    return numbers;
}

std::string Text(const std::vector<int>& numbers) {
    QStringList parts;
    for (int n : numbers) {
        parts.append(QString::number(n));
    }
    return parts.join(u',').toStdString();
}

} // namespace

StudyMemory::StudyMemory(TFormMain& formMain, TFormSet& formSet, UserSettings& settings)
    : formMain_(&formMain), formSet_(&formSet), settings_(settings) {
    Restore();
    const std::pair<QCheckBox*, const char*> boxes[] = {
        {formMain.CheckBox2, "Study/Title"},
        {formMain.CheckAMET, "Study/AMT"},
        {formMain.CheckBox1, "Study/Repeat"},
        {formSet.CheckBox1, "Editor/Auto"},
    };
    for (const auto& [box, key] : boxes) {
        // Set before the connection below exists, so restoring a box does not write its value
        // straight back. A box with no stored value keeps the state it was built with.
        box->setChecked(settings_.Bool(key, box->isChecked()));
        connect(box, &QCheckBox::toggled, this,
                [this, key = key](bool on) { settings_.SetBool(key, on); });
    }
    formMain.installEventFilter(this);
    formSet.installEventFilter(this);
}

void StudyMemory::Restore() {
    TFormMain& main = *formMain_;
    // The default -1 lies outside the valid range and means that no book is stored; the chooser
    // then keeps its initial entry.
    const int book = settings_.Int(BookKey, -1, 0, BookCount - 1);
    if (book >= 0) {
        // A program change does not emit activated, so no lesson list is built here.
        main.ComboBox1->setCurrentIndex(book);
        main.StartRow = settings_.Int(LessonKey, 0, 0, UsedSlotCount(book) - 1);
    }

    if (const auto r = Numbers(settings_.String(MainGeometryKey), 4)) {
        const QRect saved((*r)[0], (*r)[1], (*r)[2], (*r)[3]);
        if (saved.width() > 0 && saved.height() > 0) {
            QRect placed = main.geometry();
            placed.setSize(saved.size());
            // A place on no screen any more is dropped; the size is kept as far as it fits.
            if (ScreenHolding(saved) != nullptr) {
                placed.moveTopLeft(saved.topLeft());
            } else {
                // setSize grows the rectangle from its top left corner, so it is centred again on
                // the window's present middle.
                placed.moveCenter(main.geometry().center());
            }
            main.setGeometry(KeptInside(placed, AvailableAreaFor(placed)));
        }
    }
    // Comes after setGeometry, so that leaving the maximized state returns to the restored size.
    if (settings_.Bool(MainMaximizedKey, false)) {
        main.setWindowState(main.windowState() | Qt::WindowMaximized);
    }
    main.Splitter2->restoreState(QByteArray::fromStdString(settings_.Bytes(ColumnSplitterKey)));
    main.Splitter1->restoreState(QByteArray::fromStdString(settings_.Bytes(PaneSplitterKey)));

    if (const auto p = Numbers(settings_.String(EditorPositionKey), 2)) {
        const QRect saved(QPoint((*p)[0], (*p)[1]), formSet_->frameGeometry().size());
        if (ScreenHolding(saved) != nullptr) {
            formSet_->PlaceAt(KeptInside(saved, AvailableAreaFor(saved)).topLeft());
        }
    }
}

void StudyMemory::Save() {
    TFormMain& main = *formMain_;
    const int row = main.ListBox1->currentRow();
    // With no lesson selected, as when the folder holds no course, the book and lesson stored
    // earlier stay.
    if (row >= 0) {
        // CurBook is the book the listed rows belong to; the editable chooser may hold text that
        // matches no book.
        settings_.SetInt(BookKey, main.State.CurBook);
        settings_.SetInt(LessonKey, row);
    }
    // The size outside the maximized state; geometry() would store the full screen as the normal
    // size.
    const QRect r = main.normalGeometry();
    settings_.SetString(MainGeometryKey, Text({r.x(), r.y(), r.width(), r.height()}));
    settings_.SetBool(MainMaximizedKey, main.isMaximized());
    settings_.SetBytes(ColumnSplitterKey, main.Splitter2->saveState().toStdString());
    settings_.SetBytes(PaneSplitterKey, main.Splitter1->saveState().toStdString());
    if (formSet_ && formSet_->isVisible()) {
        SaveEditor();
    }
}

void StudyMemory::SaveEditor() {
    // pos() includes the window frame, which is why Restore pairs it with the size from
    // frameGeometry().
    const QPoint p = formSet_->pos();
    settings_.SetString(EditorPositionKey, Text({p.x(), p.y()}));
}

bool StudyMemory::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide) {
        if (watched == formMain_ && formMain_) {
            Save();
        } else if (watched == formSet_ && formSet_) {
            SaveEditor();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qvl
