/*
 * Keeps up to three translators installed in the application: English plurals, the program's own
 * words and Qt's words. Qt asks the translator installed last first, so the order in Install
 * decides which one answers. The translators are owned by one static holder, which Remove empties
 * and Install refills.
 */
#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace qvl {

namespace {

struct Installed {
    std::unique_ptr<QTranslator> Plurals;
    std::unique_ptr<QTranslator> Program;
    std::unique_ptr<QTranslator> Qt;
};

Installed& Current() {
    static Installed installed;
    return installed;
}

} // namespace

bool Translations::Install(const QLocale& locale) {
    // A second Install replaces the first set instead of stacking on it.
    Remove();
    // The English plural forms ("1 lesson", "2 lessons") under every language; a
    // translation installed after it answers first.
    auto plurals = std::make_unique<QTranslator>();
    if (plurals->load(QStringLiteral(":/i18n/plurals_en.qm"))) {
        QCoreApplication::installTranslator(plurals.get());
        Current().Plurals = std::move(plurals);
    }
    auto program = std::make_unique<QTranslator>();
    // Built from translations/*.ts into the program's resources.
    if (!program->load(locale, QStringLiteral("prjqvl"), QStringLiteral("_"),
                       QStringLiteral(":/i18n"))) {
        // The plurals stay installed, and Qt's words are not loaded, so dialog buttons do not
        // change language alone.
        return false;
    }
    QCoreApplication::installTranslator(program.get());
    Current().Program = std::move(program);
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt.get());
        Current().Qt = std::move(qt);
    }
    return true;
}

void Translations::Remove() {
    // Last installed goes first, and each is taken out of the application before it is deleted.
    for (std::unique_ptr<QTranslator>* t : {&Current().Qt, &Current().Program, &Current().Plurals}) {
        if (*t) {
            QCoreApplication::removeTranslator(t->get());
            t->reset();
        }
    }
}

} // namespace qvl
