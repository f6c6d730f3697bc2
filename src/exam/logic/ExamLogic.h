#pragma once
// The mock exam's rules, free of widgets and of the bank: the login check,
// the random paper, scoring, the grids' geometry and the texts built from them.
#include <QList>
#include <QRect>
#include <QString>

class QRandomGenerator;

namespace velmora::exam {

// Papers: 1..10 fixed (questions with gdks = n), 99 random.
inline constexpr int kRandomPaper = 99;
inline constexpr int kFixedPapers = 10;
// A paper is scored out of this many questions, whatever its real size.
inline constexpr int kPaperSize = 40;
inline constexpr int kExamMinutes = 50;

bool isFixedPaper(int paper);
bool isKnownPaper(int paper);

// ------------------------------------------------------------------ login

enum class LoginCheck { Pass, NeedSeat, NeedId, WrongIdLength };

// The order matters: an ID of exactly 18 characters passes whatever the seat.
LoginCheck checkLogin(const QString &seat, const QString &id);
// The warning for a failed check; empty for Pass.
QString loginWarning(LoginCheck check);

// ------------------------------------------------------------------ papers

// Rows of the whole bank (in id order) chosen for a random paper, as 0-based
// indexes, ascending. Each pass marks one row a random distance (1..block)
// beyond where the pass began; block = rows / 40. Stepping past the last row
// stays on it, so a pass that runs out marks the last row. At most 40.
QList<int> drawRandomPaper(int rowCount, QRandomGenerator &random);

// ------------------------------------------------------------------ scoring

enum class Outcome { Correct, WrongVisited, WrongNotVisited };

struct QuestionState {
    qint64 id = 0;
    QString ks; // '1' = answered correctly
    QString fw; // '1' = visited
};

struct Score {
    QList<Outcome> outcomes; // by position in the paper
    int correct = 0;
    int wrong() const { return kPaperSize - correct; }
    double points() const { return correct * 2.5; }
    QString pointsText() const;
    // "蓝色-正确(c)题,红色-错误(40-c)题,得分：s分."
    QString totalsLine() const;
};

Score scoreOf(const QList<QuestionState> &paper);

// A number in its shortest decimal form: 37.5, 100, 0.
QString shortNumber(double value);

// A mark counts only when it is exactly '1' after trimming.
bool isMarked(const QString &value);
// A flag counts whenever it is not blank.
bool isFlagged(const QString &bs);

// ------------------------------------------------------------------ screens

// Place of the k-th (0-based) button of the selection and result grids.
QRect gridButtonRect(int k);

// Remaining geometry the exam screens derive from the screen size.
struct ExamGeometry {
    explicit ExamGeometry(int screenWidth, int screenHeight);
    QRect questionPanel;   // Panel2, 800 x 601
    QRect selectionPanel;  // Panel3 of the exam window, 373 x 261
    QRect resultPanel;     // Panel3 of the result screen, 387 x 264
    QPoint toolbar;        // Panel2 + (660, 367)
    QPoint loginPanel;     // the login picture, 785 x 577
    QPoint transferPanel;  // the transfer picture, 803 x 602
    // Written to jl1 for the question programs: the question panel + 2000.
    int positionJl() const { return questionPanel.left() + 2000; }
    int positionJl1() const { return questionPanel.top() + 2000; }
};

// Left/top that centre a window of `size` on a screen of `screen`.
QPoint centred(QSize screen, QSize size);

// Question box text: "要求:", "  " + ti, and the flag line when flagged.
QString questionText(const QString &ti, const QString &bs, bool withFlagLine = true);
inline const QString kFlag = QStringLiteral("(已标识)");
QString flagLine();

} // namespace velmora::exam
