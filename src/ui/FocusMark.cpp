#include "ui/FocusMark.h"

#include "ui/PictureButton.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace velmora::ui {

namespace {

// Buttons and lists; a text field shows its caret instead.
bool takesMark(const QWidget *widget)
{
    return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const PictureButton *>(widget)
           || qobject_cast<const QAbstractItemView *>(widget);
}

// Drawn over the control, in its parent, letting the mouse through.
class Mark : public QWidget {
public:
    explicit Mark(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("FocusMark"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Seen on any picture or colour: a dark dashed line on a light one.
        QPainter painter(this);
        const QRect frame = rect().adjusted(1, 1, -2, -2);
        painter.setPen(QPen(Qt::white, 2));
        painter.drawRect(frame);
        painter.setPen(QPen(Qt::black, 2, Qt::DashLine));
        painter.drawRect(frame);
    }
};

class Watcher : public QObject {
public:
    using QObject::QObject;
    QPointer<QWidget> target;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            // A key a person pressed; a shortcut's events come from one too.
            if (event->spontaneous())
                armForKey();
            return false;
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
            armForKey();
            return false;
        default:
            break;
        }
        // Styles and other helpers see focus events too; only widgets count.
        if (!watched->isWidgetType())
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A person using the mouse again: the mark goes until a key moves
            // the focus.
            if (event->spontaneous()) {
                m_keyboard = false;
                hide();
            }
            break;
        case QEvent::FocusIn: {
            auto *widget = static_cast<QWidget *>(watched);
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            // Only a key decides: the program moves the focus with Tab's reason
            // too (a hidden panel passes it on, a dialog gives it to its first
            // button), and the mouse must not see a mark for that.
            if (m_keyArmed && reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason)
                m_keyboard = true;
            // A window coming back or a dialog opening gives a control the
            // focus: marked while the keyboard is in use.
            if (takesMark(widget) && m_keyboard && reason != Qt::MouseFocusReason)
                show(widget);
            else if (widget != target)
                hide();
            break;
        }
        case QEvent::FocusOut: {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (watched == target && (reason == Qt::MouseFocusReason || reason == Qt::OtherFocusReason))
                hide();
            break;
        }
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
            if (watched == target)
                place();
            break;
        case QEvent::Hide:
            if (watched == target)
                hide();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void show(QWidget *widget)
    {
        target = widget;
        QWidget *parent = widget->parentWidget();
        if (!parent)
            return;
        if (!m_mark || m_mark->parentWidget() != parent) {
            delete m_mark.data();
            m_mark = new Mark(parent);
        }
        place();
        m_mark->show();
        m_mark->raise();
    }
    void place()
    {
        if (m_mark && target)
            m_mark->setGeometry(target->geometry());
    }
    void hide()
    {
        target = nullptr;
        if (m_mark)
            m_mark->hide();
    }

    // Armed while a key is handled: a focus change then is the key's.
    void armForKey()
    {
        if (m_keyArmed)
            return;
        m_keyArmed = true;
        QTimer::singleShot(0, this, [this] { m_keyArmed = false; });
    }

    QPointer<Mark> m_mark;
    bool m_keyboard = false;
    bool m_keyArmed = false;
};

Watcher *&watcher()
{
    static Watcher *instance = nullptr;
    return instance;
}

} // namespace

void installFocusMark()
{
    if (watcher() || !qApp)
        return;
    watcher() = new Watcher(qApp);
    qApp->installEventFilter(watcher());
}

QWidget *focusMarkTarget()
{
    return watcher() ? watcher()->target.data() : nullptr;
}

} // namespace velmora::ui
