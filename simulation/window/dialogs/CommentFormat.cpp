// 设置批注格式: 字体, 对齐, 颜色与线条 and 大小 of one comment's box.
#include "Dialogs.h"
#include "DialogKit.h"
#include "FillLinePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace velmora::formula;

namespace dialogs {

namespace {

// Looks the key up in look.format; a missing key gives an empty QString, which the dialog reads as
// "use the default" (宋体, size 9, 59 by 108 points).
QString value(const CommentLook &look, const char *key)
{
    const auto found = look.format.find(QLatin1String(key));
    return found == look.format.end() ? QString() : found->second;
}

// Sizes are stored in points but shown in centimetres; 72 / 2.54 is about 28.35 points per
// centimetre.
constexpr double kPointsPerCm = 72 / 2.54;

} // namespace

QString commentFormat(QWidget *parent, const QString &cell, const CommentLook &look, const QStringList &faces, int tab)
{
    QDialog *d = makeDialog(parent, QStringLiteral("设置批注格式"), "commentFormatDialog");
    auto *layout = new QVBoxLayout(d);
    auto *tabs = new QTabWidget(d);
    tabs->setObjectName(QStringLiteral("tabs"));
    pageKeys(tabs);
    layout->addWidget(tabs);

    // 字体
    auto *fontPage = new QWidget(tabs);
    auto *fontForm = new QFormLayout(fontPage);
    auto *face = new QComboBox(fontPage);
    face->setObjectName(QStringLiteral("face"));
    face->addItems(faces);
    face->setCurrentText(value(look, "font").isEmpty() ? QStringLiteral("宋体") : value(look, "font"));
    auto *style = new QComboBox(fontPage);
    style->setObjectName(QStringLiteral("style"));
    style->addItems({QStringLiteral("常规"), QStringLiteral("倾斜"), QStringLiteral("加粗"), QStringLiteral("加粗 倾斜")});
    // Bold adds 2 and italic adds 1 to the style index, so bold plus italic selects index 3, 加粗
    // 倾斜; the accept branch decodes the index the same way.
    style->setCurrentIndex((value(look, "bold") == QLatin1String("1") ? 2 : 0) + (value(look, "italic") == QLatin1String("1") ? 1 : 0));
    auto *size = new QComboBox(fontPage);
    size->setObjectName(QStringLiteral("size"));
    size->setEditable(true);
    size->addItems({QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"),
                    QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"), QStringLiteral("20"), QStringLiteral("22"),
                    QStringLiteral("24"), QStringLiteral("26"), QStringLiteral("28"), QStringLiteral("36"), QStringLiteral("48"),
                    QStringLiteral("72")});
    // The combo is editable so any size can be typed; an empty stored size shows 9, and 9 is
    // written back as empty on accept.
    size->setCurrentText(value(look, "size").isEmpty() ? QStringLiteral("9") : value(look, "size"));
    auto *colour = new ColourDropDown(ColourGrid::Top::Automatic, value(look, "color"), "fontColour", fontPage);
    fontForm->addRow(QStringLiteral("字体(&F):"), face);
    fontForm->addRow(QStringLiteral("字形(&O):"), style);
    fontForm->addRow(QStringLiteral("字号(&S):"), size);
    fontForm->addRow(QStringLiteral("颜色(&C):"), colour);
    tabs->addTab(fontPage, QStringLiteral("字体"));

    // 对齐
    auto *alignPage = new QWidget(tabs);
    auto *alignForm = new QFormLayout(alignPage);
    auto *align = new QComboBox(alignPage);
    align->setObjectName(QStringLiteral("align"));
    // Left alignment carries the empty key, matching an absent align value in the look.
    const std::pair<const char *, const char *> aligns[] = {{"靠左", ""}, {"居中", "center"}, {"靠右", "right"}, {"分散对齐", "distributed"}};
    for (const auto &[label, key] : aligns)
        align->addItem(QString::fromUtf8(label), QString::fromLatin1(key));
    // findData returns -1 for an align value not in the list, and std::max turns that into index
    // 0, 靠左.
    align->setCurrentIndex(std::max(0, align->findData(value(look, "align"))));
    alignForm->addRow(QStringLiteral("水平(&H):"), align);
    tabs->addTab(alignPage, QStringLiteral("对齐"));

    // The fill and line tab is built from the stored values, and its results are read back through
    // colours after the dialog is accepted.
    const FillLinePage colours = addFillLinePage(tabs, value(look, "fill"), value(look, "line"));

    // 大小, in 厘米 as the dialog shows it
    auto *sizePage = new QWidget(tabs);
    auto *sizeForm = new QFormLayout(sizePage);
    auto *height = new QDoubleSpinBox(sizePage);
    height->setObjectName(QStringLiteral("height"));
    auto *width = new QDoubleSpinBox(sizePage);
    width->setObjectName(QStringLiteral("width"));
    for (QDoubleSpinBox *box : {height, width}) {
        box->setDecimals(2);
        // 0.36 to 70 cm is roughly 10 to 1984 points; setValue clamps stored sizes outside this
        // range, and a non-numeric stored size reads as 0 and shows 0.36.
        box->setRange(0.36, 70);
        box->setSuffix(QStringLiteral(" 厘米"));
    }
    const int heightPoints = value(look, "height").isEmpty() ? 59 : value(look, "height").toInt();
    const int widthPoints = value(look, "width").isEmpty() ? 108 : value(look, "width").toInt();
    // With two decimals, the 59-point default shows as 2.08 cm (59 / 28.35 = 2.081).
    height->setValue(heightPoints / kPointsPerCm);
    width->setValue(widthPoints / kPointsPerCm);
    sizeForm->addRow(QStringLiteral("高度(&E):"), height);
    sizeForm->addRow(QStringLiteral("宽度(&D):"), width);
    tabs->addTab(sizePage, QStringLiteral("大小"));

    layout->addWidget(okCancel(d));
    // Clamping keeps an out-of-range tab request on the first or last tab instead of an invalid
    // index.
    tabs->setCurrentIndex(std::clamp(tab, 0, tabs->count() - 1));

    QString step;
    // Only an accepted dialog builds a step; cancelling returns an empty QString.
    if (d->exec() == QDialog::Accepted) {
        const int s = style->currentIndex();
        // The step is "commentformat" and the cell, then one quoted key=value word per setting in
        // a fixed order, with defaults written as empty values.
        QStringList words{QStringLiteral("commentformat"), cell};
        auto add = [&words](const char *key, const QString &v) { words << quoteWord(QLatin1String(key) + u'=' + v); };
        add("font", face->currentText() == QLatin1String("宋体") ? QString() : face->currentText());
        add("italic", s % 2 ? QStringLiteral("1") : QString());
        add("bold", s >= 2 ? QStringLiteral("1") : QString());
        add("size", size->currentText().trimmed() == QLatin1String("9") ? QString() : size->currentText().trimmed());
        add("color", colour->colour());
        add("align", align->currentData().toString());
        add("fill", colours.fillValue());
        add("line", colours.lineValue());
        // Sizes left as they were keep their points; a changed one is rounded to a point.
        const int newHeight = int(std::lround(height->value() * kPointsPerCm));
        const int newWidth = int(std::lround(width->value() * kPointsPerCm));
        // The 0.005 tolerance covers the two-decimal rounding of the display, so an untouched box
        // writes back the stored text exactly. For example, 10 points shows as the clamped 0.36;
        // that differs by 0.007, so the box counts as changed, and lround(10.2) writes 10.
        const bool heightKept = std::abs(height->value() - heightPoints / kPointsPerCm) < 0.005;
        const bool widthKept = std::abs(width->value() - widthPoints / kPointsPerCm) < 0.005;
        // A changed height that rounds to 59 is written as empty, the same as the default.
        add("height", heightKept ? value(look, "height") : newHeight == 59 ? QString() : QString::number(newHeight));
        add("width", widthKept ? value(look, "width") : newWidth == 108 ? QString() : QString::number(newWidth));
        step = words.join(u' ');
    }
    // Every widget value is read above, before the dialog and its child widgets are deleted here.
    delete d;
    return step;
}

} // namespace dialogs
