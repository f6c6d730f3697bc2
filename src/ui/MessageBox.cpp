#include "ui/MessageBox.h"

#include "data/DbError.h"

#include <QMessageBox>
#include <QPointer>

namespace velmora::ui {

namespace {
struct Recorder {
    bool on = false;
    QStringList texts;
    std::function<void(MessageBox::Kind, const QString &)> hook;
};

Recorder &recorder()
{
    static Recorder r;
    return r;
}
} // namespace

void MessageBox::information(QWidget *parent, const QString &text) { show(parent, Kind::Information, text); }
void MessageBox::warning(QWidget *parent, const QString &text) { show(parent, Kind::Warning, text); }
void MessageBox::error(QWidget *parent, const QString &text) { show(parent, Kind::Error, text); }

void MessageBox::setRecording(bool on)
{
    recorder().on = on;
    recorder().texts.clear();
}

QStringList MessageBox::takeRecorded()
{
    QStringList texts;
    texts.swap(recorder().texts);
    return texts;
}

void MessageBox::setRecordHook(std::function<void(Kind, const QString &)> hook)
{
    recorder().hook = std::move(hook);
}

void MessageBox::show(QWidget *parent, Kind kind, const QString &text)
{
    if (recorder().on) {
        recorder().texts << text;
        if (recorder().hook)
            recorder().hook(kind, text);
        return;
    }
    const QMessageBox::Icon icon = kind == Kind::Error     ? QMessageBox::Critical
                                   : kind == Kind::Warning ? QMessageBox::Warning
                                                           : QMessageBox::Information;
    // On the heap: the parent may go while the box waits, and takes the box with it.
    QPointer<QMessageBox> box = new QMessageBox(icon, QStringLiteral("Velmora"), text, QMessageBox::Ok, parent);
    box->exec();
    delete box.data();
}

bool guarded(QWidget *parent, const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const data::DbError &e) {
        MessageBox::error(parent, e.message());
        return false;
    }
}

} // namespace velmora::ui
