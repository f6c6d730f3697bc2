#include "ui/PictureButton.h"

#include "app/logic/ProgramFolder.h"
#include "ui/MessageBox.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCursor>
#include <QImageReader>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>

namespace {
// What assistive tools read of a picture button: a push button with its name,
// which can be pressed.
class AccessiblePictureButton : public QAccessibleWidget {
public:
    explicit AccessiblePictureButton(QWidget *widget) : QAccessibleWidget(widget, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override
    {
        QString value = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && value.isEmpty())
            value = widget()->toolTip();
        return value;
    }
    QStringList actionNames() const override
    {
        return QStringList{pressAction()} << QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override
    {
        if (action == pressAction() && widget()->isEnabled())
            static_cast<PictureButton *>(widget())->click();
        else
            QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface *pictureButtonFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("PictureButton") && object && object->isWidgetType())
        return new AccessiblePictureButton(static_cast<QWidget *>(object));
    return nullptr;
}
} // namespace

QPixmap loadPicture(const QString &file, qreal ratio, QString *error)
{
    // Screens the desktop scales take the file drawn at twice the size,
    // name@2x beside it, brought to their own pixels so that nothing is
    // blurred by stretching.
    if (ratio > 1.0) {
        const int dot = file.lastIndexOf(QLatin1Char('.'));
        const QString sharpFile = dot < 0 ? file + QStringLiteral("@2x") : QString(file).insert(dot, QStringLiteral("@2x"));
        QImage sharp = QImageReader(velmora::programFile(QStringLiteral("images/") + sharpFile)).read();
        if (!sharp.isNull()) {
            if (ratio < 2.0) {
                const QSize own = (QSizeF(sharp.size()) / 2.0 * ratio).toSize();
                sharp = sharp.scaled(own, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                sharp.setDevicePixelRatio(ratio);
            } else {
                sharp.setDevicePixelRatio(2.0);
            }
            return QPixmap::fromImage(sharp);
        }
    }
    QImageReader reader(velmora::programFile(QStringLiteral("images/") + file));
    const QImage picture = reader.read();
    if (picture.isNull() && error)
        *error = reader.errorString();
    return QPixmap::fromImage(picture);
}

bool ImageDown(const QString &file, QLabel *image)
{
    QString error;
    const QPixmap picture = loadPicture(file, image ? image->devicePixelRatioF() : 1.0, &error);
    if (picture.isNull()) {
        // The box takes the pointer away and back: one report at a time.
        static bool reporting = false;
        if (reporting)
            return false;
        reporting = true;
        const QString path = velmora::programFile(QStringLiteral("images/") + file);
        velmora::ui::MessageBox::error(image ? image->window() : nullptr,
                                       QStringLiteral("无法读取图片文件 %1：%2").arg(path, error));
        reporting = false;
        return false;
    }
    // A picture put in before the first showing must not give way to the resting one.
    if (auto *button = qobject_cast<PictureButton *>(image))
        button->m_restingShown = true;
    image->setPixmap(picture);
    return true;
}

PictureButton::PictureButton(QWidget *parent)
    : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    installAccessibility();
}

void PictureButton::installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(pictureButtonFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void PictureButton::click()
{
    emit clicked();
}

void PictureButton::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
        if (!event->isAutoRepeat())
            click();
        event->accept();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

void PictureButton::setNormalPicture(const QString &file)
{
    m_normal = file;
    m_restingShown = false;
    if (isVisible())
        showResting();
}

void PictureButton::showResting()
{
    if (m_restingShown)
        return;
    m_restingShown = true;
    // The resting picture belongs to the design: shown without complaint.
    const QPixmap picture = loadPicture(m_normal, devicePixelRatioF());
    if (!picture.isNull()) {
        setPixmap(picture);
        m_current = m_normal;
    }
}

void PictureButton::showEvent(QShowEvent *event)
{
    // Hidden forms of the permanent set decode their pictures when first shown.
    showResting();
    // Restored from the task bar: the pointer has left meanwhile (no leave
    // came while the window was away) or is on the button now.
    if (event->spontaneous())
        showAsPointerIs();
    QLabel::showEvent(event);
}

void PictureButton::showAsPointerIs()
{
    m_down = false;
    if (rect().contains(mapFromGlobal(QCursor::pos()))) {
        if (!m_hover.isEmpty() && m_current != m_hover)
            load(m_hover);
    } else if (m_current != m_normal && !m_normal.isEmpty()) {
        m_restingShown = false;
        showResting();
    }
}

void PictureButton::hideEvent(QHideEvent *event)
{
    QLabel::hideEvent(event);
    // Minimising (a spontaneous hide) keeps the picture, as the pointer may
    // still be there when the window comes back; a window the program hid
    // comes back at rest.
    if (event->spontaneous())
        return;
    m_down = false;
    if (m_current != m_normal && !m_normal.isEmpty()) {
        m_restingShown = false;
        showResting();
    }
}

void PictureButton::load(const QString &file)
{
    showResting();
    if (file.isEmpty())
        return;
    if (ImageDown(file, this))
        m_current = file;
}

void PictureButton::enterEvent(QEnterEvent *event)
{
    QLabel::enterEvent(event);
    load(m_hover);
}

void PictureButton::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
    m_down = false;
    load(m_normal);
}

void PictureButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_down = true;
        load(m_pressed);
    }
    event->accept();
}

void PictureButton::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasDown = m_down;
    m_down = false;
    event->accept();
    if (wasDown && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

Picture::Picture(QWidget *parent)
    : QLabel(parent)
{
    setScaledContents(true);
}

void Picture::setPicture(const QString &file)
{
    m_file = file;
    m_shown = false;
    if (isVisible())
        showPicture();
}

void Picture::showPicture()
{
    if (m_shown)
        return;
    m_shown = true;
    setPixmap(loadPicture(m_file, devicePixelRatioF()));
}

void Picture::showEvent(QShowEvent *event)
{
    showPicture();
    QLabel::showEvent(event);
}
