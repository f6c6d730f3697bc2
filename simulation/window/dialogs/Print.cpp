// 打印: the simulated printer, 打印范围, 打印内容 and 份数. 确定 "prints": the
// print step keeps what was sent.
#include "DialogKit.h"
#include "PageDialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace dialogs {

namespace {

// Two stacks of pages, numbered as 逐份打印 sends them (1 2 3, 1 2 3) or not (1 1 2 2 3 3).
class CollatePicture : public QWidget {
public:
    explicit CollatePicture(QWidget *parent) : QWidget(parent) { setFixedSize(96, 44); }
    void setCollate(bool on) { m_on = on; update(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QFont f = p.font();
        f.setPixelSize(10);
        p.setFont(f);
        for (int stack = 0; stack < 2; ++stack) {
            for (int i = 2; i >= 0; --i) {
                const QRect r(4 + stack * 48 + i * 8, 2 + i * 6, 20, 26);
                p.fillRect(r, Qt::white);
                p.setPen(Qt::black);
                p.drawRect(r);
                p.drawText(r, Qt::AlignCenter, QString::number(m_on ? i + 1 : stack + 1));
            }
        }
    }

private:
    bool m_on = true;
};

} // namespace

PrintAnswer printDialog(QWidget *parent, int pages, const QString &selection)
{
    QDialog *d = makeDialog(parent, QStringLiteral("打印内容"), "printDialog");
    auto *layout = new QVBoxLayout(d);
    PrintAnswer answer;

    auto *printer = new QGroupBox(QStringLiteral("打印机"), d);
    auto *pl = new QGridLayout(printer);
    auto *name = new QComboBox(printer);
    name->setObjectName(QStringLiteral("printer"));
    name->addItem(QStringLiteral("考场打印机"));
    auto *nameLabel = new QLabel(QStringLiteral("名称(&M):"), printer);
    nameLabel->setBuddy(name);
    auto *properties = new QPushButton(QStringLiteral("属性(&R)..."), printer);
    properties->setObjectName(QStringLiteral("properties"));
    properties->setAutoDefault(false);
    auto *state = new QLabel(QStringLiteral("状态:\t空闲\n类型:\t考场打印机\n位置:\tLPT1:\n备注:"), printer);
    state->setObjectName(QStringLiteral("state"));
    auto *toFile = new QCheckBox(QStringLiteral("打印到文件(&L)"), printer);
    toFile->setObjectName(QStringLiteral("toFile"));
    pl->addWidget(nameLabel, 0, 0);
    pl->addWidget(name, 0, 1);
    pl->addWidget(properties, 0, 2);
    pl->addWidget(state, 1, 0, 1, 2);
    pl->addWidget(toFile, 1, 2, Qt::AlignBottom);
    pl->setColumnStretch(1, 1);
    layout->addWidget(printer);
    QObject::connect(properties, &QPushButton::clicked, d, [d, state] {
        state->setText(QStringLiteral("状态:\t空闲\n类型:\t考场打印机 (A4, 600 点/英寸)\n位置:\tLPT1:\n备注:"));
        Q_UNUSED(d);
    });

    auto *middle = new QHBoxLayout;
    auto *range = new QGroupBox(QStringLiteral("打印范围"), d);
    auto *rl = new QGridLayout(range);
    auto *all = new QRadioButton(QStringLiteral("全部(&A)"), range);
    all->setObjectName(QStringLiteral("all"));
    all->setChecked(true);
    auto *some = new QRadioButton(QStringLiteral("页(&G)"), range);
    some->setObjectName(QStringLiteral("pages"));
    auto *from = new QSpinBox(range);
    from->setObjectName(QStringLiteral("from"));
    from->setRange(0, 32767);
    from->setSpecialValueText(QStringLiteral(" "));
    auto *to = new QSpinBox(range);
    to->setObjectName(QStringLiteral("to"));
    to->setRange(0, 32767);
    to->setSpecialValueText(QStringLiteral(" "));
    auto *fromLabel = new QLabel(QStringLiteral("从(&F):"), range);
    fromLabel->setBuddy(from);
    auto *toLabel = new QLabel(QStringLiteral("到(&T):"), range);
    toLabel->setBuddy(to);
    rl->addWidget(all, 0, 0, 1, 4);
    rl->addWidget(some, 1, 0);
    rl->addWidget(fromLabel, 1, 1);
    rl->addWidget(from, 1, 2);
    rl->addWidget(toLabel, 1, 3);
    rl->addWidget(to, 1, 4);
    for (QSpinBox *s : {from, to})
        QObject::connect(s, &QSpinBox::valueChanged, some, [some] { some->setChecked(true); });
    middle->addWidget(range);

    auto *copies = new QGroupBox(QStringLiteral("份数"), d);
    auto *cl = new QGridLayout(copies);
    auto *count = new QSpinBox(copies);
    count->setObjectName(QStringLiteral("copies"));
    count->setRange(1, 999);
    auto *countLabel = new QLabel(QStringLiteral("打印份数(&C):"), copies);
    countLabel->setBuddy(count);
    auto *collate = new QCheckBox(QStringLiteral("逐份打印(&O)"), copies);
    collate->setObjectName(QStringLiteral("collate"));
    collate->setChecked(true);
    auto *picture = new CollatePicture(copies);
    QObject::connect(collate, &QCheckBox::toggled, d, [picture](bool on) { picture->setCollate(on); });
    cl->addWidget(countLabel, 0, 0);
    cl->addWidget(count, 0, 1);
    cl->addWidget(picture, 1, 0);
    cl->addWidget(collate, 1, 1);
    middle->addWidget(copies);
    layout->addLayout(middle);

    auto *what = new QGroupBox(QStringLiteral("打印内容"), d);
    auto *wl = new QGridLayout(what);
    auto *selected = new QRadioButton(QStringLiteral("选定区域(&N)"), what);
    selected->setObjectName(QStringLiteral("selection"));
    auto *book = new QRadioButton(QStringLiteral("整个工作簿(&K)"), what);
    book->setObjectName(QStringLiteral("book"));
    auto *sheets = new QRadioButton(QStringLiteral("选定工作表(&V)"), what);
    sheets->setObjectName(QStringLiteral("sheets"));
    sheets->setChecked(true);
    auto *list = new QRadioButton(QStringLiteral("列表(&I)"), what);
    list->setObjectName(QStringLiteral("list"));
    list->setEnabled(false); // only inside a list
    wl->addWidget(selected, 0, 0);
    wl->addWidget(book, 0, 1);
    wl->addWidget(sheets, 1, 0);
    wl->addWidget(list, 1, 1);
    layout->addWidget(what);

    auto *bottom = new QHBoxLayout;
    auto *preview = new QPushButton(QStringLiteral("预览(&W)"), d);
    preview->setObjectName(QStringLiteral("preview"));
    preview->setAutoDefault(false);
    QObject::connect(preview, &QPushButton::clicked, d, [d, &answer] {
        answer.preview = true;
        d->reject();
    });
    bottom->addWidget(preview);
    bottom->addStretch();
    bottom->addWidget(okCancel(d));
    layout->addLayout(bottom);
    name->setFocus();

    if (d->exec() == QDialog::Accepted) {
        QString step = QStringLiteral("print what=%1").arg(selected->isChecked() ? QStringLiteral("selection")
                                                           : book->isChecked()   ? QStringLiteral("book")
                                                                                 : QStringLiteral("sheet"));
        if (some->isChecked() && (from->value() > 0 || to->value() > 0)) {
            // One end left empty runs from the first page or to the last.
            const int a = from->value() > 0 ? from->value() : 1;
            const int b = to->value() > 0 ? to->value() : std::max(a, pages);
            step += QStringLiteral(" pages=%1-%2").arg(std::min(a, b)).arg(std::max(a, b));
        }
        step += QStringLiteral(" copies=%1 collate=%2").arg(count->value()).arg(collate->isChecked() ? 1 : 0);
        answer.step = step;
    }
    Q_UNUSED(selection);
    delete d;
    return answer;
}

} // namespace dialogs
