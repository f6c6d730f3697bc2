/*
 * Resumes a mock exam whose state file survived a crash. A missing file does nothing, and an
 * unreadable one is removed with a warning. Otherwise the bank is opened once to read the paper's
 * stored date. Then a hand-in the bank already scored is only recorded, a timed-out exam goes
 * straight to its result, and any other exam gets a prompt asking whether to resume. A bank error
 * leaves the state file for a later start.
 */
#include "exam/InterruptedExam.h"

#include "app/logic/ProgramFolder.h"
#include "data/Bank.h"
#include "data/ExamData.h"
#include "data/ExamRecords.h"
#include "data/ExamStateFile.h"
#include "exam/Tmnks3.h"
#include "exam/Tmnks4.h"
#include "exam/TmnksResume.h"
#include "exam/logic/ExamLogic.h"
#include "ui/MessageBox.h"

namespace velmora::exam {

namespace {
data::ExamStateFile stateFile()
{
    return data::ExamStateFile(data::ExamStateFile::pathIn(programFolder()));
}

void openExam(const ExamState &state, bool resume, bool timedOut, const std::function<void(Tmnks3 *)> &examOpened)
{
    Tmnks3 *exam = new Tmnks3(state.paper);
    mnks3 = exam;
    // The caller gets the window before resume or hand-in can end it, so its end is already wired.
    examOpened(exam);
    if (resume) {
        // A failed resume deletes the window, which the caller has already received; mnks3 is a
        // QPointer and clears itself.
        if (!exam->resume(state)) {
            delete exam;
            return;
        }
        exam->setWindowState(Qt::WindowMaximized);
        exam->show();
        exam->raise();
        exam->activateWindow();
    } else {
        // Its result screen shows; on failure it has ended itself.
        exam->handInInterrupted(state, timedOut);
    }
}
} // namespace

bool hasInterruptedExam()
{
    return stateFile().exists();
}

void takeUpInterruptedExam(const std::function<void(Tmnks3 *)> &examOpened)
{
    const data::ExamStateFile file = stateFile();
    bool unreadable = false;
    // A missing file gives no state and no unreadable flag; only unreadable content removes the
    // file.
    const std::optional<ExamState> state = file.load(&unreadable);
    if (!state) {
        if (unreadable) {
            file.remove();
            ui::MessageBox::warning(nullptr, QStringLiteral("上次模拟考试的进度无法读取，已放弃。"));
        }
        return;
    }
    QString stored;
    Score score;
    QList<data::PaperLine> lines;
    const qint64 minuteMs = Tmnks4::minuteMs();
    const qint64 examMs = kExamMinutes * minuteMs;
    try {
        data::Bank bank(data::Bank::pathIn(programFolder()));
        bank.open();
        stored = data::storedPaperDate(bank, state->paper);
        // The score is read only here, while the bank is open; the switch below asks the same
        // question again with the same inputs.
        if (pendingExam(*state, stored, examMs) == Pending::AlreadyScored)
            score = data::scoreOfRows(bank, state->questions, &lines);
    } catch (const data::DbError &) {
        // The forms have reported the bank already; the exam waits for a
        // start with a usable bank.
        return;
    }
    switch (pendingExam(*state, stored, examMs)) {
    case Pending::AlreadyScored: {
        // The hand-in landed just before the crash: only its record is left.
        const QString notRecorded = data::ExamRecords(data::ExamRecords::pathIn(programFolder()))
                                        .keep(data::recordOf(*state, score, lines, data::parseDate(state->scoredAt),
                                                             state->elapsedMs, state->timedOut));
        // The state goes only after the record is kept, so a crash in between is recorded at the
        // next start.
        file.remove();
        if (!notRecorded.isEmpty())
            ui::MessageBox::warning(nullptr, notRecorded);
        return;
    }
    case Pending::TimedOut:
        openExam(*state, false, true, examOpened);
        return;
    case Pending::Offer:
        break;
    }
    const int minutes = remainingMinutes(resumedElapsedMs(*state, examMs), minuteMs, kExamMinutes);
    auto *prompt = new TmnksResume(resumeQuestion(state->paper, minutes));
    mnksResume = prompt;
    prompt->setAttribute(Qt::WA_DeleteOnClose);
    // The state is copied into the lambda because the optional ends with this function; the prompt
    // deletes itself when closed.
    QObject::connect(prompt, &TmnksResume::answered, prompt, [state = *state, examOpened](bool resume) {
        openExam(state, resume, false, examOpened);
    });
    prompt->show();
    prompt->raise();
    prompt->activateWindow();
}

} // namespace velmora::exam
