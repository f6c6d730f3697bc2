#pragma once
// Qt's own texts (standard buttons, context menus, file dialogs) in the
// candidate's language: the system's, Chinese where the system names none.
// The screens' own texts are Chinese already.
#include <QLocale>

class QCoreApplication;
class QTranslator;

namespace velmora {

// Installs Qt's translation for `system` on `app`; returns it (owned by
// `app`), or nullptr when none is installed for that language.
QTranslator *installQtTranslations(QCoreApplication &app, const QLocale &system = QLocale::system());

} // namespace velmora
