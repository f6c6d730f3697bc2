#include "FormatCellsTabs.h"

#include "CellPainter.h"
#include "ColourGrid.h"
#include "CommandTable.h"
#include "DialogKit.h"
#include "FormatChoice.h"
#include "FormatWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <memory>

using namespace velmora::formula;

namespace dialogs {

namespace {

// The points typed in the 字号 box; 0 when they are no whole or half point from 1 to 409.
double fontPoints(const QString &typed)
{
    QString message;
    return commands::fontSize(typed, &message).toDouble();
}

// The faces of the 字体 list: a Chinese edition's own, then the Latin ones.
QStringList fontFaces()
{
    return {QStringLiteral("宋体"),         QStringLiteral("新宋体"),       QStringLiteral("黑体"),
            QStringLiteral("楷体_GB2312"),  QStringLiteral("仿宋_GB2312"),  QStringLiteral("隶书"),
            QStringLiteral("幼圆"),         QStringLiteral("华文彩云"),     QStringLiteral("华文仿宋"),
            QStringLiteral("华文细黑"),     QStringLiteral("华文新魏"),     QStringLiteral("华文行楷"),
            QStringLiteral("华文中宋"),     QStringLiteral("华文楷体"),     QStringLiteral("华文宋体"),
            QStringLiteral("方正舒体"),     QStringLiteral("方正姚体"),     QStringLiteral("Arial"),
            QStringLiteral("Arial Black"),  QStringLiteral("Arial Narrow"), QStringLiteral("Book Antiqua"),
            QStringLiteral("Century Gothic"), QStringLiteral("Comic Sans MS"), QStringLiteral("Courier New"),
            QStringLiteral("Georgia"),      QStringLiteral("Impact"),       QStringLiteral("Lucida Console"),
            QStringLiteral("Tahoma"),       QStringLiteral("Times New Roman"), QStringLiteral("Trebuchet MS"),
            QStringLiteral("Verdana")};
}

} // namespace

// 字体: face, style, size, underline, colour, effects, with a preview.
FormatTab fontTab(QDialog *d, const Touched &touched, const CellFormat &current)
{
    auto *font = new QWidget;
    auto *fl = new QGridLayout(font);
    auto *faceEdit = new QLineEdit(current.font.isEmpty() ? QStringLiteral("宋体") : current.font, font);
    faceEdit->setObjectName(QStringLiteral("fontName"));
    auto *faces = new QListWidget(font);
    faces->setObjectName(QStringLiteral("fontList"));
    faces->addItems(fontFaces());
    auto *styleEdit = new QLineEdit(font);
    styleEdit->setObjectName(QStringLiteral("fontStyleName"));
    styleEdit->setReadOnly(true);
    auto *style = new QListWidget(font);
    style->setObjectName(QStringLiteral("fontStyle"));
    style->addItems({QStringLiteral("常规"), QStringLiteral("倾斜"), QStringLiteral("加粗"), QStringLiteral("加粗 倾斜")});
    style->setCurrentRow((current.italic ? 1 : 0) + (current.bold ? 2 : 0));
    styleEdit->setText(style->currentItem()->text());
    auto *sizeEdit = new QLineEdit(QString::number(current.size ? current.size : 12), font);
    sizeEdit->setObjectName(QStringLiteral("fontSize"));
    // Whole and half points: 10.5 is 五号.
    sizeEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,3}(\\.[05]?)?")), sizeEdit));
    auto *sizes = new QListWidget(font);
    sizes->setObjectName(QStringLiteral("fontSizes"));
    sizes->addItems(commands::fontSizes());
    auto selectIn = [](QListWidget *list, const QString &text) {
        const auto found = list->findItems(text, Qt::MatchExactly);
        if (!found.isEmpty()) {
            const QSignalBlocker quiet(list);
            list->setCurrentItem(found.first());
            list->scrollToItem(found.first(), QAbstractItemView::PositionAtTop);
        }
    };
    selectIn(faces, faceEdit->text());
    selectIn(sizes, sizeEdit->text());
    for (QListWidget *list : {faces, style, sizes})
        list->setFixedHeight(list == style ? 80 : 80);
    auto *underline = new QComboBox(font);
    underline->setObjectName(QStringLiteral("underline"));
    const std::pair<const char *, const char *> underlines[] = {
        {"无", ""}, {"单下划线", "single"}, {"双下划线", "double"}, {"会计用单下划线", "single-accounting"}, {"会计用双下划线", "double-accounting"}};
    for (const auto &[label, key] : underlines)
        underline->addItem(QString::fromUtf8(label), QString::fromLatin1(key));
    underline->setCurrentIndex(std::max(0, underline->findData(current.underline)));
    auto *colour = new ColourDropDown(ColourGrid::Top::Automatic, current.color, "fontColour", font);
    auto *normal = new QCheckBox(QStringLiteral("普通字体(&N)"), font);
    normal->setObjectName(QStringLiteral("normalFont"));
    auto *effects = new QGroupBox(QStringLiteral("特殊效果"), font);
    auto *el = new QVBoxLayout(effects);
    auto *strike = new QCheckBox(QStringLiteral("删除线(&K)"), effects);
    strike->setObjectName(QStringLiteral("strike"));
    strike->setChecked(current.strike);
    auto *superscript = new QCheckBox(QStringLiteral("上标(&E)"), effects);
    superscript->setObjectName(QStringLiteral("superscript"));
    superscript->setChecked(current.script == QLatin1String("super"));
    auto *subscript = new QCheckBox(QStringLiteral("下标(&B)"), effects);
    subscript->setObjectName(QStringLiteral("subscript"));
    subscript->setChecked(current.script == QLatin1String("sub"));
    el->addWidget(strike);
    el->addWidget(superscript);
    el->addWidget(subscript);
    auto *preview = new PreviewBox("fontPreview", font);
    auto *previewGroup = new QGroupBox(QStringLiteral("预览"), font);
    (new QVBoxLayout(previewGroup))->addWidget(preview);
    fl->addWidget(buddy(QStringLiteral("字体(&F):"), faceEdit), 0, 0);
    fl->addWidget(buddy(QStringLiteral("字形(&O):"), style), 0, 1);
    fl->addWidget(buddy(QStringLiteral("字号(&S):"), sizeEdit), 0, 2);
    fl->addWidget(faceEdit, 1, 0);
    fl->addWidget(styleEdit, 1, 1);
    fl->addWidget(sizeEdit, 1, 2);
    fl->addWidget(faces, 2, 0);
    fl->addWidget(style, 2, 1);
    fl->addWidget(sizes, 2, 2);
    fl->addWidget(buddy(QStringLiteral("下划线(&U):"), underline), 3, 0);
    fl->addWidget(buddy(QStringLiteral("颜色(&C):"), colour), 3, 1);
    fl->addWidget(underline, 4, 0);
    fl->addWidget(colour, 4, 1);
    fl->addWidget(normal, 4, 2);
    fl->addWidget(effects, 5, 0);
    fl->addWidget(previewGroup, 5, 1, 1, 2);
    fl->addWidget(new QLabel(QStringLiteral("这是 TrueType 字体。屏幕和打印机上都将使用该字体。"), font), 6, 0, 1, 3);
    fl->setColumnStretch(0, 3);
    fl->setColumnStretch(1, 2);
    fl->setColumnStretch(2, 1);
    // The format as the 字体 page has it now, for its preview.
    auto fontChoice = [=] {
        CellFormat f;
        f.font = faceEdit->text() == QStringLiteral("宋体") ? QString() : faceEdit->text();
        f.bold = style->currentRow() >= 2;
        f.italic = style->currentRow() % 2 == 1;
        f.size = fontPoints(sizeEdit->text());
        f.underline = underline->currentData().toString();
        f.color = colour->colour();
        f.strike = strike->isChecked();
        f.script = superscript->isChecked() ? QStringLiteral("super") : subscript->isChecked() ? QStringLiteral("sub") : QString();
        return f;
    };
    preview->paint = [=, base = d->font()](QPainter &p, const QRect &r) {
        const CellFormat f = fontChoice();
        QFont shown = base;
        shown.setPixelSize(16);
        shown = cellpaint::cellFont(f, shown, 100);
        if (f.size)
            shown.setPixelSize(std::clamp(int(f.size * 4 / 3), 6, 40));
        CellFormat centred = f;
        centred.align = QStringLiteral("center");
        centred.valign = QStringLiteral("center");
        p.setRenderHint(QPainter::TextAntialiasing);
        cellpaint::drawText(p, r, QStringLiteral("中文 AaBbCc"), centred, shown, Qt::AlignHCenter);
    };
    auto refresh = [preview, normal](bool keepNormal = false) {
        if (!keepNormal) {
            const QSignalBlocker quiet(normal);
            normal->setChecked(false);
        }
        preview->update();
    };
    QObject::connect(faces, &QListWidget::currentTextChanged, d, [=](const QString &face) {
        touched->insert(QStringLiteral("font"));
        if (faceEdit->text() != face)
            faceEdit->setText(face);
        refresh();
    });
    QObject::connect(faceEdit, &QLineEdit::textEdited, d, [=](const QString &typed) {
        touched->insert(QStringLiteral("font"));
        // The list follows the typing to the first face that starts so.
        for (int i = 0; i < faces->count(); ++i) {
            if (faces->item(i)->text().startsWith(typed, Qt::CaseInsensitive)) {
                const QSignalBlocker quiet(faces);
                faces->setCurrentRow(i);
                faces->scrollToItem(faces->item(i), QAbstractItemView::PositionAtTop);
                break;
            }
        }
        refresh();
    });
    QObject::connect(style, &QListWidget::currentRowChanged, d, [=](int row) {
        touched->insert(QStringLiteral("style"));
        if (row >= 0)
            styleEdit->setText(style->item(row)->text());
        refresh();
    });
    QObject::connect(sizes, &QListWidget::currentTextChanged, d, [=](const QString &s) {
        touched->insert(QStringLiteral("size"));
        if (sizeEdit->text() != s)
            sizeEdit->setText(s);
        refresh();
    });
    QObject::connect(sizeEdit, &QLineEdit::textEdited, d, [=](const QString &typed) {
        touched->insert(QStringLiteral("size"));
        selectIn(sizes, typed);
        refresh();
    });
    QObject::connect(underline, &QComboBox::activated, d, [=] {
        touched->insert(QStringLiteral("underline"));
        refresh();
    });
    QObject::connect(colour, &ColourDropDown::picked, d, [=] {
        touched->insert(QStringLiteral("color"));
        refresh();
    });
    QObject::connect(strike, &QCheckBox::toggled, d, [=] {
        touched->insert(QStringLiteral("strike"));
        refresh();
    });
    // 上标 and 下标 exclude each other.
    QObject::connect(superscript, &QCheckBox::toggled, d, [=](bool on) {
        touched->insert(QStringLiteral("script"));
        if (on)
            subscript->setChecked(false);
        refresh();
    });
    QObject::connect(subscript, &QCheckBox::toggled, d, [=](bool on) {
        touched->insert(QStringLiteral("script"));
        if (on)
            superscript->setChecked(false);
        refresh();
    });
    // 普通字体: everything of the page back to the sheet's default font.
    QObject::connect(normal, &QCheckBox::toggled, d, [=](bool on) {
        if (!on)
            return;
        faceEdit->setText(QStringLiteral("宋体"));
        selectIn(faces, QStringLiteral("宋体"));
        {
            const QSignalBlocker quiet(style);
            style->setCurrentRow(0);
            styleEdit->setText(style->item(0)->text());
        }
        sizeEdit->setText(QStringLiteral("12"));
        selectIn(sizes, QStringLiteral("12"));
        underline->setCurrentIndex(0);
        colour->setColour(QString());
        for (QCheckBox *box : {strike, superscript, subscript}) {
            const QSignalBlocker quiet(box);
            box->setChecked(false);
        }
        for (const char *key : {"font", "style", "size", "underline", "color", "strike", "script"})
            touched->insert(QLatin1String(key));
        refresh(true);
    });

    FormatTab tab{font, faceEdit, {}};
    tab.collect = [=](FormatChoice &choice) {
        auto has = [touched](const char *key) { return touched->contains(QLatin1String(key)); };
        if (has("font") && !faceEdit->text().trimmed().isEmpty())
            choice.font = faceEdit->text().trimmed();
        if (has("style")) {
            choice.bold = style->currentRow() >= 2;
            choice.italic = style->currentRow() % 2 == 1;
        }
        if (has("size") && fontPoints(sizeEdit->text()) > 0)
            choice.size = fontPoints(sizeEdit->text());
        if (has("underline"))
            choice.underline = underline->currentData().toString();
        if (has("color"))
            choice.color = colour->colour();
        if (has("strike"))
            choice.strike = strike->isChecked();
        if (has("script"))
            choice.script = superscript->isChecked() ? QStringLiteral("super") : subscript->isChecked() ? QStringLiteral("sub") : QString();
    };
    return tab;
}

} // namespace dialogs
