// 自定义页眉 / 自定义页脚: 左, 中 and 右 sections and the buttons that put a
// code where the cursor is in the section last typed in.
#include "DialogKit.h"
#include "PageDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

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
        if (!code.isEmpty()) {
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
