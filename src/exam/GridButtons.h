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

// Button "a<k+1>" with caption k+1 at its grid place on `panel`.
QPushButton *makeGridButton(QWidget *panel, int k);
void setButtonColour(QPushButton *button, const QColor &colour);
// The colour last set (what the candidate sees).
QColor buttonColour(const QPushButton *button);

} // namespace velmora::exam
