/*
 * Holds the exam's widget-free rules as free functions. These cover the login check and its
 * warning, drawing a random paper from the bank's row count, and scoring a paper into per-position
 * outcomes with totals. They also cover the fixed geometry of the grids and panels, and the
 * question-box text.
 */
#include "exam/logic/ExamLogic.h"

#include <QRandomGenerator>
#include <QSize>

namespace velmora::exam {

bool isFixedPaper(int paper)
{
    return paper >= 1 && paper <= kFixedPapers;
}

bool isKnownPaper(int paper)
{
    return isFixedPaper(paper) || paper == kRandomPaper;
}

LoginCheck checkLogin(const QString &seat, const QString &id)
{
    // Lengths in UTF-16 code units, the ID untrimmed.
    if (id.size() == 18)
        return LoginCheck::Pass;
    // The seat is only checked when the ID is not 18 long, so a blank seat with a blank ID reports
    // NeedSeat.
    if (seat.trimmed().isEmpty())
        return LoginCheck::NeedSeat;
    if (id.trimmed().isEmpty())
        return LoginCheck::NeedId;
    return LoginCheck::WrongIdLength;
}

QString loginWarning(LoginCheck check)
{
    switch (check) {
    case LoginCheck::Pass: return {};
    case LoginCheck::NeedSeat: return QStringLiteral("请填写座位号");
    case LoginCheck::NeedId: return QStringLiteral("请填写身份证号");
    case LoginCheck::WrongIdLength: return QStringLiteral("身份证号位数不对！");
    }
    // Reached only for a value outside the enum's listed cases.
    return {};
}

QList<int> drawRandomPaper(int rowCount, QRandomGenerator &random)
{
    QList<int> chosen;
    if (rowCount <= 0)
        return chosen;
    // Truncated: e.g. 100 rows give block 2, and fewer than 40 rows give 0.
    const int block = static_cast<int>(rowCount / 40.0);
    int pos = 0;
    bool pastEnd = false;
    const auto advance = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            if (pos < rowCount - 1)
                ++pos;
            else
                pastEnd = true;
        }
    };
    // A pass advances r + 2 rows, plus block - r - 2 more when that is positive. That is block
    // rows, or block + 1 when r is block - 1. E.g. with 4 rows, block 0: take row 1, step to 2,
    // take row 3, and the step past the last row ends the loop, giving {1, 3}.
    while (!pastEnd) {
        const int r = block > 0 ? static_cast<int>(random.bounded(block)) : 0;
        advance(r + 1);
        // Once 40 rows are chosen, passes keep stepping to the end without taking more.
        if (chosen.size() < kPaperSize) {
            chosen << pos;
            advance(1);
        }
        if (block - r - 2 > 0)
            advance(block - r - 2);
    }
    return chosen;
}

QString Score::pointsText() const
{
    return shortNumber(points());
}

QString Score::totalsLine() const
{
    // wrong() is 40 minus correct, so on a paper shorter than 40 the missing places count as
    // wrong. E.g. 15 correct gives "错误(25)" and 37.5 points.
    return QStringLiteral("蓝色-正确(%1)题,红色-错误(%2)题,得分：%3分.")
        .arg(correct)
        .arg(wrong())
        .arg(pointsText());
}

Score scoreOf(const QList<QuestionState> &paper)
{
    Score score;
    for (const QuestionState &q : paper) {
        // ks is checked before fw, so a correctly answered question is Correct whatever its visit
        // mark.
        if (isMarked(q.ks)) {
            score.outcomes << Outcome::Correct;
            ++score.correct;
        } else if (isMarked(q.fw)) {
            score.outcomes << Outcome::WrongVisited;
        } else {
            score.outcomes << Outcome::WrongNotVisited;
        }
    }
    return score;
}

QString shortNumber(double value)
{
    // Fifteen significant digits in 'g' form drop trailing zeros: 100.0 gives "100", 37.5 gives
    // "37.5".
    return QString::number(value, 'g', 15);
}

bool isMarked(const QString &value)
{
    return value.trimmed() == QLatin1String("1");
}

bool isFlagged(const QString &bs)
{
    return !bs.trimmed().isEmpty();
}

QRect gridButtonRect(int k)
{
    // Ten buttons a row, 35 px apart across and 30 px down, e.g. k = 23 gives (125, 85).
    return QRect(20 + 35 * (k % 10), 25 + 30 * (k / 10), 28, 23);
}

ExamGeometry::ExamGeometry(int screenWidth, int screenHeight)
{
    // Every panel is an offset from the screen centre, e.g. 1920 x 1080 puts questionPanel at
    // (565, 237) and the toolbar at (1225, 604).
    const int cx = screenWidth / 2;
    const int cy = screenHeight / 2;
    questionPanel = QRect(cx - 395, cy - 303, 800, 601);
    selectionPanel = QRect(cx - 194, cy - 200, 373, 261);
    resultPanel = QRect(cx - 194, cy - 200, 387, 264);
    toolbar = questionPanel.topLeft() + QPoint(660, 367);
    loginPanel = QPoint(cx - 392, cy - 289);
    transferPanel = QPoint(cx - 401, cy - 301);
}

QPoint centred(QSize screen, QSize size)
{
    // Gives negative coordinates when the window is larger than the screen.
    return QPoint((screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2);
}

QString flagLine()
{
    // The five spaces match the indent questionText gives the flag line.
    return QStringLiteral("     ") + kFlag;
}

QString questionText(const QString &ti, const QString &bs, bool withFlagLine)
{
    QString text = QStringLiteral("要求:\n  ") + ti;
    // The flag line is bs itself, not kFlag, and is left out when bs is blank.
    if (withFlagLine && !bs.trimmed().isEmpty())
        text += QStringLiteral("\n     ") + bs;
    return text;
}

} // namespace velmora::exam
