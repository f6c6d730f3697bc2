#pragma once
// The numbered buttons of the selection grid and the result screen: 28 x 23,
// ten to a row, flat colours that no style theme overrides.
#include <QColor>

class QPushButton;
class QWidget;

namespace velmora::exam {

inline const QColor kMoneyGreen(192, 220, 192);
inline const QColor kVisitedGreen(0, 128, 0);
inline const QColor kWhite(255, 255, 255);
inline const QColor kFlagRed(255, 0, 0);
inline const QColor kCorrectBlue(0, 0, 255);

// Button "a<k+1>" with caption k+1 at its grid place on `panel`, "未做".
QPushButton *makeGridButton(QWidget *panel, int k);
void setButtonColour(QPushButton *button, const QColor &colour);
// Colour and state together: assistive tools read "第3题，已做"; `marked`
// puts a black corner on the button, so that the state does not rest on
// colour alone (flagged in the exam grid, wrong on the result screen).
void setButtonState(QPushButton *button, const QColor &colour, const QString &state, bool marked = false);
// Whether the button carries the corner mark.
bool buttonMarked(const QPushButton *button);
// The colour last set (what the candidate sees).
QColor buttonColour(const QPushButton *button);

} // namespace velmora::exam
