#include "Dialogs.h"
#include "DialogKit.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace velmora::formula;

namespace dialogs {

QString pageSetup(QWidget *parent, const PageSetup &page, int tab)
{
    QDialog *d = makeDialog(parent, QStringLiteral("页面设置"), "pageSetupDialog");
    auto *tabs = new QTabWidget(d);
    pageKeys(tabs);
    tabs->setObjectName(QStringLiteral("tabs"));

    auto *pg = new QWidget;
    auto *pl = new QVBoxLayout(pg);
    auto *og = new QGroupBox(QStringLiteral("方向"), pg);
    auto *ol = new QHBoxLayout(og);
    auto *portrait = new QRadioButton(QStringLiteral("纵向(&T)"), og);
    portrait->setObjectName(QStringLiteral("portrait"));
    auto *landscape = new QRadioButton(QStringLiteral("横向(&L)"), og);
    landscape->setObjectName(QStringLiteral("landscape"));
    (page.orientation == QLatin1String("landscape") ? landscape : portrait)->setChecked(true);
    ol->addWidget(portrait);
    ol->addWidget(landscape);
    pl->addWidget(og);
    auto *sg = new QGroupBox(QStringLiteral("缩放"), pg);
    auto *sl = new QHBoxLayout(sg);
    auto *scale = new QSpinBox(sg);
    scale->setObjectName(QStringLiteral("scale"));
    scale->setRange(10, 400);
    scale->setValue(page.scale);
    scale->setSuffix(QStringLiteral(" %正常尺寸"));
    sl->addWidget(new QLabel(QStringLiteral("缩放比例(A):"), sg));
    sl->addWidget(scale);
    pl->addWidget(sg);
    auto *paperRow = new QHBoxLayout;
    auto *paper = new QComboBox(pg);
    paper->setObjectName(QStringLiteral("paper"));
    paper->addItems({QStringLiteral("A4"), QStringLiteral("A3"), QStringLiteral("B5"), QStringLiteral("Letter")});
    paper->setCurrentText(page.paper);
    paperRow->addWidget(new QLabel(QStringLiteral("纸张大小(Z):"), pg));
    paperRow->addWidget(paper, 1);
    pl->addLayout(paperRow);
    pl->addStretch();
    tabs->addTab(pg, QStringLiteral("页面"));

    auto *mg = new QWidget;
    auto *ml = new QFormLayout(mg);
    const QStringList m = page.margins.isEmpty() ? QStringList{"2.5", "2.5", "1.9", "1.9"} : page.margins.split(u',');
    std::vector<QLineEdit *> margins;
    const char *names[] = {"上(T):", "下(B):", "左(L):", "右(R):"};
    for (int i = 0; i < 4; ++i) {
        auto *e = new QLineEdit(m.value(i), mg);
        e->setObjectName(QStringLiteral("margin%1").arg(i));
        ml->addRow(QString::fromUtf8(names[i]), e);
        margins.push_back(e);
    }
    tabs->addTab(mg, QStringLiteral("页边距"));

    auto *hf = new QWidget;
    auto *hl = new QFormLayout(hf);
    auto *header = new QLineEdit(page.header, hf);
    header->setObjectName(QStringLiteral("header"));
    auto *footer = new QLineEdit(page.footer, hf);
    footer->setObjectName(QStringLiteral("footer"));
    hl->addRow(QStringLiteral("页眉(A):"), header);
    hl->addRow(QStringLiteral("页脚(F):"), footer);
    tabs->addTab(hf, QStringLiteral("页眉/页脚"));

    auto *sh = new QWidget;
    auto *shl = new QFormLayout(sh);
    auto *area = new QLineEdit(page.printArea, sh);
    area->setObjectName(QStringLiteral("printArea"));
    auto *titles = new QLineEdit(page.titleRows, sh);
    titles->setObjectName(QStringLiteral("titleRows"));
    shl->addRow(QStringLiteral("打印区域(A):"), area);
    shl->addRow(QStringLiteral("顶端标题行(R):"), titles);
    tabs->addTab(sh, QStringLiteral("工作表"));

    tabs->setCurrentIndex(tab);
    (landscape->isChecked() ? landscape : portrait)->setFocus();
    auto *layout = new QVBoxLayout(d);
    layout->addWidget(tabs);
    layout->addWidget(okCancel(d));
    d->resize(440, 320);
    QString step;
    if (d->exec() == QDialog::Accepted) {
        QStringList ms;
        for (QLineEdit *e : margins)
            ms << e->text().trimmed();
        const QString marginText = ms == QStringList{"2.5", "2.5", "1.9", "1.9"} ? QString() : ms.join(u',');
        // Quoted words keep their key: key="a b" is written as "key=a b".
        step = QStringLiteral("page");
        step += QStringLiteral(" orientation=") + (landscape->isChecked() ? QStringLiteral("landscape") : QStringLiteral("portrait"));
        step += QStringLiteral(" scale=%1 paper=%2").arg(scale->value()).arg(paper->currentText());
        step += QLatin1Char(' ') + quoteWord(QStringLiteral("margins=") + marginText);
        step += QLatin1Char(' ') + quoteWord(QStringLiteral("header=") + header->text());
        step += QLatin1Char(' ') + quoteWord(QStringLiteral("footer=") + footer->text());
        step += QLatin1Char(' ') + quoteWord(QStringLiteral("printarea=") + area->text().trimmed());
        step += QLatin1Char(' ') + quoteWord(QStringLiteral("titlerows=") + titles->text().trimmed());
    }
    delete d;
    return step;
}

void printPreview(QWidget *parent, const Worksheet &sheet)
{
    QDialog *d = makeDialog(parent, QStringLiteral("打印预览"), "printPreview");
    auto *layout = new QVBoxLayout(d);
    const bool landscape = sheet.page.orientation == QLatin1String("landscape");
    auto *paper = new QLabel(d);
    paper->setFixedSize(landscape ? QSize(300, 212) : QSize(212, 300));
    paper->setStyleSheet(QStringLiteral("background: white; border: 1px solid #808080;"));
    paper->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    paper->setText(QStringLiteral("%1\n\n%2 %3 %4%\n%5\n\n%6")
                       .arg(sheet.page.header, sheet.page.paper,
                            landscape ? QStringLiteral("横向") : QStringLiteral("纵向"))
                       .arg(sheet.page.scale)
                       .arg(sheet.page.printArea.isEmpty() ? QStringLiteral("整张工作表") : sheet.page.printArea, sheet.page.footer));
    layout->addWidget(paper, 0, Qt::AlignCenter);
    auto *close = new QPushButton(QStringLiteral("关闭(C)"), d);
    close->setObjectName(QStringLiteral("cancel"));
    QObject::connect(close, &QPushButton::clicked, d, &QDialog::reject);
    layout->addWidget(close, 0, Qt::AlignRight);
    d->exec();
    delete d;
}

} // namespace dialogs
