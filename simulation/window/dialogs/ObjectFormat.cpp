// 设置自选图形格式 / 设置图片格式 / 设置艺术字格式 / 设置文本框格式: 颜色与线条,
// 大小 (with 旋转), 保护, 属性, Web, and 图片 for pictures; the object step of what changed.
#include "Dialogs.h"
#include "DialogKit.h"
#include "ObjectLayer.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace velmora::formula;

namespace dialogs {

namespace {

constexpr double kPixelsPerCm = 96 / 2.54;

} // namespace

QString objectFormat(QWidget *parent, int index, const DrawingObject &object, int tab)
{
    const bool picture = object.kind == QLatin1String("picture") || object.kind == QLatin1String("clipart");
    const bool wordArt = object.kind == QLatin1String("wordart");
    const bool textBox = object.kind == QLatin1String("textbox") || object.kind == QLatin1String("vtextbox");
    const QString title = picture ? QStringLiteral("设置图片格式") : wordArt ? QStringLiteral("设置艺术字格式")
                        : textBox ? QStringLiteral("设置文本框格式")        : QStringLiteral("设置自选图形格式");
    QDialog *d = makeDialog(parent, title, "objectFormatDialog");
    auto *layout = new QVBoxLayout(d);
    auto *tabs = new QTabWidget(d);
    tabs->setObjectName(QStringLiteral("tabs"));
    pageKeys(tabs);
    layout->addWidget(tabs);

    // 颜色与线条
    auto *linePage = new QWidget(tabs);
    auto *lineForm = new QFormLayout(linePage);
    const QString fillNow = object.fill == QLatin1String("none") ? QString() : object.fill;
    auto *fill = new ColourDropDown(ColourGrid::Top::NoFill, fillNow, "fillColour", linePage);
    auto *noFill = new QCheckBox(QStringLiteral("无填充颜色"), linePage);
    noFill->setObjectName(QStringLiteral("noFill"));
    noFill->setChecked(object.fill == QLatin1String("none"));
    auto *line = new ColourDropDown(ColourGrid::Top::Automatic, object.line == QLatin1String("none") ? QString() : object.line,
                                    "lineColour", linePage);
    auto *noLine = new QCheckBox(QStringLiteral("无线条颜色"), linePage);
    noLine->setObjectName(QStringLiteral("noLine"));
    noLine->setChecked(object.line == QLatin1String("none"));
    lineForm->addRow(new QLabel(QStringLiteral("填充"), linePage));
    lineForm->addRow(QStringLiteral("颜色(&C):"), fill);
    lineForm->addRow(QString(), noFill);
    lineForm->addRow(new QLabel(QStringLiteral("线条"), linePage));
    lineForm->addRow(QStringLiteral("颜色(&O):"), line);
    lineForm->addRow(QString(), noLine);
    QObject::connect(fill, &ColourDropDown::picked, noFill, [noFill] { noFill->setChecked(false); });
    QObject::connect(line, &ColourDropDown::picked, noLine, [noLine] { noLine->setChecked(false); });
    tabs->addTab(linePage, QStringLiteral("颜色与线条"));

    // 大小, in 厘米 as the dialog shows it, with 旋转
    auto *sizePage = new QWidget(tabs);
    auto *sizeForm = new QFormLayout(sizePage);
    auto *height = new QDoubleSpinBox(sizePage);
    height->setObjectName(QStringLiteral("height"));
    auto *width = new QDoubleSpinBox(sizePage);
    width->setObjectName(QStringLiteral("width"));
    for (QDoubleSpinBox *box : {height, width}) {
        box->setDecimals(2);
        box->setRange(0, 100);
        box->setSuffix(QStringLiteral(" 厘米"));
    }
    height->setValue(object.height / kPixelsPerCm);
    width->setValue(object.width / kPixelsPerCm);
    auto *rotation = new QSpinBox(sizePage);
    rotation->setObjectName(QStringLiteral("rotation"));
    rotation->setRange(-360, 360);
    rotation->setSuffix(QStringLiteral("°"));
    rotation->setValue(object.rotation);
    auto *keepRatio = new QCheckBox(QStringLiteral("锁定纵横比(&A)"), sizePage);
    keepRatio->setObjectName(QStringLiteral("keepRatio"));
    keepRatio->setChecked(picture);
    sizeForm->addRow(QStringLiteral("高度(&E):"), height);
    sizeForm->addRow(QStringLiteral("宽度(&D):"), width);
    sizeForm->addRow(QStringLiteral("旋转(&T):"), rotation);
    sizeForm->addRow(QString(), keepRatio);
    // 锁定纵横比: one size changed, the other follows.
    const double ratio = object.height > 0 ? double(object.width) / object.height : 1;
    QObject::connect(height, &QDoubleSpinBox::valueChanged, d, [=](double h) {
        if (keepRatio->isChecked() && width->hasFocus() == false)
            width->setValue(h * ratio);
    });
    tabs->addTab(sizePage, QStringLiteral("大小"));

    if (picture) {
        auto *picturePage = new QWidget(tabs);
        auto *pictureForm = new QFormLayout(picturePage);
        pictureForm->addRow(new QLabel(QStringLiteral("图像控制: 颜色(C) 自动，亮度 50%，对比度 50%"), picturePage));
        tabs->addTab(picturePage, QStringLiteral("图片"));
    }
    // 保护 and 属性 count only on a protected sheet and when printing: shown as they stand.
    auto *protectPage = new QWidget(tabs);
    auto *protectLayout = new QVBoxLayout(protectPage);
    auto *locked = new QCheckBox(QStringLiteral("锁定(&L)"), protectPage);
    locked->setChecked(true);
    protectLayout->addWidget(locked);
    protectLayout->addWidget(new QLabel(QStringLiteral("只有在工作表被保护时，锁定对象才有效。"), protectPage));
    protectLayout->addStretch(1);
    tabs->addTab(protectPage, QStringLiteral("保护"));
    auto *propertiesPage = new QWidget(tabs);
    auto *propertiesLayout = new QVBoxLayout(propertiesPage);
    propertiesLayout->addWidget(new QLabel(QStringLiteral("对象位置"), propertiesPage));
    propertiesLayout->addWidget(new QRadioButton(QStringLiteral("大小、位置随单元格而变(&S)"), propertiesPage));
    auto *moveOnly = new QRadioButton(QStringLiteral("大小固定，位置随单元格而变(&M)"), propertiesPage);
    moveOnly->setChecked(true);
    propertiesLayout->addWidget(moveOnly);
    propertiesLayout->addWidget(new QRadioButton(QStringLiteral("大小、位置均固定(&D)"), propertiesPage));
    auto *print = new QCheckBox(QStringLiteral("打印对象(&P)"), propertiesPage);
    print->setChecked(true);
    propertiesLayout->addWidget(print);
    propertiesLayout->addStretch(1);
    tabs->addTab(propertiesPage, QStringLiteral("属性"));
    auto *webPage = new QWidget(tabs);
    auto *webForm = new QFormLayout(webPage);
    webForm->addRow(QStringLiteral("可选文字(&A):"), new QLineEdit(webPage));
    tabs->addTab(webPage, QStringLiteral("Web"));

    layout->addWidget(okCancel(d));
    tabs->setCurrentIndex(std::clamp(tab, 0, tabs->count() - 1));
    QString step;
    if (d->exec() == QDialog::Accepted) {
        QStringList words{QStringLiteral("object"), QString::number(index + 1)};
        const QString newFill = noFill->isChecked() ? QStringLiteral("none") : fill->colour();
        const QString newLine = noLine->isChecked() ? QStringLiteral("none") : line->colour();
        if (newFill != object.fill)
            words << QStringLiteral("fill=") + newFill;
        if (newLine != object.line)
            words << QStringLiteral("line=") + newLine;
        // Sizes left as they were keep their pixels.
        const int w = std::abs(width->value() - object.width / kPixelsPerCm) < 0.005 ? object.width
                                                                                     : int(std::lround(width->value() * kPixelsPerCm));
        const int h = std::abs(height->value() - object.height / kPixelsPerCm) < 0.005 ? object.height
                                                                                       : int(std::lround(height->value() * kPixelsPerCm));
        if (w != object.width || h != object.height)
            words << QStringLiteral("size=%1x%2").arg(w).arg(h);
        const int turned = ((rotation->value() % 360) + 360) % 360;
        if (turned != object.rotation)
            words << QStringLiteral("rotation=%1").arg(turned);
        if (words.size() > 2)
            step = words.join(u' ');
    }
    delete d;
    return step;
}

QString clipArt(QWidget *parent)
{
    QDialog *d = makeDialog(parent, QStringLiteral("剪贴画"), "clipArtDialog");
    auto *layout = new QVBoxLayout(d);
    auto *search = new QHBoxLayout;
    auto *searchLabel = new QLabel(QStringLiteral("搜索文字(&S):"), d);
    auto *words = new QLineEdit(d);
    words->setObjectName(QStringLiteral("searchText"));
    searchLabel->setBuddy(words);
    auto *go = new QPushButton(QStringLiteral("搜索"), d);
    go->setObjectName(QStringLiteral("search"));
    search->addWidget(searchLabel);
    search->addWidget(words, 1);
    search->addWidget(go);
    layout->addLayout(search);
    auto *list = new QListWidget(d);
    list->setObjectName(QStringLiteral("pictures"));
    list->setViewMode(QListView::IconMode);
    list->setIconSize(QSize(64, 64));
    list->setGridSize(QSize(84, 96));
    list->setMovement(QListView::Static);
    list->setMinimumSize(360, 220);
    layout->addWidget(list, 1);
    auto fillList = [=] {
        list->clear();
        const QString wanted = words->text().trimmed();
        for (const QString &name : objectlayer::clipArtNames()) {
            if (!wanted.isEmpty() && !name.contains(wanted))
                continue;
            QPixmap pm(64, 64);
            pm.fill(Qt::white);
            QPainter p(&pm);
            objectlayer::paintClipArt(p, name, QRectF(2, 2, 60, 60));
            p.end();
            list->addItem(new QListWidgetItem(QIcon(pm), name));
        }
        list->setCurrentRow(0);
    };
    QObject::connect(go, &QPushButton::clicked, d, fillList);
    QObject::connect(words, &QLineEdit::returnPressed, d, fillList);
    QObject::connect(list, &QListWidget::itemActivated, d, &QDialog::accept);
    fillList();
    auto *buttons = okCancel(d);
    layout->addWidget(buttons);
    list->setFocus();
    QString chosen;
    if (d->exec() == QDialog::Accepted && list->currentItem())
        chosen = list->currentItem()->text();
    delete d;
    return chosen;
}

} // namespace dialogs
