#pragma once
// The standard message box: the text, one OK button, caption "Velmora".
// Tests switch it to recording so that no modal box ever waits for a click.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace velmora::data { class DbError; }

namespace velmora::ui {

class MessageBox {
public:
    enum class Kind { Information, Warning, Error };

    static void information(QWidget *parent, const QString &text);
    static void warning(QWidget *parent, const QString &text);
    static void error(QWidget *parent, const QString &text);

    // Test seam: while recording, boxes are not shown; their texts collect here.
    static void setRecording(bool on);
    static QStringList takeRecorded();
    // Called for every recorded box (after it is recorded), e.g. to react in a test.
    static void setRecordHook(std::function<void(Kind, const QString &)> hook);

private:
    static void show(QWidget *parent, Kind kind, const QString &text);
};

// Runs a handler's work; a database error is shown in the error box and the
// handler stops there, as every screen of the shell does. Returns false then.
bool guarded(QWidget *parent, const std::function<void()> &work);

} // namespace velmora::ui
