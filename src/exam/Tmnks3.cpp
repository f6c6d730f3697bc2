#include "exam/Tmnks3.h"

#include "app/logic/ProgramFolder.h"
#include "data/ExamData.h"
#include "data/ExamRecords.h"
#include "data/ExamStateFile.h"
#include "exam/GridButtons.h"
#include "exam/Tmnks4.h"
#include "exam/Tmnksksxx.h"
#include "exam/Tmnksts1.h"
#include "exam/Tmnksts2.h"
#include "exam/Tmnksts3.h"
#include "exam/Tmnksts4.h"
#include "exam/logic/ExamLogic.h"
#include "exam/logic/PaperWalk.h"
#include "ui/MessageBox.h"
#include "ui/QuestionNote.h"
#include "ui/logic/Placement.h"
#include "ui_Tmnks3.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QTimer>

QPointer<Tmnks3> mnks3;

using namespace velmora;
using velmora::ui::guarded;
using velmora::ui::MessageBox;

namespace {
std::optional<quint32> &randomSeed()
{
    static std::optional<quint32> seed;
    return seed;
}

// After a failure the panel says what happened and how to go on.
const QString kRedoHint = QStringLiteral("按“重做本题”可以重新打开这道题。");

QRect screenRect()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}
} // namespace

void Tmnks3::setRandomSeed(std::optional<quint32> seed)
{
    randomSeed() = seed;
}

Tmnks3::Tmnks3(int paper, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), ui(new Ui::Tmnks3), m_paper(paper),
      m_bank(std::make_unique<data::Bank>(data::Bank::pathIn(programFolder())))
{
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    setWindowModality(Qt::ApplicationModal);
    // The question program's window is native: whatever must lie above it
    // (overlay, toolbar) is native too, so the stacking is the system's.
    ui->Panel2->setAttribute(Qt::WA_NativeWindow);
    ui->Panel1->setAttribute(Qt::WA_NativeWindow);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &Tmnks3::Timer1Timer);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &Tmnks3::BitBtn1Click);
    m_saveTimer = new QTimer(this);
    m_saveTimer->setInterval(exam::kSaveEveryMs);
    connect(m_saveTimer, &QTimer::timeout, this, &Tmnks3::saveState);

    const QRect screen = screenRect();
    setGeometry(screen);
    const exam::ExamGeometry places(screen.width(), screen.height());
    ui->Panel2->setGeometry(places.questionPanel);
    ui->Panel1->setGeometry(rect());
    ui->Panel3->setGeometry(places.selectionPanel);
    m_note = new velmora::ui::QuestionNote(ui->Panel2);
}

Tmnks3::~Tmnks3()
{
    if (mnksksxx && mnksksxx->parentWidget() == this)
        mnksksxx->release();
    // The question program goes before its panel does; a start it cancels
    // reports to nobody.
    if (m_loader) {
        disconnect(m_loader.get(), nullptr, this, nullptr);
        m_loader->closeCurrent();
    }
    m_loader.reset();
    delete ui;
}

QWidget *Tmnks3::questionPanel() const
{
    return ui->Panel2;
}

Tmnksts4 *Tmnks3::resultScreen() const
{
    return m_result;
}

QWidget *Tmnks3::selectionPanel() const
{
    return ui->Panel3;
}

bool Tmnks3::FormCreate()
{
    const QRect screen = screenRect();
    const exam::ExamGeometry places(screen.width(), screen.height());
    QList<data::PaperQuestion> paper;
    const bool ok = guarded(nullptr, [&] {
        m_bank->open();
        data::writeExamPosition(*m_bank, places.positionJl(), places.positionJl1());
        QRandomGenerator random(randomSeed() ? *randomSeed() : QRandomGenerator::global()->generate());
        paper = data::assemblePaper(*m_bank, m_paper, random);
    });
    if (!ok)
        return false;

    m_state.paper = m_paper;
    m_state.startedAt = QDateTime::currentDateTime();
    for (const data::PaperQuestion &q : paper)
        m_state.questions << q.id;
    m_state.shown = paper.first().number();
    m_state.position = 1;
    startKeeping();

    // The panel's own native window must exist before a program's window is
    // put into it: only then is that window clipped by the panel and kept
    // below the toolbar and the overlay.
    ui->Panel2->winId();
    ui->Panel1->winId();
    m_loader = exam::loaderFactory()(*m_bank, ui->Panel2);
    connect(m_loader.get(), &exam::QuestionLoader::finished, this, &Tmnks3::questionShown);
    connect(m_loader.get(), &exam::QuestionLoader::ended, this, &Tmnks3::questionEnded);
    const data::PaperQuestion &first = paper.first();
    js = first.number();
    loadQuestion(js, Switch::First);

    makeToolbar(places.toolbar);
    m_toolbar->setQuestionText(exam::questionText(first.ti, first.bs));
    m_toolbar->show();
    m_toolbar->raise();
    m_stage = Stage::Answering;
    return true;
}

void Tmnks3::makeToolbar(const QPoint &place)
{
    m_toolbar = new Tmnks4(this);
    connect(m_toolbar, &Tmnks4::moveRequested, this, &Tmnks3::step);
    connect(m_toolbar, &Tmnks4::redoRequested, this, &Tmnks3::redo);
    connect(m_toolbar, &Tmnks4::flagRequested, this, &Tmnks3::flag);
    connect(m_toolbar, &Tmnks4::gridRequested, this, &Tmnks3::toggleGrid);
    connect(m_toolbar, &Tmnks4::handInRequested, this, &Tmnks3::beginHandIn);
    connect(m_toolbar, &Tmnks4::inputMethodChosen, this, &Tmnks3::storeInputMethod);
    connect(m_toolbar, &Tmnks4::timeUp, this, &Tmnks3::timeUp);
    // On a small screen the toolbar's place runs off the right or bottom edge.
    m_toolbar->move(velmora::ui::placeWithin(QRect(place, m_toolbar->size()), rect()));
}

void Tmnks3::setCandidate(const QString &seat, const QString &id)
{
    m_state.seat = seat;
    m_state.candidateId = id;
}

qint64 Tmnks3::elapsedMs() const
{
    return m_toolbar ? m_toolbar->countdown().elapsedMs() : m_state.elapsedMs;
}

void Tmnks3::startKeeping()
{
    m_keeping = true;
    saveState();
    m_saveTimer->start();
}

void Tmnks3::saveState()
{
    if (!m_keeping || m_scored)
        return;
    m_state.elapsedMs = elapsedMs();
    const QString problem = data::ExamStateFile(data::ExamStateFile::pathIn(programFolder())).save(m_state);
    // The exam goes on either way; the candidate hears of it once.
    if (!problem.isEmpty() && !std::exchange(m_saveWarned, true))
        MessageBox::warning(this, QStringLiteral("考试进度无法保存，如果程序意外退出，本场考试将不能继续：\n") + problem);
}

bool Tmnks3::resume(const exam::ExamState &state)
{
    m_state = state;
    m_paper = state.paper;
    const QRect screen = screenRect();
    const exam::ExamGeometry places(screen.width(), screen.height());
    QList<data::PaperQuestion> paper;
    bool intact = false;
    const bool ok = guarded(nullptr, [&] {
        m_bank->open();
        intact = data::paperIs(*m_bank, state.questions);
        if (!intact)
            return;
        data::writeExamPosition(*m_bank, places.positionJl(), places.positionJl1());
        data::reopenPaper(*m_bank, state.questions);
        paper = data::currentPaper(*m_bank);
    });
    if (!ok)
        return false;
    if (!intact) {
        // Another bank, or another exam since: there is nothing to go on with.
        data::ExamStateFile(data::ExamStateFile::pathIn(programFolder())).remove();
        MessageBox::warning(nullptr, QStringLiteral("上次的模拟考试不能继续：题库中的试卷已经改变。"));
        return false;
    }
    const int position = qBound(1, state.position, int(paper.size()));
    const data::PaperQuestion &q = paper.at(position - 1);
    js = q.number();

    ui->Panel2->winId();
    ui->Panel1->winId();
    m_loader = exam::loaderFactory()(*m_bank, ui->Panel2);
    connect(m_loader.get(), &exam::QuestionLoader::finished, this, &Tmnks3::questionShown);
    connect(m_loader.get(), &exam::QuestionLoader::ended, this, &Tmnks3::questionEnded);
    loadQuestion(js, Switch::First);

    makeToolbar(places.toolbar);
    const qint64 examMs = m_toolbar->countdown().minutes() * m_toolbar->countdown().minuteMs();
    m_toolbar->resumeCountdown(exam::resumedElapsedMs(state, examMs));
    m_toolbar->setCaption(position);
    m_toolbar->setQuestionText(exam::questionText(q.ti, q.bs));
    m_toolbar->show();
    m_toolbar->raise();
    m_state.phase = exam::ExamState::Phase::Answering;
    m_state.shown = js;
    m_state.position = position;
    m_stage = Stage::Answering;
    startKeeping();
    return true;
}

bool Tmnks3::handInInterrupted(const exam::ExamState &state, bool timedOut)
{
    m_state = state;
    m_paper = state.paper;
    m_interrupted = true;
    m_keeping = true;
    m_stage = Stage::Result;
    m_timeUp = timedOut;
    if (timedOut)
        MessageBox::information(nullptr, QStringLiteral("考试时间到,强制交卷!"));
    openResult();
    return m_scored;
}

bool Tmnks3::loadQuestion(int number, Switch kind)
{
    if (!m_loader)
        return false;
    m_switch = kind;
    dd = 0;
    if (m_loader->start(QString::number(number))) {
        // Said only if the program is slow to come: a quick one shows no flicker.
        if (m_loader->busy())
            m_note->opening(QStringLiteral("正在打开试题，请稍候……"));
        return true;
    }
    // Refused: another start runs, and its end releases the guard.
    return false;
}

void Tmnks3::questionShown(bool shown)
{
    const Switch kind = std::exchange(m_switch, Switch::None);
    dd = 1;
    const QString message = shown ? QString() : m_loader->lastMessage();
    if (message.isEmpty())
        m_note->settle();
    else
        m_note->say(message + QStringLiteral("\n\n") + kRedoHint);
    if (m_stage == Stage::Finished)
        return;
    if (m_stage == Stage::Result) {
        // Handed in or timed out during the wait: nothing more is answered.
        m_loader->closeCurrent();
        return;
    }
    if (m_toolbar)
        m_toolbar->raise();
    if (!message.isEmpty())
        MessageBox::warning(this, message);
    if (kind == Switch::Step) {
        Timer1->start();
    } else if (kind == Switch::Grid && m_toolbar
               && (m_stage == Stage::Answering || m_stage == Stage::Assembling)) {
        m_toolbar->show();
        m_toolbar->raise();
    }
}

void Tmnks3::questionEnded()
{
    if (m_stage == Stage::Finished || m_stage == Stage::Result)
        return;
    m_note->say(QStringLiteral("这道题的试题程序意外退出了。\n\n") + kRedoHint);
}

bool Tmnks3::overlayVisible() const
{
    return ui->Panel1->isVisibleTo(this);
}

void Tmnks3::showOverlay()
{
    ui->Panel1->show();
    ui->Panel1->raise();
}

void Tmnks3::hideOverlay()
{
    ui->Panel1->hide();
}

void Tmnks3::buildGrid()
{
    int count = 0;
    if (!guarded(this, [&] { count = data::currentPaperSize(*m_bank); }))
        return;
    for (int k = 0; k < count; ++k) {
        QPushButton *button = exam::makeGridButton(ui->Panel3, k);
        connect(button, &QPushButton::clicked, this, [this, k] { gridButtonClick(k + 1); });
    }
}

void Tmnks3::colourGrid()
{
    guarded(this, [&] {
        const QList<data::PaperQuestion> paper = data::currentPaper(*m_bank);
        for (int n = 1; n <= paper.size(); ++n) {
            auto *button = ui->Panel3->findChild<QPushButton *>(QStringLiteral("a%1").arg(n), Qt::FindDirectChildrenOnly);
            if (!button)
                continue;
            const data::PaperQuestion &q = paper.at(n - 1);
            if (exam::isFlagged(q.bs))
                exam::setButtonState(button, exam::kFlagRed, QStringLiteral("已标识"), true);
            else if (exam::isMarked(q.fw))
                exam::setButtonState(button, exam::kVisitedGreen, QStringLiteral("已做"));
            else
                exam::setButtonState(button, exam::kWhite, QStringLiteral("未做"));
        }
    });
}

void Tmnks3::BitBtn1Click()
{
    hideOverlay();
    if (m_toolbar)
        m_toolbar->show();
}

void Tmnks3::Timer1Timer()
{
    Timer1->stop();
    if (m_toolbar)
        m_toolbar->enableMoves();
}

void Tmnks3::gridButtonClick(int position)
{
    hideOverlay();
    if (!m_toolbar || dd != 1)
        return;
    bool loading = false;
    guarded(this, [&] {
        const QList<data::PaperQuestion> paper = data::currentPaper(*m_bank);
        if (exam::isOnPaper(position, int(paper.size())))
            loading = goTo(paper, position, false, Switch::Grid);
    });
    // Without a switch the toolbar comes back at once; with one, at its end.
    if (!loading && (m_stage == Stage::Answering || m_stage == Stage::Assembling)) {
        m_toolbar->show();
        m_toolbar->raise();
    }
}

bool Tmnks3::goTo(const QList<data::PaperQuestion> &paper, int position, bool withFlagLine, Switch kind)
{
    const data::PaperQuestion &q = paper.at(position - 1);
    data::markVisited(*m_bank, q.id);
    m_toolbar->setCaption(position);
    m_toolbar->setQuestionText(exam::questionText(q.ti, q.bs, withFlagLine));
    js = q.number();
    m_state.shown = js;
    m_state.position = position;
    saveState();
    return loadQuestion(js, kind);
}

// ---------------------------------------------------------------- toolbar

void Tmnks3::step(int delta)
{
    // A switch is running (its wait keeps the window alive): ignore, it ends by itself.
    if (!m_toolbar || dd != 1)
        return;
    bool loading = false;
    guarded(this, [&] {
        const QList<data::PaperQuestion> paper = data::currentPaper(*m_bank);
        QStringList numbers;
        for (const data::PaperQuestion &q : paper)
            numbers << q.th;
        const exam::PaperMove move = exam::stepThrough(numbers, QString::number(js), delta);
        if (move.kind == exam::PaperMove::Kind::AtEdge)
            m_toolbar->setMoveEnabled(delta, false);
        if (move.kind != exam::PaperMove::Kind::To)
            return;
        m_toolbar->setMoveEnabled(-delta, true);
        m_toolbar->raise();
        loading = goTo(paper, move.position, true, Switch::Step);
    });
    // A switch starts the timer at its end.
    if (!loading)
        Timer1->start();
}

void Tmnks3::redo()
{
    if (dd != 1)
        return;
    // The restarted question is untouched: its earlier answer no longer
    // counts, and only what is done now sets the mark again.
    const qint64 id = m_state.questions.value(m_state.position - 1);
    if (!guarded(this, [&] { data::clearExamMark(*m_bank, id); }))
        return;
    loadQuestion(js, Switch::Redo);
}

void Tmnks3::flag()
{
    bool flagged = false;
    if (!guarded(this, [&] { flagged = data::flagQuestion(*m_bank, QString::number(js)); }))
        return;
    if (flagged && m_toolbar)
        m_toolbar->appendFlagLine();
}

void Tmnks3::toggleGrid()
{
    if (!m_toolbar)
        return;
    m_toolbar->enableMoves();
    if (overlayVisible()) {
        hideOverlay();
    } else {
        showOverlay();
        if (bs == 1) {
            buildGrid();
            bs = 0;
        }
        colourGrid();
    }
    m_toolbar->hide();
}

void Tmnks3::storeInputMethod(const QString &stored)
{
    guarded(this, [&] { data::storeInputMethod(*m_bank, stored); });
}

// ---------------------------------------------------------------- hand-in

void Tmnks3::beginHandIn()
{
    if (m_stage != Stage::Answering)
        return;
    m_stage = Stage::Confirming;
    if (m_toolbar)
        m_toolbar->hide();
    openConfirmation(1);
}

void Tmnks3::openConfirmation(int step)
{
    HandInPrompt *prompt = nullptr;
    switch (step) {
    case 1: prompt = mnksts1 = new Tmnksts1(this); break;
    case 2: prompt = mnksts2 = new Tmnksts2(this); break;
    default: prompt = mnksts3 = new Tmnksts3(this); break;
    }
    m_prompts << prompt;
    connect(prompt, &HandInPrompt::handIn, this, [this, prompt, step] {
        if (m_stage != Stage::Confirming)
            return;
        prompt->hide();
        if (step < 3)
            openConfirmation(step + 1);
        else
            openResult();
    });
    connect(prompt, &HandInPrompt::continueExam, this, [this] {
        if (m_stage != Stage::Confirming)
            return;
        closeConfirmations();
        m_stage = Stage::Answering;
        if (m_toolbar) {
            m_toolbar->show();
            m_toolbar->raise();
        }
        // The keyboard comes back to the paper, not to nowhere.
        activateWindow();
    });
    prompt->show();
    prompt->raise();
    prompt->activateWindow();
}

void Tmnks3::closeConfirmations()
{
    // Latest first, as the chain unwinds.
    for (auto it = m_prompts.rbegin(); it != m_prompts.rend(); ++it) {
        if (*it) {
            (*it)->hide();
            (*it)->deleteLater();
        }
    }
    m_prompts.clear();
}

void Tmnks3::timeUp()
{
    if (m_scored || m_stage == Stage::Result || m_stage == Stage::Finished)
        return;
    if (m_toolbar)
        m_toolbar->hide();
    closeConfirmations();
    m_stage = Stage::Result;
    m_timeUp = true;
    MessageBox::information(this, QStringLiteral("考试时间到,强制交卷!"));
    openResult();
}

void Tmnks3::openResult()
{
    if (m_result) {
        m_result->raise();
        return;
    }
    if (m_scored)
        return;
    m_stage = Stage::Result;
    exam::Score score;
    QList<data::PaperLine> lines;
    QDateTime scoredAt;
    const bool stored = guarded(m_interrupted ? nullptr : this, [&] {
        m_bank->ensureOpen();
        // First the state says what this hand-in will store, then the bank
        // stores it: after a crash in between, the bank alone tells whether
        // the paper was scored, and it is never scored twice.
        const QString previous = data::storedPaperDate(*m_bank, m_paper);
        const QDateTime when = data::handInTime(QDateTime::currentDateTime(), previous);
        m_state.phase = exam::ExamState::Phase::Scoring;
        m_state.scoredAt = data::dateText(when);
        m_state.previousDate = previous;
        m_state.timedOut = m_timeUp;
        saveState();
        score = data::scorePaper(*m_bank, m_paper, when, &lines);
        scoredAt = when;
    });
    if (!stored && m_interrupted) {
        // Left to the next start, which asks again.
        completeFinish();
        return;
    }
    if (!stored && m_timeUp) {
        // The time is over, so there is no going back to the paper. The
        // program on screen goes (nothing answered from now on may count)
        // and the hand-in is tried again until the bank takes it.
        if (m_loader)
            m_loader->closeCurrent();
        QTimer::singleShot(kHandInRetryMs, this, &Tmnks3::openResult);
        return;
    }
    if (!stored) {
        // Nothing was taken in: back to the paper, the hand-in can be repeated.
        m_state.phase = exam::ExamState::Phase::Answering;
        saveState();
        closeConfirmations();
        m_stage = Stage::Answering;
        if (m_toolbar)
            m_toolbar->show();
        return;
    }
    m_scored = true;
    m_saveTimer->stop();
    // The paper is in: its time no longer runs.
    if (m_toolbar)
        m_toolbar->stopCountdown();
    // Recorded before the state goes: a crash in between is recorded by the
    // next start, and the record takes each sitting once.
    const QString notRecorded = data::ExamRecords(data::ExamRecords::pathIn(programFolder()))
                                    .keep(data::recordOf(m_state, score, lines, scoredAt, elapsedMs(), m_timeUp));
    if (m_keeping)
        data::ExamStateFile(data::ExamStateFile::pathIn(programFolder())).remove();
    m_result = mnksts4 = new Tmnksts4(this);
    m_result->setResult(score);
    connect(m_result, &Tmnksts4::answered, this, &Tmnks3::resultAnswered);
    m_result->show();
    m_result->raise();
    m_result->activateWindow();
    if (!notRecorded.isEmpty())
        MessageBox::warning(m_result, notRecorded);
}

void Tmnks3::resultAnswered(bool practise)
{
    if (practise)
        Timer1->stop();
    if (m_toolbar)
        m_toolbar->stopCountdown();
    guarded(this, [&] { data::clearPaperFlags(*m_bank, m_paper); });
    finishExam();
}

void Tmnks3::finishExam()
{
    if (m_stage == Stage::Finished)
        return;
    m_stage = Stage::Finished;
    Timer1->stop();
    if (m_result)
        m_result->close();
    closeConfirmations();
    if (mnksksxx && mnksksxx->parentWidget() == this)
        mnksksxx->release();
    completeFinish();
}

void Tmnks3::completeFinish()
{
    m_saveTimer->stop();
    // A start still waiting is cancelled; the program on screen is asked to
    // close (and ended later if it does not, without keeping anyone waiting).
    if (m_loader)
        m_loader->closeCurrent();
    m_bank->close();
    close();
    emit finished();
}

void Tmnks3::closeEvent(QCloseEvent *event)
{
    // Only the result screen ends an exam.
    if (m_stage != Stage::Finished && m_stage != Stage::Assembling) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void Tmnks3::keyPressEvent(QKeyEvent *event)
{
    event->ignore();
}
