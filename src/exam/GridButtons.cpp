/*
 * Builds and restyles the numbered grid buttons. The colour is stored in a dynamic property beside
 * the style sheet, so buttonColour() reads back what setButtonColour() last set. The corner mark
 * lives on the private GridButton subclass, so setButtonState() and buttonMarked() act only on
 * buttons made by makeGridButton() and treat any other QPushButton as unmarked.
 */
#include "exam/GridButtons.h"

#include "exam/logic/ExamLogic.h"

#include <QPainter>
#include <QPushButton>

namespace velmora::exam {

namespace {
const char *const kColourProperty = "gridColour";

class GridButton : public QPushButton {
public:
    using QPushButton::QPushButton;
    // Read by paintEvent; only setButtonState() changes it, and it repaints when the value
    // changes.
    bool marked = false;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPushButton::paintEvent(event);
        if (!marked)
            return;
        // A black corner edged in white: seen on every fill colour.
        QPainter painter(this);
        const int w = width() - 1;
        // A triangle in the top-right corner, 8 pixels on each side and one pixel in from the
        // edge. On a 28-pixel button w is 27, giving the points (18,1), (26,1), (26,9).
        const QPolygon corner({QPoint(w - 9, 1), QPoint(w - 1, 1), QPoint(w - 1, 9)});
        painter.setPen(Qt::white);
        painter.setBrush(Qt::black);
        painter.drawPolygon(corner);
    }
};
} // namespace

QPushButton *makeGridButton(QWidget *panel, int k)
{
    auto *button = new GridButton(QString::number(k + 1), panel);
    // For k = 0 the caption is "1" and the name "a1": captions and names count from one, k from
    // zero.
    button->setObjectName(QStringLiteral("a%1").arg(k + 1));
    button->setGeometry(gridButtonRect(k));
    button->setFocusPolicy(Qt::TabFocus);
    setButtonState(button, kMoneyGreen, QStringLiteral("未做"));
    button->show();
    return button;
}

void setButtonState(QPushButton *button, const QColor &colour, const QString &state, bool marked)
{
    setButtonColour(button, colour);
    button->setAccessibleName(QStringLiteral("第%1题，%2").arg(button->text(), state));
    // Repaints only when the mark changes; the colour and the accessible name are set on every
    // call.
    if (auto *grid = dynamic_cast<GridButton *>(button); grid && grid->marked != marked) {
        grid->marked = marked;
        grid->update();
    }
}

bool buttonMarked(const QPushButton *button)
{
    const auto *grid = dynamic_cast<const GridButton *>(button);
    return grid && grid->marked;
}

void setButtonColour(QPushButton *button, const QColor &colour)
{
    button->setProperty(kColourProperty, colour);
    // Dark fills get a light caption so the number stays readable.
    const QColor text = qGray(colour.rgb()) < 128 ? Qt::white : Qt::black;
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; border: 1px outset rgb(150,170,150);"
                                         " font: 12px; } QPushButton:hover { border: 1px solid rgb(0,0,128); }")
                              .arg(colour.name(), text.name()));
}

QColor buttonColour(const QPushButton *button)
{
    return button->property(kColourProperty).value<QColor>();
}

} // namespace velmora::exam
