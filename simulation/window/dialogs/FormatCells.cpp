#include "Dialogs.h"
#include "FormatCellsTabs.h"
#include "DialogKit.h"
#include "FormatChoice.h"
#include "NumberTab.h"

#include "FormatWidgets.h"

#include "Areas.h"
#include "CellPainter.h"
#include "CommandTable.h"
#include "ColourGrid.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSet>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <memory>

using namespace velmora::formula;

namespace dialogs {

// A label whose (&X) key takes the keyboard to `control`.
QLabel *buddy(const QString &text, QWidget *control)
{
    auto *label = new QLabel(text, control->parentWidget());
    label->setBuddy(control);
    return label;
}

QString formatCells(QWidget *parent, const QString &range, const CellFormat &current, int tab, const Value &active, bool merged)
{
    QDialog *d = makeDialog(parent, QStringLiteral("单元格格式"), "formatCellsDialog");
    auto *tabs = new QTabWidget(d);
    pageKeys(tabs);
    tabs->setObjectName(QStringLiteral("tabs"));

    // 数字
    auto *number = new NumberTab(current.numberFormat, active, tabs);
    tabs->addTab(number, QStringLiteral("数字"));

    // What the candidate touched, by format key; only those are sent.
    auto touched = std::make_shared<QSet<QString>>();
    // Several areas (Ctrl+click) each have their own inside lines.
    bool manyRows = false;
    bool manyColumns = false;
    for (const QString &area : splitAreas(range)) {
        const auto block = parseRange(area);
        manyRows = manyRows || (block && block->rows() > 1);
        manyColumns = manyColumns || (block && block->columns() > 1);
    }
    const FormatTab pages[] = {alignmentTab(d, touched, current, merged), fontTab(d, touched, current),
                               borderTab(d, touched, current, manyRows, manyColumns), patternTab(d, touched, current),
                               protectionTab(d, touched, current)};
    const char *const titles[] = {"对齐", "字体", "边框", "图案", "保护"};
    for (size_t i = 0; i < std::size(pages); ++i)
        tabs->addTab(pages[i].page, QString::fromUtf8(titles[i]));

    tabs->setCurrentIndex(tab);
    // Only what the candidate touches is set; the rest of each cell stays as it was.
    // The keyboard starts on the first choice of the page shown.
    const int shown = std::clamp(tab, 0, 5);
    (shown == 0 ? number->firstControl() : pages[shown - 1].first)->setFocus();
    auto *layout = new QVBoxLayout(d);
    layout->addWidget(tabs);
    layout->addWidget(okCancel(d));
    d->resize(480, 420);

    QString step;
    if (d->exec() == QDialog::Accepted) {
        FormatChoice choice;
        // A code that cannot be used is not sent; the page says why.
        if (number->touched() && number->acceptable()) {
            choice.numberFormat = number->code();
            number->remember();
        }
        for (const FormatTab &page : pages)
            page.collect(choice);
        step = formatStep(range, choice);
    }
    delete d;
    return step;
}

} // namespace dialogs
