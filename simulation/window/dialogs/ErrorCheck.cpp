#include "ErrorCheck.h"

#include "DialogKit.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dialogs {

namespace {

QPushButton *button(QWidget *parent, const QString &text, const char *name, QLayout *layout)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    layout->addWidget(b);
    return b;
}

} // namespace

ErrorCheck::ErrorCheck(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("错误检查"));
    setObjectName(QStringLiteral("errorCheckDialog"));
    auto *layout = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    auto *text = new QVBoxLayout;
    m_where = new QLabel(this);
    m_where->setObjectName(QStringLiteral("where"));
    m_entry = new QLabel(this);
    m_entry->setObjectName(QStringLiteral("entry"));
    m_entry->setTextFormat(Qt::PlainText);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("title"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_detail = new QLabel(this);
    m_detail->setObjectName(QStringLiteral("detail"));
    m_detail->setWordWrap(true);
    m_detail->setMinimumWidth(220);
    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    auto *inside = new QVBoxLayout(frame);
    inside->addWidget(m_entry);
    inside->addWidget(m_title);
    inside->addWidget(m_detail, 1);
    text->addWidget(m_where);
    text->addWidget(frame, 1);
    body->addLayout(text, 1);
    auto *side = new QVBoxLayout;
    // The first buttons are what the problem allows: 转换为数字 for a number
    // stored as text, 从上部复制公式 for a formula out of pattern …, 显示计算
    //步骤 for an error value.
    m_fixes[0] = button(this, QString(), "fix", side);
    m_fixes[1] = button(this, QString(), "fix2", side);
    m_steps = button(this, QStringLiteral("显示计算步骤(&C)..."), "steps", side);
    m_trace = button(this, QStringLiteral("追踪错误(&T)"), "trace", side);
    auto *help = button(this, QStringLiteral("关于此错误的帮助(&H)"), "help", side);
    help->setEnabled(false);
    auto *ignore = button(this, QStringLiteral("忽略错误(&I)"), "ignore", side);
    auto *edit = button(this, QStringLiteral("在编辑栏中编辑(&F)"), "edit", side);
    side->addStretch(1);
    body->addLayout(side);
    layout->addLayout(body, 1);
    auto *bottom = new QHBoxLayout;
    auto *options = button(this, QStringLiteral("选项(&O)..."), "options", bottom);
    connect(options, &QPushButton::clicked, this, &ErrorCheck::optionsWanted);
    bottom->addStretch(1);
    auto *previous = button(this, QStringLiteral("上一个(&P)"), "previous", bottom);
    auto *next = button(this, QStringLiteral("下一个(&N)"), "next", bottom);
    layout->addLayout(bottom);
    for (int i = 0; i < 2; ++i)
        connect(m_fixes[i], &QPushButton::clicked, this, [this, i] { emit fixWanted(i); });
    connect(m_steps, &QPushButton::clicked, this, &ErrorCheck::stepsWanted);
    connect(m_trace, &QPushButton::clicked, this, &ErrorCheck::traceWanted);
    connect(ignore, &QPushButton::clicked, this, &ErrorCheck::ignoreWanted);
    connect(edit, &QPushButton::clicked, this, &ErrorCheck::editWanted);
    connect(previous, &QPushButton::clicked, this, &ErrorCheck::previousWanted);
    connect(next, &QPushButton::clicked, this, &ErrorCheck::nextWanted);
    resize(440, 220);
}

void ErrorCheck::showProblem(velmora::formula::CellRef cell, const QString &entry,
                             const velmora::formula::CellProblem &problem)
{
    m_cell = cell;
    m_where->setText(QStringLiteral("单元格 %1 中出错").arg(velmora::formula::cellName(cell)));
    m_entry->setText(entry);
    m_title->setText(problem.title);
    m_detail->setText(problem.detail);
    for (size_t i = 0; i < 2; ++i) {
        m_fixes[i]->setVisible(i < problem.fixes.size());
        if (i < problem.fixes.size())
            m_fixes[i]->setText(problem.fixes[i].text);
    }
    const bool error = problem.rule == QLatin1String("error");
    m_steps->setVisible(error);
    m_trace->setVisible(error);
}

} // namespace dialogs
