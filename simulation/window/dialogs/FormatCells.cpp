#include "Dialogs.h"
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

namespace {

// The points typed in the 字号 box; 0 when they are no whole or half point from 1 to 409.
double fontPoints(const QString &typed)
{
    QString message;
    return commands::fontSize(typed, &message).toDouble();
}

// A label whose (&X) key takes the keyboard to `control`.
QLabel *buddy(const QString &text, QWidget *control)
{
    auto *label = new QLabel(text, control->parentWidget());
    label->setBuddy(control);
    return label;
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

// The picture of a 边框 button: a square with the edges of `edges` drawn dark
// (1 top, 2 bottom, 4 left, 8 right, 0x10 inside across, 0x20 inside down,
// 0x40 diagonal down, 0x80 diagonal up), the others dotted grey.
QIcon borderIcon(int edges)
{
    QPixmap picture(20, 20);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    const QRect r(2, 2, 15, 15);
    QPen guide(QColor(0xa0, 0xa0, 0xa0));
    guide.setDashPattern({1, 1});
    p.setPen(guide);
    p.drawRect(r);
    p.drawLine(r.left(), r.center().y(), r.right(), r.center().y());
    p.drawLine(r.center().x(), r.top(), r.center().x(), r.bottom());
    p.setPen(QPen(Qt::black, 1));
    if (edges & 0x01) p.drawLine(r.topLeft(), r.topRight());
    if (edges & 0x02) p.drawLine(r.bottomLeft(), r.bottomRight());
    if (edges & 0x04) p.drawLine(r.topLeft(), r.bottomLeft());
    if (edges & 0x08) p.drawLine(r.topRight(), r.bottomRight());
    if (edges & 0x10) p.drawLine(r.left(), r.center().y(), r.right(), r.center().y());
    if (edges & 0x20) p.drawLine(r.center().x(), r.top(), r.center().x(), r.bottom());
    if (edges & 0x40) p.drawLine(r.topLeft(), r.bottomRight());
    if (edges & 0x80) p.drawLine(r.bottomLeft(), r.topRight());
    p.end();
    return QIcon(picture);
}

// Enter on the 单元格底纹 grid takes the marked colour and closes the
// dialog with 确定, as Enter does on every other control of it.
class EnterTakes : public QObject {
public:
    EnterTakes(QWidget *grid, QDialog *dialog) : QObject(grid), m_dialog(dialog) { grid->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(watched, &space);
        m_dialog->accept();
        return true;
    }

private:
    QDialog *m_dialog;
};

} // namespace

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
    auto touch = [touched](const char *key) { return [touched, key] { touched->insert(QLatin1String(key)); }; };
    // Several areas (Ctrl+click) each have their own inside lines.
    bool manyRows = false;
    bool manyColumns = false;
    for (const QString &area : splitAreas(range)) {
        const auto block = parseRange(area);
        manyRows = manyRows || (block && block->rows() > 1);
        manyColumns = manyColumns || (block && block->columns() > 1);
    }

    // 对齐
    auto *alignment = new QWidget;
    auto *al = new QGridLayout(alignment);
    auto *textAlign = new QGroupBox(QStringLiteral("文本对齐方式"), alignment);
    auto *tal = new QGridLayout(textAlign);
    auto *horizontal = new QComboBox(textAlign);
    horizontal->setObjectName(QStringLiteral("horizontal"));
    const std::pair<const char *, const char *> horizontals[] = {
        {"常规", ""}, {"靠左（缩进）", "left"}, {"居中", "center"}, {"靠右（缩进）", "right"}, {"填充", "fill"},
        {"两端对齐", "justify"}, {"跨列居中", "center-across"}, {"分散对齐（缩进）", "distributed"}};
    for (const auto &[label, key] : horizontals)
        horizontal->addItem(QString::fromUtf8(label), QString::fromLatin1(key));
    horizontal->setCurrentIndex(std::max(0, horizontal->findData(current.align)));
    auto *indent = new QSpinBox(textAlign);
    indent->setObjectName(QStringLiteral("indent"));
    indent->setRange(0, 15);
    indent->setValue(current.indent);
    auto *vertical = new QComboBox(textAlign);
    vertical->setObjectName(QStringLiteral("vertical"));
    const std::pair<const char *, const char *> verticals[] = {
        {"靠上", "top"}, {"居中", "center"}, {"靠下", ""}, {"两端对齐", "justify"}, {"分散对齐", "distributed"}};
    for (const auto &[label, key] : verticals)
        vertical->addItem(QString::fromUtf8(label), QString::fromLatin1(key));
    vertical->setCurrentIndex(std::max(0, vertical->findData(current.valign)));
    tal->addWidget(buddy(QStringLiteral("水平对齐(&H):"), horizontal), 0, 0, 1, 2);
    tal->addWidget(buddy(QStringLiteral("缩进(&I):"), indent), 0, 2);
    tal->addWidget(horizontal, 1, 0, 1, 2);
    tal->addWidget(indent, 1, 2);
    tal->addWidget(buddy(QStringLiteral("垂直对齐(&V):"), vertical), 2, 0, 1, 2);
    tal->addWidget(vertical, 3, 0, 1, 2);
    auto *control = new QGroupBox(QStringLiteral("文本控制"), alignment);
    auto *cl = new QVBoxLayout(control);
    auto *wrap = new QCheckBox(QStringLiteral("自动换行(&W)"), control);
    wrap->setObjectName(QStringLiteral("wrap"));
    wrap->setChecked(current.wrap);
    auto *shrink = new QCheckBox(QStringLiteral("缩小字体填充(&K)"), control);
    shrink->setObjectName(QStringLiteral("shrink"));
    shrink->setChecked(current.shrink);
    shrink->setEnabled(!current.wrap);
    auto *merge = new QCheckBox(QStringLiteral("合并单元格(&M)"), control);
    merge->setObjectName(QStringLiteral("merge"));
    merge->setChecked(merged);
    cl->addWidget(wrap);
    cl->addWidget(shrink);
    cl->addWidget(merge);
    auto *rtl = new QGroupBox(QStringLiteral("从右到左"), alignment);
    auto *rl = new QHBoxLayout(rtl);
    auto *direction = new QComboBox(rtl);
    direction->setObjectName(QStringLiteral("textDirection"));
    direction->addItems({QStringLiteral("根据内容"), QStringLiteral("总是从左到右"), QStringLiteral("总是从右到左")});
    rl->addWidget(buddy(QStringLiteral("文字方向(&T):"), direction));
    rl->addWidget(direction, 1);
    auto *orientation = new QGroupBox(QStringLiteral("方向"), alignment);
    auto *ol = new QGridLayout(orientation);
    auto *stacked = new QToolButton(orientation);
    stacked->setObjectName(QStringLiteral("verticalText"));
    stacked->setCheckable(true);
    stacked->setChecked(current.vertical);
    stacked->setText(QStringLiteral("文\n本"));
    stacked->setAccessibleName(QStringLiteral("竖排文本"));
    stacked->setFixedSize(28, 120);
    auto *dial = new OrientationDial(orientation);
    dial->setAngle(current.rotation);
    dial->setStacked(current.vertical);
    auto *degrees = new QSpinBox(orientation);
    degrees->setObjectName(QStringLiteral("degrees"));
    degrees->setRange(-90, 90);
    degrees->setValue(current.rotation);
    degrees->setEnabled(!current.vertical);
    ol->addWidget(stacked, 0, 0);
    ol->addWidget(dial, 0, 1, 1, 2);
    ol->addWidget(degrees, 1, 0, 1, 2);
    ol->addWidget(buddy(QStringLiteral("度(&D)"), degrees), 1, 2);
    al->addWidget(textAlign, 0, 0);
    al->addWidget(control, 1, 0);
    al->addWidget(rtl, 2, 0);
    al->addWidget(orientation, 0, 1, 3, 1);
    tabs->addTab(alignment, QStringLiteral("对齐"));
    QObject::connect(horizontal, &QComboBox::activated, d, touch("align"));
    QObject::connect(indent, &QSpinBox::valueChanged, d, [touched, horizontal] {
        touched->insert(QStringLiteral("indent"));
        // An indent goes with 靠左 when the alignment was 常规 or one without indent.
        const QString h = horizontal->currentData().toString();
        if (h != QLatin1String("left") && h != QLatin1String("right") && h != QLatin1String("distributed")) {
            horizontal->setCurrentIndex(1);
            touched->insert(QStringLiteral("align"));
        }
    });
    QObject::connect(vertical, &QComboBox::activated, d, touch("valign"));
    QObject::connect(wrap, &QCheckBox::toggled, d, [touched, shrink](bool on) {
        touched->insert(QStringLiteral("wrap"));
        shrink->setEnabled(!on);
    });
    QObject::connect(shrink, &QCheckBox::toggled, d, touch("shrink"));
    QObject::connect(merge, &QCheckBox::toggled, d, touch("merge"));
    auto turn = [touched, dial, degrees](int to) {
        touched->insert(QStringLiteral("rotation"));
        dial->setAngle(to);
        if (degrees->value() != to)
            degrees->setValue(to);
    };
    dial->onChanged = turn;
    QObject::connect(degrees, &QSpinBox::valueChanged, d, turn);
    QObject::connect(stacked, &QToolButton::toggled, d, [touched, dial, degrees](bool on) {
        touched->insert(QStringLiteral("rotation"));
        dial->setStacked(on);
        degrees->setEnabled(!on);
    });

    // 字体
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
    tabs->addTab(font, QStringLiteral("字体"));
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

    // 边框
    auto *border = new QWidget;
    auto *bl = new QGridLayout(border);
    auto lines = std::make_shared<std::array<QString, EdgeCount>>();
    auto *sample = new BorderPreview(manyRows, manyColumns, border);
    {
        auto own = [&](const BorderLine &line, Edge e) {
            (*lines)[e] = !line.isNone() ? borderLineText(line) : current.border.isEmpty() ? QString() : QStringLiteral("thin");
        };
        own(current.borderTop, EdgeTop);
        own(current.borderBottom, EdgeBottom);
        own(current.borderLeft, EdgeLeft);
        own(current.borderRight, EdgeRight);
        if (manyRows)
            own(current.borderBottom, EdgeInsideH);
        if (manyColumns)
            own(current.borderRight, EdgeInsideV);
        (*lines)[EdgeDiagonalDown] = borderLineText(current.diagonalDown);
        (*lines)[EdgeDiagonalUp] = borderLineText(current.diagonalUp);
    }
    sample->lines = *lines;
    auto *lineStyle = new LineStyleList(border);
    auto *lineColour = new ColourDropDown(ColourGrid::Top::Automatic, QString(), "lineColour", border);
    auto currentLine = [lineStyle, lineColour] {
        const QString s = lineStyle->style();
        return s.isEmpty() || lineColour->colour().isEmpty() ? s : s + u':' + lineColour->colour();
    };
    std::array<QToolButton *, EdgeCount> edgeButtons{};
    auto showLines = [=, &edgeButtons]() mutable {
        sample->lines = *lines;
        sample->update();
        for (int e = 0; e < EdgeCount; ++e) {
            const QSignalBlocker quiet(edgeButtons[size_t(e)]);
            edgeButtons[size_t(e)]->setChecked(!(*lines)[size_t(e)].isEmpty());
        }
    };
    auto setEdge = [=](Edge e, const QString &line) {
        (*lines)[e] = line;
        touched->insert(QStringLiteral("edge%1").arg(int(e)));
    };
    // A button or a click on the preview: the chosen line, or off when the edge has it already.
    auto clickEdge = std::make_shared<std::function<void(Edge)>>();
    auto *presets = new QGroupBox(QStringLiteral("预置"), border);
    auto *prl = new QHBoxLayout(presets);
    const std::tuple<const char *, const char *, int> presetButtons[] = {
        {"无(&N)", "borderNone", 0}, {"外边框(&O)", "borderOutline", 1}, {"内部(&I)", "borderInside", 2}};
    for (const auto &[label, name, kind] : presetButtons) {
        auto *b = new QToolButton(presets);
        b->setObjectName(QLatin1String(name));
        b->setText(QString::fromUtf8(label));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIcon(borderIcon(kind == 0 ? 0 : kind == 1 ? 0x0f : 0x30));
        b->setIconSize(QSize(28, 28));
        b->setMinimumWidth(60);
        prl->addWidget(b);
        if (kind == 2)
            b->setEnabled(manyRows || manyColumns); // a single cell has no inside lines
        QObject::connect(b, &QToolButton::clicked, d, [=, kind = kind]() mutable {
            const QString line = currentLine();
            if (kind == 0) {
                for (int e = 0; e < EdgeCount; ++e)
                    setEdge(Edge(e), QString());
                touched->insert(QStringLiteral("border"));
            } else if (kind == 1) {
                for (Edge e : {EdgeTop, EdgeBottom, EdgeLeft, EdgeRight})
                    setEdge(e, line);
            } else {
                if (manyRows)
                    setEdge(EdgeInsideH, line);
                if (manyColumns)
                    setEdge(EdgeInsideV, line);
            }
            showLines();
        });
    }
    auto *edges = new QGroupBox(QStringLiteral("边框"), border);
    auto *egl = new QGridLayout(edges);
    const std::tuple<Edge, const char *, const char *, int> edgeDefs[] = {
        {EdgeTop, "edgeTop", "上框线", 0x01},           {EdgeInsideH, "edgeInsideH", "内部横框线", 0x10},
        {EdgeBottom, "edgeBottom", "下框线", 0x02},     {EdgeDiagonalUp, "edgeDiagonalUp", "斜框线(上)", 0x80},
        {EdgeLeft, "edgeLeft", "左框线", 0x04},         {EdgeInsideV, "edgeInsideV", "内部竖框线", 0x20},
        {EdgeRight, "edgeRight", "右框线", 0x08},       {EdgeDiagonalDown, "edgeDiagonalDown", "斜框线(下)", 0x40}};
    for (const auto &[e, name, tip, picture] : edgeDefs) {
        auto *b = new QToolButton(edges);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(QString::fromUtf8(tip));
        b->setAccessibleName(QString::fromUtf8(tip));
        b->setCheckable(true);
        b->setIcon(borderIcon(picture));
        b->setIconSize(QSize(20, 20));
        b->setFixedSize(28, 28);
        edgeButtons[size_t(e)] = b;
        if ((e == EdgeInsideH && !manyRows) || (e == EdgeInsideV && !manyColumns))
            b->setEnabled(false);
        QObject::connect(b, &QToolButton::clicked, d, [clickEdge, e = e] { (*clickEdge)(e); });
    }
    *clickEdge = [=](Edge e) mutable {
        if ((e == EdgeInsideH && !manyRows) || (e == EdgeInsideV && !manyColumns))
            return;
        const QString line = currentLine();
        setEdge(e, (*lines)[e] == line ? QString() : line);
        showLines();
    };
    sample->onClicked = [clickEdge](Edge e) { (*clickEdge)(e); };
    egl->addWidget(edgeButtons[EdgeTop], 0, 0);
    egl->addWidget(edgeButtons[EdgeInsideH], 1, 0);
    egl->addWidget(edgeButtons[EdgeBottom], 2, 0);
    egl->addWidget(sample, 0, 1, 3, 3);
    egl->addWidget(edgeButtons[EdgeDiagonalUp], 3, 0);
    egl->addWidget(edgeButtons[EdgeLeft], 3, 1, Qt::AlignLeft);
    egl->addWidget(edgeButtons[EdgeInsideV], 3, 2, Qt::AlignHCenter);
    egl->addWidget(edgeButtons[EdgeRight], 3, 3, Qt::AlignRight);
    egl->addWidget(edgeButtons[EdgeDiagonalDown], 3, 4);
    auto *lineGroup = new QGroupBox(QStringLiteral("线条"), border);
    auto *lgl = new QVBoxLayout(lineGroup);
    lgl->addWidget(buddy(QStringLiteral("样式(&S):"), lineStyle));
    lgl->addWidget(lineStyle);
    lgl->addWidget(buddy(QStringLiteral("颜色(&C):"), lineColour));
    lgl->addWidget(lineColour);
    lgl->addStretch();
    bl->addWidget(presets, 0, 0);
    bl->addWidget(edges, 1, 0);
    bl->addWidget(lineGroup, 0, 1, 2, 1);
    auto *hint = new QLabel(QStringLiteral("单击预置选项、预览草图及上面的按钮可以添加边框样式。"), border);
    hint->setWordWrap(true);
    bl->addWidget(hint, 2, 0, 1, 2);
    showLines();
    tabs->addTab(border, QStringLiteral("边框"));

    // 图案
    auto *pattern = new QWidget;
    auto *pl = new QGridLayout(pattern);
    auto *shading = new QGroupBox(QStringLiteral("单元格底纹"), pattern);
    auto *sl = new QVBoxLayout(shading);
    auto *fill = new ColourGrid(ColourGrid::Top::NoFill, true, shading);
    fill->setObjectName(QStringLiteral("fillColour"));
    fill->setCurrent(current.fill);
    new EnterTakes(fill, d);
    sl->addWidget(buddy(QStringLiteral("颜色(&C):"), fill));
    sl->addWidget(fill);
    sl->addStretch();
    auto *patternBox = new QComboBox(pattern);
    patternBox->setObjectName(QStringLiteral("pattern"));
    patternBox->setIconSize(QSize(40, 14));
    patternBox->addItem(QStringLiteral("无"), QString());
    // The patterns' names as their tooltips give them, in patternNames()' order.
    const char *const patternLabels[] = {"实心", "75% 灰色", "50% 灰色", "25% 灰色", "12.5% 灰色", "6.25% 灰色",
                                         "水平 条纹", "垂直 条纹", "逆对角线 条纹", "对角线 条纹", "对角线 剖面线", "粗 对角线 剖面线",
                                         "细 水平 条纹", "细 垂直 条纹", "细 逆对角线 条纹", "细 对角线 条纹", "细 水平 剖面线",
                                         "细 对角线 剖面线"};
    int patternIndex = 0;
    for (const QString &name : patternNames()) {
        QPixmap tile(40, 14);
        tile.fill(Qt::white);
        QPainter tp(&tile);
        cellpaint::drawPattern(tp, tile.rect(), name, Qt::black);
        tp.setPen(QColor(0x80, 0x80, 0x80));
        tp.drawRect(tile.rect().adjusted(0, 0, -1, -1));
        tp.end();
        patternBox->addItem(QIcon(tile), QString(), name);
        if (patternIndex < int(std::size(patternLabels)))
            patternBox->setItemData(patternBox->count() - 1, QString::fromUtf8(patternLabels[patternIndex]), Qt::ToolTipRole);
        ++patternIndex;
    }
    patternBox->setCurrentIndex(std::max(0, patternBox->findData(current.pattern)));
    auto *patternColour = new ColourDropDown(ColourGrid::Top::Automatic, current.patternColor, "patternColour", pattern);
    auto *example = new PreviewBox("patternSample", pattern);
    example->setMinimumSize(120, 60);
    example->paint = [=](QPainter &p, const QRect &r) {
        if (!fill->current().isEmpty())
            p.fillRect(r, QColor(fill->current()));
        cellpaint::drawPattern(p, r, patternBox->currentData().toString(),
                               patternColour->colour().isEmpty() ? QColor(Qt::black) : QColor(patternColour->colour()));
    };
    auto *exampleGroup = new QGroupBox(QStringLiteral("示例"), pattern);
    (new QVBoxLayout(exampleGroup))->addWidget(example);
    auto *patternRow = new QHBoxLayout;
    patternRow->addWidget(buddy(QStringLiteral("图案(&P):"), patternBox));
    patternRow->addWidget(patternBox, 1);
    patternRow->addWidget(patternColour);
    pl->addWidget(shading, 0, 0, 2, 1);
    pl->addWidget(exampleGroup, 0, 1);
    pl->addLayout(patternRow, 2, 0, 1, 2);
    tabs->addTab(pattern, QStringLiteral("图案"));
    QObject::connect(fill, &ColourGrid::chosen, d, [=] {
        touched->insert(QStringLiteral("fill"));
        example->update();
    });
    QObject::connect(patternBox, &QComboBox::activated, d, [=] {
        touched->insert(QStringLiteral("pattern"));
        example->update();
    });
    QObject::connect(patternColour, &ColourDropDown::picked, d, [=] {
        touched->insert(QStringLiteral("pattern-color"));
        example->update();
    });

    // 保护
    auto *protection = new QWidget;
    auto *prot = new QVBoxLayout(protection);
    auto *locked = new QCheckBox(QStringLiteral("锁定(&L)"), protection);
    locked->setObjectName(QStringLiteral("locked"));
    locked->setChecked(current.locked);
    auto *hidden = new QCheckBox(QStringLiteral("隐藏(&I)"), protection);
    hidden->setObjectName(QStringLiteral("hidden"));
    hidden->setChecked(current.hidden);
    auto *why = new QLabel(QStringLiteral("只有在工作表被保护时，锁定单元格或隐藏公式才有效。若要保护工作表，请在“工具”菜单中"
                                          "选择“保护”命令，然后选择“保护工作表”命令。可以设置密码。"),
                           protection);
    why->setWordWrap(true);
    prot->addWidget(locked);
    prot->addWidget(hidden);
    prot->addSpacing(12);
    prot->addWidget(why);
    prot->addStretch();
    tabs->addTab(protection, QStringLiteral("保护"));
    QObject::connect(locked, &QCheckBox::toggled, d, touch("locked"));
    QObject::connect(hidden, &QCheckBox::toggled, d, touch("hidden"));

    tabs->setCurrentIndex(tab);
    // Only what the candidate touches is set; the rest of each cell stays as it was.
    // The keyboard starts on the first choice of the page shown.
    QWidget *first[] = {number->firstControl(), horizontal, faceEdit, lineStyle, fill, locked};
    first[std::clamp(tab, 0, 5)]->setFocus();
    auto *layout = new QVBoxLayout(d);
    layout->addWidget(tabs);
    layout->addWidget(okCancel(d));
    d->resize(480, 420);

    QString step;
    if (d->exec() == QDialog::Accepted) {
        FormatChoice choice;
        auto has = [&touched](const char *key) { return touched->contains(QLatin1String(key)); };
        // A code that cannot be used is not sent; the page says why.
        if (number->touched() && number->acceptable()) {
            choice.numberFormat = number->code();
            number->remember();
        }
        if (has("align"))
            choice.align = horizontal->currentData().toString();
        if (has("indent"))
            choice.indent = indent->value();
        if (has("valign"))
            choice.valign = vertical->currentData().toString();
        if (has("rotation"))
            choice.rotation = stacked->isChecked() ? QStringLiteral("vertical") : QString::number(degrees->value());
        if (has("wrap"))
            choice.wrap = wrap->isChecked();
        if (has("shrink"))
            choice.shrink = shrink->isChecked() && !wrap->isChecked();
        if (has("merge"))
            choice.merge = merge->isChecked();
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
        if (has("border"))
            choice.border = QString();
        std::optional<QString> *edgeKeys[EdgeCount] = {&choice.edgeTop,  &choice.insideHorizontal, &choice.edgeBottom, &choice.diagonalUp,
                                                        &choice.edgeLeft, &choice.insideVertical,   &choice.edgeRight,  &choice.diagonalDown};
        for (int e = 0; e < EdgeCount; ++e) {
            if (touched->contains(QStringLiteral("edge%1").arg(e)))
                *edgeKeys[e] = (*lines)[size_t(e)];
        }
        if (has("fill"))
            choice.fill = fill->current();
        if (has("pattern"))
            choice.pattern = patternBox->currentData().toString();
        if (has("pattern-color"))
            choice.patternColor = patternColour->colour();
        if (has("locked"))
            choice.locked = locked->isChecked();
        if (has("hidden"))
            choice.hidden = hidden->isChecked();
        step = formatStep(range, choice);
    }
    delete d;
    return step;
}

} // namespace dialogs
