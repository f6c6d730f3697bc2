#include "ui/MessageBox.h"

#include "data/DbError.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QSpacerItem>

#include <algorithm>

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

// The least width of a box whose caption is `captionWidth` pixels wide.
int leastWidth(int captionWidth)
{
    return std::max(240, captionWidth + 180);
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
    // One answer, one way out: a window manager draws only the close button.
    box->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // A short text makes a narrow box, whose title bar would elide the
    // caption: room for the caption, the window's icon and its close button.
    if (auto *grid = qobject_cast<QGridLayout *>(box->layout())) {
        const int caption = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(box->windowTitle());
        grid->addItem(new QSpacerItem(leastWidth(caption), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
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
