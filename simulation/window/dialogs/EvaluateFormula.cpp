#include "EvaluateFormula.h"

#include "Workbook.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace dialogs {

using velmora::formula::CellRef;
using velmora::formula::EvaluationStack;
using velmora::formula::FormulaEvaluation;

namespace {

QPushButton *button(QWidget *parent, const QString &text, const char *name, QLayout *layout)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    layout->addWidget(b);
    return b;
}

// A level's formula as HTML, the part worked out next underlined.
QString marked(const FormulaEvaluation &e, bool current)
{
    const QString text = e.text();
    const int start = e.markStart();
    const int length = current ? e.markLength() : 0;
    if (length <= 0)
        return text.toHtmlEscaped();
    return text.left(start).toHtmlEscaped() + QStringLiteral("<u>") + text.mid(start, length).toHtmlEscaped()
           + QStringLiteral("</u>") + text.mid(start + length).toHtmlEscaped();
}

} // namespace

EvaluateFormula::EvaluateFormula(QWidget *parent, const velmora::formula::Workbook &book, int sheet, CellRef cell)
    : QDialog(parent), m_stack(std::make_unique<EvaluationStack>(book, sheet, cell))
{
    setWindowTitle(QStringLiteral("公式求值"));
    setObjectName(QStringLiteral("evaluateFormulaDialog"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    auto *referenceCaption = new QLabel(QStringLiteral("引用(R):"), this);
    auto *valueCaption = new QLabel(QStringLiteral("求值(V):"), this);
    m_reference = new QLabel(this);
    m_reference->setObjectName(QStringLiteral("reference"));
    m_reference->setFrameShape(QFrame::StyledPanel);
    m_reference->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_reference->setMinimumWidth(110);
    m_box = new QTextEdit(this);
    m_box->setObjectName(QStringLiteral("evaluation"));
    m_box->setReadOnly(true);
    m_box->setMinimumSize(300, 110);
    grid->addWidget(referenceCaption, 0, 0);
    grid->addWidget(valueCaption, 0, 1);
    grid->addWidget(m_reference, 1, 0);
    grid->addWidget(m_box, 1, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid, 1);
    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("hint"));
    m_hint->setWordWrap(true);
    layout->addWidget(m_hint);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_evaluate = button(this, QStringLiteral("求值(&E)"), "evaluate", buttons);
    m_stepIn = button(this, QStringLiteral("步入(&I)"), "stepIn", buttons);
    m_stepOut = button(this, QStringLiteral("步出(&O)"), "stepOut", buttons);
    auto *close = button(this, QStringLiteral("关闭(&C)"), "close", buttons);
    layout->addLayout(buttons);
    m_evaluate->setDefault(true);
    connect(m_evaluate, &QPushButton::clicked, this, [this] {
        m_stack->evaluate();
        show_();
    });
    connect(m_stepIn, &QPushButton::clicked, this, [this] {
        m_stack->stepIn();
        show_();
    });
    connect(m_stepOut, &QPushButton::clicked, this, [this] {
        m_stack->stepOut();
        show_();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    show_();
    m_evaluate->setFocus();
}

void EvaluateFormula::show_()
{
    const auto &levels = m_stack->levels();
    QStringList references;
    QString html;
    for (size_t i = 0; i < levels.size(); ++i) {
        const bool current = i + 1 == levels.size();
        references << levels[i].reference();
        // A level stepped over shows what it was; the one worked now its progress.
        const QString line = marked(levels[i], true);
        html += QStringLiteral("<p style=\"margin:0\">") + (current && levels[i].finished() && levels[i].valid() ? QStringLiteral("<i>%1</i>").arg(line) : line)
                + QStringLiteral("</p>");
    }
    m_reference->setText(references.join(u'\n'));
    m_box->setHtml(html);
    const bool formula = levels.front().valid();
    m_evaluate->setEnabled(formula);
    m_evaluate->setText(m_stack->finished() ? QStringLiteral("重新启动(&E)") : QStringLiteral("求值(&E)"));
    m_stepIn->setEnabled(formula && m_stack->canStepIn());
    m_stepOut->setEnabled(m_stack->canStepOut());
    if (!formula)
        m_hint->setText(QStringLiteral("此单元格不包含公式。"));
    else if (m_stack->current().nextIsCell(nullptr, nullptr))
        m_hint->setText(QStringLiteral("若要显示带下划线的表达式的结果，请单击“求值”。最新结果将以斜体显示。\n"
                                       "带下划线的表达式是对另一个单元格的引用：单击“步入”可查看该单元格的公式。"));
    else
        m_hint->setText(QStringLiteral("若要显示带下划线的表达式的结果，请单击“求值”。最新结果将以斜体显示。"));
    if (m_stack->finished() && !m_told) {
        m_told = true;
        emit workedOut();
    }
}

} // namespace dialogs
