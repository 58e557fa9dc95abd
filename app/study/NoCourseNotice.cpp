#include "NoCourseNotice.h"

#include "Placement.h"
#include "WindowFonts.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qvl {

NoCourseNotice::NoCourseNotice() {
    setObjectName(QStringLiteral("CourseNotice"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    Text = Named(new QLabel, "CourseNoticeText");
    Text->setWordWrap(true);
    Text->setTextFormat(Qt::PlainText);
    Text->setFont(UiFont(14));
    column->addWidget(Text);
    //: A button shown when the folder holds no course: opens a folder chooser.
    OpenButton = Named(new QPushButton(tr("Open course folder…")), "OpenCourseButton");
    OpenButton->setFont(UiFont(14));
    column->addWidget(OpenButton, 0, Qt::AlignLeft);
    column->addStretch(1);
    hide();
}

void NoCourseNotice::ShowFor(const std::string& courseDir) {
    //: Shown in place of the texts when the folder (%1) holds no course; the file and
    //: folder names stay as they are.
    Text->setText(tr("There is no course in the folder \"%1\".\n\nA course folder holds the "
                     "lessons' voice files (*.mp3), the lesson table prjqvl.ini and the "
                     "book folders qvl1 to qvl4. Open the folder where your course is.")
                      .arg(QFile::decodeName(QByteArray::fromStdString(courseDir))));
    show();
}

} // namespace qvl
