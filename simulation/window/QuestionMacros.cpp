// 工具→宏: 录制新宏 keeps the steps taken until 停止录制, 宏 runs or deletes
// them, and a macro's Ctrl+ shortcut runs it from the sheet.
#include "Commands.h"
#include "QuestionWindow.h"
#include "dialogs/Dialogs.h"

#include <QAction>
#include <QEvent>
#include <functional>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>

#include "Clock.h"

using velmora::formula::CellRef;
using velmora::formula::cellName;

namespace {

// Ctrl+letter (Shift+ for a capital) on the sheet: a macro's shortcut wins over the menus'.
class MacroKeys : public QObject {
public:
    MacroKeys(QObject *parent, std::function<bool(const QString &)> run) : QObject(parent), m_run(std::move(run)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
        if (key->key() < Qt::Key_A || key->key() > Qt::Key_Z || !(mods & Qt::ControlModifier) || (mods & (Qt::AltModifier | Qt::MetaModifier)))
            return QObject::eventFilter(watched, event);
        QChar letter = QChar(u'a' + (key->key() - Qt::Key_A));
        if (mods & Qt::ShiftModifier)
            letter = letter.toUpper();
        if (event->type() == QEvent::ShortcutOverride) {
            // Taken as a key press (not the menu's shortcut) when a macro has it.
            if (m_run(QStringLiteral("?") + letter)) {
                event->accept();
                return true;
            }
            return false;
        }
        return m_run(QString(letter));
    }

private:
    std::function<bool(const QString &)> m_run;
};

} // namespace

void QuestionWindow::bindMacroCommands()
{
    Commands &c = *m_commands;
    auto active = [this] { return cellName(CellRef{m_view->currentIndex().row(), m_view->currentIndex().column()}); };
    c.bind(QStringLiteral("actionMacros"), [this, active] {
        const QString step = dialogs::macroList(this, m_editor.book().extras().macros, active());
        if (!step.isEmpty() && !runStep(step))
            refuseEntry(m_stepError);
    });
    c.bind(QStringLiteral("actionRecordMacro"), [this, active] {
        if (m_recording) {
            stopRecording();
            return;
        }
        QStringList taken;
        for (const auto &m : m_editor.book().extras().macros)
            taken << m.name;
        QString user = m_editor.book().options().value(QStringLiteral("username"));
        if (user.isEmpty())
            user = qEnvironmentVariable("USERNAME", qEnvironmentVariable("USER"));
        const QString description = QStringLiteral("宏由 %1 录制，时间: %2")
                                        .arg(user, velmora::formula::sheetNow().date().toString(QStringLiteral("yyyy-M-d")));
        dialogs::MacroSettings settings;
        if (!dialogs::recordMacro(this, taken, description, &settings))
            return;
        m_recording = true;
        m_recordingMacro = {settings.name, settings.key, settings.description, active(), {}};
        showStopRecording(true);
    });
    c.bind(QStringLiteral("actionStopRecording"), [this] { stopRecording(); });
    m_view->installEventFilter(new MacroKeys(this, [this, active](const QString &what) {
        const bool asking = what.startsWith(u'?');
        const QString letter = asking ? what.mid(1) : what;
        for (const auto &m : m_editor.book().extras().macros) {
            if (m.key == letter) {
                if (!asking && !runStep(QStringLiteral("runmacro %1 at=%2").arg(m.name, active())))
                    refuseEntry(m_stepError);
                return true;
            }
        }
        return false;
    }));
}

void QuestionWindow::stopRecording()
{
    if (!m_recording)
        return;
    m_recording = false;
    showStopRecording(false);
    const velmora::formula::Macro &m = m_recordingMacro;
    auto quoted = [](const QString &word) { return u'"' + QString(word).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"'; };
    QStringList words{QStringLiteral("macro"), m.name};
    if (!m.key.isEmpty())
        words << QStringLiteral("key=") + m.key;
    words << QStringLiteral("from=") + m.from << quoted(QStringLiteral("desc=") + m.description);
    for (const QString &step : m.steps)
        words << quoted(QStringLiteral("step=") + step);
    if (!runStep(words.join(u' ')))
        refuseEntry(m_stepError);
}

void QuestionWindow::showStopRecording(bool shown)
{
    if (!m_stopBar) {
        // The 停止录制 toolbar: a small window of its own above the sheet.
        m_stopBar = new QWidget(this, Qt::Tool | Qt::WindowStaysOnTopHint);
        m_stopBar->setObjectName(QStringLiteral("stopRecordingBar"));
        m_stopBar->setWindowTitle(QStringLiteral("停止录制"));
        auto *row = new QHBoxLayout(m_stopBar);
        row->setContentsMargins(2, 2, 2, 2);
        auto *stop = new QToolButton(m_stopBar);
        stop->setObjectName(QStringLiteral("stopRecording"));
        stop->setText(QStringLiteral("■"));
        stop->setToolTip(QStringLiteral("停止录制"));
        stop->setFixedSize(28, 24);
        connect(stop, &QToolButton::clicked, this, [this] { stopRecording(); });
        row->addWidget(stop);
        auto *relative = new QToolButton(m_stopBar);
        relative->setObjectName(QStringLiteral("relativeReference"));
        relative->setText(QStringLiteral("相对"));
        relative->setToolTip(QStringLiteral("相对引用"));
        relative->setEnabled(false); // a macro runs from the active cell anyway
        row->addWidget(relative);
    }
    if (shown) {
        m_stopBar->adjustSize();
        m_stopBar->move(mapToGlobal(QPoint(width() - m_stopBar->width() - 40, 120)));
        m_stopBar->show();
        activateWindow();
    } else {
        m_stopBar->hide();
    }
    // While recording, the menu's entry stops it.
    if (QAction *record = m_commands->action(QStringLiteral("actionRecordMacro")))
        record->setText(shown ? QStringLiteral("停止录制(&R)") : QStringLiteral("录制新宏(&R)..."));
    status(shown ? QStringLiteral("录制") : QStringLiteral("就绪"));
}
