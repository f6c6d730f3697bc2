#include "exam/GridButtons.h"

#include "exam/logic/ExamLogic.h"

#include <QPushButton>

namespace velmora::exam {

namespace {
const char *const kColourProperty = "gridColour";
}

QPushButton *makeGridButton(QWidget *panel, int k)
{
    auto *button = new QPushButton(QString::number(k + 1), panel);
    button->setObjectName(QStringLiteral("a%1").arg(k + 1));
    button->setGeometry(gridButtonRect(k));
    button->setFocusPolicy(Qt::NoFocus);
    setButtonColour(button, kMoneyGreen);
    button->show();
    return button;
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
