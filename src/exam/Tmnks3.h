#pragma once
// The exam window: the full-screen desk. Its creation assembles the paper
// and starts question 1; it carries the question panel, the floating
// toolbar and the selection overlay, and drives the hand-in chain to the
// one result screen. It owns the position on the paper, the guard of a
// question switch and every call to the bank; the toolbar only asks.
#include "data/Bank.h"
#include "data/ExamData.h"
#include "exam/QuestionLoader.h"
#include "exam/logic/ExamState.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

namespace Ui { class Tmnks3; }
namespace velmora::ui { class QuestionNote; }
class QTimer;
class HandInPrompt;
class Tmnks4;
class Tmnksts4;

class Tmnks3 : public QWidget {
    Q_OBJECT
public:
    explicit Tmnks3(int paper, QWidget *parent = nullptr);
    ~Tmnks3() override;

    // Paper assembly: position for the question programs, the paper marked,
    // question 1 started and embedded, the toolbar made. False when the exam
    // cannot start; the candidate has been told why.
    bool FormCreate();
    // Who sits the exam (kept with its state for a resume).
    void setCandidate(const QString &seat, const QString &id);

    // An exam interrupted by a crash goes on: the question that was shown,
    // the time that was left, no login or transfer. False, the candidate
    // told, when it cannot (the state is dropped when it never can).
    bool resume(const velmora::exam::ExamState &state);
    // An interrupted exam scored as it stands (交卷, or its time ran out
    // while Velmora was down) and its result screen shown. False, the
    // candidate told, when the bank refused it: it stays to be resumed.
    bool handInInterrupted(const velmora::exam::ExamState &state, bool timedOut);
    const velmora::exam::ExamState &state() const { return m_state; }

    int js = 0; // number (th) of the question on screen
    int dd = 1; // 1 = ready; 0 while a question switch runs (mirrors the loader)
    int bs = 1; // 1 until the selection grid has been built
    int paper() const { return m_paper; }
    velmora::data::Bank &ADOConnection1() { return *m_bank; }
    Tmnks4 *toolbar() const { return m_toolbar; }
    QWidget *questionPanel() const;
    // What the question panel says while no question is in it.
    velmora::ui::QuestionNote *questionNote() const { return m_note; }
    QTimer *Timer1 = nullptr; // one second, re-enables "上一题"/"下一题"

    // The toolbar's requests.
    void step(int delta);   // 上一题 (-1), 下一题 (+1)
    void redo();            // 重做本题
    void flag();            // 标识本题
    void toggleGrid();      // 选题
    void storeInputMethod(const QString &stored);

    // Selection overlay
    bool overlayVisible() const;
    void showOverlay();
    void hideOverlay();
    void buildGrid();
    void colourGrid();
    QWidget *selectionPanel() const;

    // Hand-in chain
    void beginHandIn();  // "结束考试"
    void timeUp();       // the countdown ran out
    bool scored() const { return m_scored; }
    Tmnksts4 *resultScreen() const;

    // Seed of the random paper; unset: a fresh seed per exam.
    static void setRandomSeed(std::optional<quint32> seed);

signals:
    // The exam is over: the result screen closed and the question program went.
    void finished();

public slots:
    void BitBtn1Click(); // "关闭选题"
    void Timer1Timer();
    void gridButtonClick(int position);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class Stage { Assembling, Answering, Confirming, Result, Finished };
    // What started the question switch that is running.
    enum class Switch { None, First, Step, Grid, Redo };

    // Closes the question on screen and starts question `number` in the
    // question panel; questionShown() follows. False when nothing started.
    bool loadQuestion(int number, Switch kind);
    // The end of a switch: the candidate is told of a failure, the toolbar
    // comes back; after the hand-in or the time-out the program goes again.
    void questionShown(bool shown);
    // The question's program ended by itself while it was on screen.
    void questionEnded();

    // Shows the question at `position` of `paper`: marks it visited, puts its
    // number and text on the toolbar and starts its program.
    bool goTo(const QList<velmora::data::PaperQuestion> &paper, int position, bool withFlagLine, Switch kind);
    void openConfirmation(int step);
    void closeConfirmations();
    void openResult();
    void resultAnswered(bool practise);
    void finishExam();
    void completeFinish();
    void makeToolbar(const QPoint &place);
    // The state on disk, for a crash: at every question change, on the save
    // timer and when the hand-in begins; never after the paper is scored.
    void saveState();
    void startKeeping();
    qint64 elapsedMs() const;

    Ui::Tmnks3 *ui;
    int m_paper;
    Stage m_stage = Stage::Assembling;
    bool m_scored = false;
    bool m_timeUp = false; // the countdown ran out: the paper is closed
    // After a time-out whose hand-in the bank refused: the next attempt.
    static constexpr int kHandInRetryMs = 2000;
    Switch m_switch = Switch::None;
    std::unique_ptr<velmora::data::Bank> m_bank;
    std::unique_ptr<velmora::exam::QuestionLoader> m_loader;
    Tmnks4 *m_toolbar = nullptr;
    velmora::ui::QuestionNote *m_note = nullptr;
    QList<QPointer<HandInPrompt>> m_prompts;
    QPointer<Tmnksts4> m_result;
    velmora::exam::ExamState m_state;
    QTimer *m_saveTimer = nullptr;
    bool m_keeping = false;     // the state on disk is this exam's
    bool m_saveWarned = false;
    bool m_interrupted = false; // scored straight from the start-up question
};

extern QPointer<Tmnks3> mnks3;
