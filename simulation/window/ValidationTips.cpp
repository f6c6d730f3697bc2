#include "ValidationTips.h"

#include "Validation.h"
#include "dialogs/Dialogs.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

using velmora::formula::Validation;

InputNote::InputNote(QWidget *viewport) : QFrame(viewport)
{
    setObjectName(QStringLiteral("inputNote"));
    setFrameShape(QFrame::Box);
    setStyleSheet(QStringLiteral("QFrame#inputNote { background: #ffffe1; border: 1px solid black; }"
                                 "QLabel { background: transparent; color: black; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 3, 4, 4);
    layout->setSpacing(2);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("inputNoteTitle"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("inputNoteText"));
    m_text->setWordWrap(true);
    layout->addWidget(m_title);
    layout->addWidget(m_text);
    setAttribute(Qt::WA_TransparentForMouseEvents); // a note, not a control
    hide();
}

void InputNote::showFor(const Validation *rule, const QRect &cell)
{
    if (!rule || !rule->inputShow || (rule->inputTitle.isEmpty() && rule->inputText.isEmpty()) || !cell.isValid()) {
        hide();
        return;
    }
    m_title->setText(rule->inputTitle);
    m_title->setVisible(!rule->inputTitle.isEmpty());
    QString text = rule->inputText;
    m_text->setText(text.replace(QLatin1String("\\n"), QLatin1String("\n")));
    m_text->setVisible(!rule->inputText.isEmpty());
    // About as wide as the original's note; the text wraps inside it.
    m_text->setFixedWidth(qMax(160, m_title->sizeHint().width()));
    adjustSize();
    // Below and right of the cell; inside the sheet when the cell is near its edge.
    QPoint at = cell.bottomRight() + QPoint(-cell.width() / 3, 4);
    const QRect area = parentWidget()->rect();
    if (at.x() + width() > area.right())
        at.setX(qMax(0, cell.left() - width() - 4));
    if (at.y() + height() > area.bottom())
        at.setY(qMax(0, cell.top() - height() - 4));
    move(at);
    show();
    raise();
}

void askInvalidEntry(QWidget *window, const Validation &rule, const QString &appTitle, const std::function<void(InvalidAnswer)> &answered)
{
    const QString title = rule.errorTitle.isEmpty() ? appTitle : rule.errorTitle;
    QString text = velmora::formula::validationErrorText(rule);
    auto *box = new QMessageBox(window);
    box->setObjectName(QStringLiteral("validationAlert"));
    box->setWindowTitle(title);
    box->setIconPixmap(dialogs::validationStyleIcon(rule.errorStyle).pixmap(32, 32));
    std::vector<std::pair<QAbstractButton *, InvalidAnswer>> answers;
    auto add = [&](const char *label, QMessageBox::ButtonRole role, InvalidAnswer answer, const char *name) {
        QPushButton *b = box->addButton(QString::fromUtf8(label), role);
        b->setObjectName(QString::fromLatin1(name));
        answers.emplace_back(b, answer);
        return b;
    };
    if (rule.errorStyle == QLatin1String("warning")) {
        text += QStringLiteral("\n\n是否继续？");
        box->setDefaultButton(add("是(&Y)", QMessageBox::YesRole, InvalidAnswer::Keep, "yes"));
        add("否(&N)", QMessageBox::NoRole, InvalidAnswer::Retry, "no");
        box->setEscapeButton(add("取消", QMessageBox::RejectRole, InvalidAnswer::Cancel, "cancel"));
    } else if (rule.errorStyle == QLatin1String("information")) {
        box->setDefaultButton(add("确定", QMessageBox::AcceptRole, InvalidAnswer::Keep, "ok"));
        box->setEscapeButton(add("取消", QMessageBox::RejectRole, InvalidAnswer::Cancel, "cancel"));
    } else {
        box->setDefaultButton(add("重试(&R)", QMessageBox::AcceptRole, InvalidAnswer::Retry, "retry"));
        box->setEscapeButton(add("取消", QMessageBox::RejectRole, InvalidAnswer::Cancel, "cancel"));
    }
    box->setText(text);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    // Opened, not run: the window's event loop carries on.
    QObject::connect(box, &QMessageBox::finished, window, [box, answers, answered] {
        InvalidAnswer answer = InvalidAnswer::Cancel;
        for (const auto &[button, meaning] : answers) {
            if (box->clickedButton() == button)
                answer = meaning;
        }
        answered(answer);
    });
    box->open();
}
