// 自定义页眉 / 自定义页脚: 左, 中 and 右 sections and the buttons that put a
// code where the cursor is in the section last typed in.
#include "CommandTable.h"
#include "DialogKit.h"
#include "PageDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace dialogs {

namespace {

// The buttons' little pictures, drawn: a letter or sign on a page.
QIcon codeIcon(const QString &glyph, bool page)
{
    QPixmap pm(20, 18);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    if (page) {
        p.fillRect(QRect(3, 1, 14, 16), Qt::white);
        p.setPen(Qt::black);
        p.drawRect(QRect(3, 1, 13, 15));
    }
    QFont f = p.font();
    f.setPixelSize(glyph.size() > 1 ? 8 : 12);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0, 0, 128));
    p.drawText(QRect(0, 0, 20, 18), Qt::AlignCenter, glyph);
    p.end();
    return QIcon(pm);
}

// The 字体 button's dialog: face, style and size for the text from the
// cursor on (or the selected text), written as codes: &"宋体,加粗"&12, with
// &U and &S around a selection for 下划线 and 删除线.
QString fontCodes(QWidget *parent, const QString &selected)
{
    QDialog *d = makeDialog(parent, QStringLiteral("字体"), "headerFont");
    auto *grid = new QGridLayout(d);
    auto list = [d](const char *name, const QStringList &items, const QString &current) {
        auto *l = new QListWidget(d);
        l->setObjectName(QLatin1String(name));
        l->addItems(items);
        const auto found = l->findItems(current, Qt::MatchExactly);
        if (!found.isEmpty())
            l->setCurrentItem(found.first());
        l->setMinimumHeight(110);
        l->setMinimumWidth(60);
        return l;
    };
    auto *faces = list("faces", commands::fontFaces(), QStringLiteral("宋体"));
    const QStringList styleNames{QStringLiteral("常规"), QStringLiteral("倾斜"), QStringLiteral("加粗"), QStringLiteral("加粗 倾斜")};
    auto *styles = list("styles", styleNames, QStringLiteral("常规"));
    auto *sizes = list("sizes", commands::fontSizes(), QStringLiteral("12"));
    const char *labels[] = {"字体(&F):", "字形(&Y):", "字号(&S):"};
    QListWidget *lists[] = {faces, styles, sizes};
    for (int i = 0; i < 3; ++i) {
        auto *label = new QLabel(QString::fromUtf8(labels[i]), d);
        label->setBuddy(lists[i]);
        grid->addWidget(label, 0, i);
        grid->addWidget(lists[i], 1, i);
    }
    grid->setColumnStretch(0, 4);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 2);
    auto *effects = new QGroupBox(QStringLiteral("特殊效果"), d);
    auto *el = new QVBoxLayout(effects);
    auto *strike = new QCheckBox(QStringLiteral("删除线(&K)"), effects);
    strike->setObjectName(QStringLiteral("strike"));
    auto *underline = new QCheckBox(QStringLiteral("下划线(&U)"), effects);
    underline->setObjectName(QStringLiteral("underline"));
    el->addWidget(strike);
    el->addWidget(underline);
    grid->addWidget(effects, 2, 0);
    auto *sample = new QLabel(QStringLiteral("AaBbCc 示例"), d);
    sample->setObjectName(QStringLiteral("sample"));
    sample->setAlignment(Qt::AlignCenter);
    sample->setFrameShape(QFrame::StyledPanel);
    sample->setMinimumSize(180, 50);
    grid->addWidget(sample, 2, 1, 1, 2);
    auto pick = [](QListWidget *l, const QString &fallback) { return l->currentItem() ? l->currentItem()->text() : fallback; };
    auto redraw = [=] {
        QFont f(pick(faces, QStringLiteral("宋体")));
        const QString style = pick(styles, QStringLiteral("常规"));
        f.setBold(style.contains(QStringLiteral("加粗")));
        f.setItalic(style.contains(QStringLiteral("倾斜")));
        f.setPointSizeF(std::clamp(pick(sizes, QStringLiteral("12")).toDouble(), 1.0, 36.0));
        f.setUnderline(underline->isChecked());
        f.setStrikeOut(strike->isChecked());
        sample->setFont(f);
    };
    for (QListWidget *l : lists)
        QObject::connect(l, &QListWidget::currentRowChanged, d, redraw);
    for (QCheckBox *c : {strike, underline})
        QObject::connect(c, &QCheckBox::toggled, d, redraw);
    redraw();
    grid->addWidget(okCancel(d), 3, 0, 1, 3);
    d->resize(460, 330);
    QString code;
    if (d->exec() == QDialog::Accepted) {
        code = QStringLiteral("&\"%1,%2\"&%3").arg(pick(faces, QStringLiteral("宋体")), pick(styles, QStringLiteral("常规")),
                                                  pick(sizes, QStringLiteral("12")));
        QString on;
        if (underline->isChecked()) on += QStringLiteral("&U");
        if (strike->isChecked()) on += QStringLiteral("&S");
        // Without a selection the effects hold from the cursor on; with one, only for it.
        code += selected.isEmpty() ? on : on + selected + on;
    }
    delete d;
    return code;
}

} // namespace

bool customHeaderFooter(QWidget *parent, bool footer, QString sections[3])
{
    QDialog *d = makeDialog(parent, footer ? QStringLiteral("页脚") : QStringLiteral("页眉"), footer ? "customFooter" : "customHeader");
    auto *layout = new QVBoxLayout(d);
    auto *help = new QLabel(QStringLiteral("若要设置文本格式，请先选定文本，然后选择“字体”按钮。\n"
                                           "若要插入页码、日期、时间、文件路径、文件名或标签名，请将插入点移至编辑框内，然后选择相应按钮。\n"
                                           "若要插入图片，请按“插入图片”按钮。"),
                            d);
    help->setWordWrap(true);
    layout->addWidget(help);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const struct {
        const char *name, *tip, *glyph, *code;
        bool page;
    } kinds[] = {
        {"font", "字体", "A", "", false},
        {"pageNumber", "页码", "#", "&[页码]", true},
        {"pageCount", "总页数", "++", "&[总页数]", true},
        {"date", "日期", "日", "&[日期]", true},
        {"time", "时间", "时", "&[时间]", true},
        {"pathFile", "路径和文件名", "路", "&[路径]&[文件]", true},
        {"file", "文件名", "文", "&[文件]", true},
        {"sheetName", "工作表名", "表", "&[标签]", true},
        {"picture", "插入图片", "图", "&[图片]", true},
    };
    QPlainTextEdit *edits[3];
    QPointer<QPlainTextEdit> *last = new QPointer<QPlainTextEdit>;
    const char *labels[] = {"左(&L):", "中(&C):", "右(&R):"};
    const char *names[] = {"left", "centre", "right"};
    auto *sectionsRow = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        edits[i] = new QPlainTextEdit(sections[i], d);
        edits[i]->setObjectName(QLatin1String(names[i]));
        edits[i]->setTabChangesFocus(true);
        edits[i]->setFixedHeight(90);
        auto *l = new QLabel(QString::fromUtf8(labels[i]), d);
        l->setBuddy(edits[i]);
        sectionsRow->addWidget(l, 0, i);
        sectionsRow->addWidget(edits[i], 1, i);
    }
    // The buttons take no focus: they write into the section last in focus.
    QObject::connect(qApp, &QApplication::focusChanged, d, [last, edits](QWidget *, QWidget *now) {
        for (QPlainTextEdit *e : edits) {
            if (now == e)
                *last = e;
        }
    });
    *last = edits[0];
    for (const auto &k : kinds) {
        auto *b = new QToolButton(d);
        b->setObjectName(QLatin1String(k.name));
        b->setToolTip(QString::fromUtf8(k.tip));
        b->setAccessibleName(QString::fromUtf8(k.tip));
        b->setIcon(codeIcon(QString::fromUtf8(k.glyph), k.page));
        b->setFixedSize(26, 24);
        buttons->addWidget(b);
        const QString code = QString::fromUtf8(k.code);
        if (code.isEmpty()) { // 字体: codes before the selected text (which they take in)
            QObject::connect(b, &QToolButton::clicked, d, [d, last] {
                if (!*last)
                    return;
                QPlainTextEdit *edit = *last;
                QTextCursor cursor = edit->textCursor();
                const QString selected = cursor.selectedText();
                const QString codes = fontCodes(d, selected);
                if (codes.isEmpty())
                    return;
                cursor.insertText(codes);
                edit->setTextCursor(cursor);
                edit->setFocus();
            });
        } else {
            QObject::connect(b, &QToolButton::clicked, d, [last, code] {
                if (*last) {
                    (*last)->insertPlainText(code);
                    (*last)->setFocus();
                }
            });
        }
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addLayout(sectionsRow);
    layout->addWidget(okCancel(d));
    d->resize(560, 300);
    edits[0]->setFocus();
    const bool ok = d->exec() == QDialog::Accepted;
    if (ok) {
        for (int i = 0; i < 3; ++i)
            sections[i] = edits[i]->toPlainText();
    }
    delete d;
    delete last;
    return ok;
}

} // namespace dialogs
