#include "practice/TFrm_Problem.h"

#include "app/logic/ProgramFolder.h"
#include "data/Bank.h"
#include "data/QuestionProgramData.h"
#include "data/StudyData.h"
#include "host/QuestionHost.h"
#include "practice/logic/ProblemGrid.h"
#include "ui/MessageBox.h"
#include "ui/PictureButton.h"
#include "ui/QuestionNote.h"
#include "ui/WindowChrome.h"
#include "ui_TFrm_Problem.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QStyle>

QPointer<TFrm_Problem> Frm_Problem;

using velmora::data::DbError;
using velmora::host::QuestionHost;
using velmora::ui::MessageBox;
using Outcome = QuestionHost::Outcome;

namespace {
const QSize kQuestionWindowSize(817, 639);
constexpr int kShowHidden = 0;
const QString kLaunchFailed = QStringLiteral("调用试题失败！！！");
// Between the parts of "第 n 题，共 N 题", as the design spaces its words.
constexpr int kPositionGap = 6;
} // namespace

TFrm_Problem::TFrm_Problem(QWidget *parent)
    : QWidget(parent), ui(new Ui::TFrm_Problem),
      m_bank(std::make_unique<velmora::data::Bank>(velmora::data::Bank::pathIn(velmora::programFolder())))
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(1022, 708);
    // The band's picture lets presses through, so the whole band moves the window.
    ui->Image11->setAttribute(Qt::WA_TransparentForMouseEvents);
    velmora::ui::makeDragArea(ui->rzpnlTop);

    m_host = std::make_unique<QuestionHost>(*m_bank, ui->Pnl_Problem_Lx, kQuestionWindowSize, kShowHidden);
    m_host->setProgramFolder(velmora::programFolder());
    m_host->setClearHandleAfterEmbed(true);
    // Queued: the page change ends (and may show a message) once the host's
    // own call has returned.
    connect(m_host.get(), &QuestionHost::finished, this, [this](Outcome outcome) { pageLoaded(int(outcome)); },
            Qt::QueuedConnection);

    // In the question's place, under its panel, which is hidden while a page changes.
    m_note = new velmora::ui::QuestionNote(this, ui->Pnl_Problem_Lx->geometry());
    m_note->stackUnder(ui->Pnl_Problem_Lx);

    connect(ui->Btn_prior, &QPushButton::clicked, this, &TFrm_Problem::Btn_priorClick);
    connect(ui->btn_next, &QPushButton::clicked, this, &TFrm_Problem::btn_nextClick);
    connect(ui->Btn_Sc_Problem, &QPushButton::clicked, this, &TFrm_Problem::Btn_Sc_ProblemClick);
    connect(ui->Btn_Exit, &QPushButton::clicked, this, &TFrm_Problem::Btn_ExitClick);
    connect(ui->imgClose, &PictureButton::clicked, this, &TFrm_Problem::imgCloseClick);
    connect(ui->imgMin, &PictureButton::clicked, this, &TFrm_Problem::imgMinClick);

    // Keys of the viewer. They reach it while the focus is on our side; keys
    // typed into the embedded question go to its program.
    const auto key = [this](QKeySequence sequence, void (TFrm_Problem::*action)()) {
        auto *shortcut = new QShortcut(sequence, this);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    key(QKeySequence(Qt::Key_PageUp), &TFrm_Problem::Btn_priorClick);
    key(QKeySequence(Qt::Key_Left), &TFrm_Problem::Btn_priorClick);
    key(QKeySequence(Qt::Key_PageDown), &TFrm_Problem::btn_nextClick);
    key(QKeySequence(Qt::Key_Right), &TFrm_Problem::btn_nextClick);
    key(QKeySequence(Qt::Key_Escape), &TFrm_Problem::Btn_ExitClick);
    ui->RichEdit1->setAccessibleName(QStringLiteral("题目要求"));

    // A bank that cannot be opened is reported here; every page change tries again.
    velmora::ui::guarded(this, [this] { m_bank->open(); });
}

TFrm_Problem::~TFrm_Problem()
{
    // Before the panel goes: the host asks its program to close.
    m_host.reset();
    delete ui;
}

void TFrm_Problem::setQuestionList(const QStringList &ths, int startPosition, const QString &title)
{
    m_ths = ths;
    Problem_count = int(ths.size()); // one source for the grid, the bounds and the position line
    m_start = startPosition;
    ui->Label4->setText(title);
}

void TFrm_Problem::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown || event->spontaneous())
        return;
    m_shown = true;
    FormShow();
    generalPanel(Problem_count);
    // The first question loads once the window is on screen, so the viewer
    // paints at once while the program starts.
    QMetaObject::invokeMethod(this, &TFrm_Problem::showFirstPage, Qt::QueuedConnection);
}

void TFrm_Problem::FormShow()
{
    velmora::ui::guarded(this, [this] {
        m_bank->ensureOpen();
        velmora::data::clearAllHandles(*m_bank);
        velmora::data::setProgramMode(*m_bank, QStringLiteral("0"));
    });
}

void TFrm_Problem::generalPanel(int count)
{
    qDeleteAll(m_grid);
    m_grid.clear();
    for (int i = 1; i <= count; ++i) {
        auto *button = new QPushButton(QString::number(i), ui->ScrollBox1Grid);
        button->setObjectName(QStringLiteral("Dy_panel%1").arg(i));
        button->setAccessibleName(QStringLiteral("第%1题").arg(i));
        button->setGeometry(QRect(velmora::practice::gridButtonPosition(i, count),
                                  QSize(velmora::practice::kGridButtonSize, velmora::practice::kGridButtonSize)));
        button->setFocusPolicy(Qt::TabFocus);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, &TFrm_Problem::BtnOnclick);
        button->show();
        m_grid.append(button);
    }
    // Six buttons to a row fill 187 pixels; the height scrolls.
    ui->ScrollBox1Grid->resize(190, qMax(velmora::practice::gridHeight(count), ui->ScrollBox1->height()));
}

void TFrm_Problem::showFirstPage()
{
    if (m_closing || m_firstPageDone || m_ths.isEmpty())
        return;
    // With no row selected the opener hands over 0: start at the first question.
    gotoPage(qBound(1, m_start, int(m_ths.size())));
}

void TFrm_Problem::showPosition(const QString &text, int page)
{
    ui->RichEdit1->setPlainText(text);
    ui->Label8->setText(QString::number(Problem_count));
    setPageNumber(page > 0 ? QString::number(page) : QString());
}

void TFrm_Problem::setPageNumber(const QString &page)
{
    ui->Label6->setText(page);
    layOutPositionLine();
}

// Each part as wide as its text, one gap between parts: numbers of any
// length sit evenly between the words.
void TFrm_Problem::layOutPositionLine()
{
    const QList<QLabel *> line{ui->Label5, ui->Label6, ui->Label7, ui->Label8, ui->Label9};
    int x = line.first()->x();
    for (QLabel *label : line) {
        label->ensurePolished();
        const int width = label->fontMetrics().horizontalAdvance(label->text());
        // The gap belongs to the label, so a glyph reaching past its advance is not cut.
        label->setGeometry(x, label->y(), width + kPositionGap, label->height());
        x += width + kPositionGap;
    }
}

void TFrm_Problem::gotoPage(int n)
{
    // One page change at a time: clicks during a running change are refused.
    if (if_exit == 0 || m_closing || !m_host || n < 1 || n > m_ths.size())
        return;
    m_firstPageDone = true;
    if_exit = 0;
    CurrentPage = n;
    ui->Pnl_Problem_Lx->hide();

    // The row is read again at every change, so its marks are current.
    QString readError;
    try {
        m_bank->ensureOpen();
        m_question = velmora::data::practiceQuestion(*m_bank, m_ths.at(n - 1));
        if (!m_question)
            readError = QStringLiteral("题库中没有第%1题。").arg(m_ths.at(n - 1).trimmed());
    } catch (const DbError &error) {
        m_question.reset();
        readError = error.message();
    }
    if (!readError.isEmpty()) {
        // Nothing may keep running hidden behind a question that is not shown.
        m_host->closeCurrent();
        endPage(n, false, readError, true);
        return;
    }

    ui->Btn_Sc_Problem->setText(m_question->isFavourite() ? QStringLiteral("已收藏") : QStringLiteral("收藏本题"));
    m_previousText = ui->RichEdit1->toPlainText();
    m_previousPage = ui->Label6->text();
    showPosition(QStringLiteral("  ") + m_question->ti, n);
    // The grid follows the text at once, not when the program has come.
    markCurrentButton();
    if (!m_host->start(m_question->th)) {
        endPage(n, false, QString(), false);
        return;
    }
    if (m_host->busy())
        m_note->opening(QStringLiteral("正在打开试题，请稍候……"));
}

void TFrm_Problem::pageLoaded(int result)
{
    if (m_closing)
        return; // the viewer is closing; nothing more to show
    const auto outcome = Outcome(result);
    QString message;
    bool databaseError = false;
    switch (outcome) {
    case Outcome::Embedded:
        ui->Pnl_Problem_Lx->show();
        break;
    case Outcome::LaunchFailed:
        // A program that cannot start leaves the text and position as they were.
        ui->RichEdit1->setPlainText(m_previousText);
        setPageNumber(m_previousPage);
        message = kLaunchFailed;
        break;
    case Outcome::NoHandle:
    case Outcome::BadHandle:
    case Outcome::ForeignWindow:
        message = kLaunchFailed + QLatin1Char('\n') + m_host->lastMessage();
        break;
    case Outcome::DatabaseError:
        message = m_host->lastMessage();
        databaseError = true;
        break;
    case Outcome::Busy:
    case Outcome::Cancelled:
        break;
    }
    endPage(CurrentPage, outcome == Outcome::Embedded, message, databaseError);
}

void TFrm_Problem::endPage(int page, bool embedded, const QString &message, bool databaseError)
{
    markCurrentButton();
    if (message.isEmpty())
        m_note->settle();
    else
        m_note->say(message);
    if (!message.isEmpty()) {
        QPointer<TFrm_Problem> self(this);
        if (databaseError)
            MessageBox::error(this, message);
        else
            MessageBox::information(this, message);
        if (!self)
            return;
    }
    // Released whatever happened: the next click works.
    if_exit = 1;
    emit pageChanged(page, embedded);
}

void TFrm_Problem::markCurrentButton()
{
    for (int i = 0; i < m_grid.size(); ++i) {
        QPushButton *button = m_grid.at(i);
        const bool current = i + 1 == CurrentPage;
        if (button->property("current").toBool() == current)
            continue;
        button->setProperty("current", current);
        button->style()->unpolish(button);
        button->style()->polish(button);
        button->update();
        if (current)
            ui->ScrollBox1->ensureWidgetVisible(button, 0, 10);
    }
}

void TFrm_Problem::BtnOnclick()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button || if_exit == 0)
        return;
    gotoPage(button->text().toInt());
}

void TFrm_Problem::Btn_priorClick()
{
    if (if_exit == 0)
        return;
    if (CurrentPage <= 1) {
        MessageBox::information(this, QStringLiteral("已经是第一题"));
        return;
    }
    gotoPage(CurrentPage - 1);
}

void TFrm_Problem::btn_nextClick()
{
    if (if_exit == 0)
        return;
    if (CurrentPage >= Problem_count) {
        MessageBox::information(this, QStringLiteral("已经是最后一题"));
        return;
    }
    gotoPage(CurrentPage + 1);
}

void TFrm_Problem::Btn_Sc_ProblemClick()
{
    if (!m_question)
        return;
    const qint64 id = m_question->id;
    // The caption changes with the next page change, which reads the row again.
    velmora::ui::guarded(this, [&] {
        m_bank->ensureOpen();
        velmora::data::markFavourite(*m_bank, id);
        MessageBox::information(this, QStringLiteral("收藏成功！"));
    });
}

void TFrm_Problem::Btn_ExitClick()
{
    close();
}

void TFrm_Problem::imgCloseClick()
{
    close();
}

void TFrm_Problem::imgMinClick()
{
    velmora::ui::minimizeApplication();
}

void TFrm_Problem::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (m_closing)
        return;
    m_closing = true;
    // Asks the program to close (a running wait ends); one that does not
    // close is ended later, without keeping the candidate waiting here.
    ui->Pnl_Problem_Lx->hide();
    m_host.reset();
    emit left();
}
