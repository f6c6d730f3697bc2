// 设置自选图形格式 / 设置图片格式 / 设置艺术字格式 / 设置文本框格式: 颜色与线条,
// 大小 (with 旋转), 保护, 属性, Web, and 图片 for pictures; the object step of what changed.
#include "Dialogs.h"
#include "DialogKit.h"
#include "FillLinePage.h"
#include "ObjectLayer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QSlider>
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
#include <memory>
#include <optional>
#include <tuple>

using namespace velmora::formula;

namespace dialogs {

namespace {

constexpr double kPixelsPerCm = 96 / 2.54;

} // namespace

namespace {

// A label whose &letter goes to `buddy`.
QLabel *buddyLabel(const char *text, QWidget *buddy)
{
    auto *label = new QLabel(QString::fromUtf8(text), buddy->parentWidget());
    label->setBuddy(buddy);
    return label;
}

// 大小: 尺寸和旋转, 比例 (锁定纵横比, 相对原始图片大小) and, for a picture, 原始尺寸 with 重新设置.
struct SizePage {
    QDoubleSpinBox *height, *width;
    QSpinBox *rotation;
    QSpinBox *scaleHeight = nullptr, *scaleWidth = nullptr;
    QCheckBox *keepRatio, *relative = nullptr;
};

SizePage sizePage(QTabWidget *tabs, const DrawingObject &object, bool picture, QSize original)
{
    auto *page = new QWidget(tabs);
    auto *layout = new QVBoxLayout(page);
    SizePage s;
    auto *dims = new QGroupBox(QStringLiteral("尺寸和旋转"), page);
    auto *dimsGrid = new QGridLayout(dims);
    s.height = new QDoubleSpinBox(dims);
    s.height->setObjectName(QStringLiteral("height"));
    s.width = new QDoubleSpinBox(dims);
    s.width->setObjectName(QStringLiteral("width"));
    for (QDoubleSpinBox *box : {s.height, s.width}) {
        box->setDecimals(2);
        box->setRange(0, 100);
        box->setSuffix(QStringLiteral(" 厘米"));
    }
    s.height->setValue(object.height / kPixelsPerCm);
    s.width->setValue(object.width / kPixelsPerCm);
    s.rotation = new QSpinBox(dims);
    s.rotation->setObjectName(QStringLiteral("rotation"));
    s.rotation->setRange(-360, 360);
    s.rotation->setSuffix(QStringLiteral("°"));
    s.rotation->setValue(object.rotation);
    dimsGrid->addWidget(buddyLabel("高度(&E):", s.height), 0, 0);
    dimsGrid->addWidget(s.height, 0, 1);
    dimsGrid->addWidget(buddyLabel("宽度(&D):", s.width), 0, 2);
    dimsGrid->addWidget(s.width, 0, 3);
    dimsGrid->addWidget(buddyLabel("旋转(&T):", s.rotation), 1, 0);
    dimsGrid->addWidget(s.rotation, 1, 1);
    layout->addWidget(dims);

    auto *scale = new QGroupBox(QStringLiteral("比例"), page);
    auto *scaleGrid = new QGridLayout(scale);
    s.scaleHeight = new QSpinBox(scale);
    s.scaleHeight->setObjectName(QStringLiteral("scaleHeight"));
    s.scaleWidth = new QSpinBox(scale);
    s.scaleWidth->setObjectName(QStringLiteral("scaleWidth"));
    for (QSpinBox *box : {s.scaleHeight, s.scaleWidth}) {
        box->setRange(1, 2000);
        box->setSuffix(QStringLiteral(" %"));
    }
    s.keepRatio = new QCheckBox(QStringLiteral("锁定纵横比(&A)"), scale);
    s.keepRatio->setObjectName(QStringLiteral("keepRatio"));
    s.keepRatio->setChecked(picture);
    scaleGrid->addWidget(buddyLabel("高度(&H):", s.scaleHeight), 0, 0);
    scaleGrid->addWidget(s.scaleHeight, 0, 1);
    scaleGrid->addWidget(buddyLabel("宽度(&W):", s.scaleWidth), 0, 2);
    scaleGrid->addWidget(s.scaleWidth, 0, 3);
    scaleGrid->addWidget(s.keepRatio, 1, 0, 1, 4);
    const bool known = picture && !original.isEmpty();
    if (known) {
        s.relative = new QCheckBox(QStringLiteral("相对原始图片大小(&R)"), scale);
        s.relative->setObjectName(QStringLiteral("relative"));
        s.relative->setChecked(true);
        scaleGrid->addWidget(s.relative, 2, 0, 1, 4);
    }
    layout->addWidget(scale);

    // The 比例 counts from the picture's own size (相对原始图片大小) or from the size the object had.
    const QSizeF base = known ? QSizeF(original) : QSizeF(std::max(1, object.width), std::max(1, object.height));
    auto baseOf = [s, base, object]() {
        return s.relative && s.relative->isChecked() ? base : QSizeF(std::max(1, object.width), std::max(1, object.height));
    };
    auto busy = std::make_shared<bool>(false);
    // One number changed, the others follow: the other side when 锁定纵横比, and the 比例.
    auto follow = [s, busy, baseOf](bool fromHeight, bool fromScale) {
        if (*busy)
            return;
        *busy = true;
        const QSizeF b = baseOf();
        double h = s.height->value() * kPixelsPerCm, w = s.width->value() * kPixelsPerCm;
        if (fromScale) {
            (fromHeight ? h : w) = (fromHeight ? b.height() * s.scaleHeight->value() : b.width() * s.scaleWidth->value()) / 100.0;
        }
        if (s.keepRatio->isChecked()) {
            const double ratio = fromHeight ? h / b.height() : w / b.width();
            (fromHeight ? w : h) = (fromHeight ? b.width() : b.height()) * ratio;
        }
        s.height->setValue(h / kPixelsPerCm);
        s.width->setValue(w / kPixelsPerCm);
        s.scaleHeight->setValue(int(std::lround(h * 100 / b.height())));
        s.scaleWidth->setValue(int(std::lround(w * 100 / b.width())));
        *busy = false;
    };
    QObject::connect(s.height, &QDoubleSpinBox::valueChanged, page, [follow] { follow(true, false); });
    QObject::connect(s.width, &QDoubleSpinBox::valueChanged, page, [follow] { follow(false, false); });
    QObject::connect(s.scaleHeight, &QSpinBox::valueChanged, page, [follow] { follow(true, true); });
    QObject::connect(s.scaleWidth, &QSpinBox::valueChanged, page, [follow] { follow(false, true); });
    auto showScale = [s, busy, baseOf] {
        *busy = true;
        const QSizeF b = baseOf();
        s.scaleHeight->setValue(int(std::lround(s.height->value() * kPixelsPerCm * 100 / b.height())));
        s.scaleWidth->setValue(int(std::lround(s.width->value() * kPixelsPerCm * 100 / b.width())));
        *busy = false;
    };
    showScale();
    if (s.relative)
        QObject::connect(s.relative, &QCheckBox::toggled, page, showScale);

    if (known) {
        auto *own = new QGroupBox(QStringLiteral("原始尺寸"), page);
        auto *ownRow = new QHBoxLayout(own);
        auto *ownText = new QLabel(QStringLiteral("高度: %1 厘米    宽度: %2 厘米")
                                       .arg(original.height() / kPixelsPerCm, 0, 'f', 2)
                                       .arg(original.width() / kPixelsPerCm, 0, 'f', 2),
                                   own);
        ownText->setObjectName(QStringLiteral("originalSize"));
        auto *reset = new QPushButton(QStringLiteral("重新设置(&S)"), own);
        reset->setObjectName(QStringLiteral("resetSize"));
        ownRow->addWidget(ownText, 1);
        ownRow->addWidget(reset);
        QObject::connect(reset, &QPushButton::clicked, page, [s, busy, original, showScale] {
            *busy = true;
            s.height->setValue(original.height() / kPixelsPerCm);
            s.width->setValue(original.width() / kPixelsPerCm);
            s.rotation->setValue(0);
            *busy = false;
            showScale();
        });
        layout->addWidget(own);
    }
    layout->addStretch(1);
    tabs->addTab(page, QStringLiteral("大小"));
    return s;
}

// 图片: 裁剪 of each side, 图像控制 (颜色, 亮度, 对比度), 压缩 and 重新设置.
struct PicturePage {
    QDoubleSpinBox *left, *right, *top, *bottom;
    QComboBox *colour;
    QSpinBox *brightness, *contrast;
    std::shared_ptr<QString> compressStep; // what 压缩 chose, done with or without 确定
};

const std::pair<const char *, const char *> kImageColours[] = {{"", "自动"}, {"gray", "灰度"}, {"bw", "黑白"}, {"washout", "冲蚀"}};

PicturePage picturePage(QTabWidget *tabs, const DrawingObject &object, int index)
{
    auto *page = new QWidget(tabs);
    auto *layout = new QVBoxLayout(page);
    PicturePage s;
    s.compressStep = std::make_shared<QString>();
    auto *crop = new QGroupBox(QStringLiteral("裁剪"), page);
    auto *cropGrid = new QGridLayout(crop);
    const std::tuple<QDoubleSpinBox **, const char *, const char *, int> sides[] = {
        {&s.left, "cropLeft", "左(&L):", object.cropLeft}, {&s.top, "cropTop", "上(&T):", object.cropTop},
        {&s.right, "cropRight", "右(&R):", object.cropRight}, {&s.bottom, "cropBottom", "下(&B):", object.cropBottom}};
    int at = 0;
    for (const auto &[box, name, label, pixels] : sides) {
        *box = new QDoubleSpinBox(crop);
        (*box)->setObjectName(QLatin1String(name));
        (*box)->setDecimals(2);
        (*box)->setRange(0, 50);
        (*box)->setSingleStep(0.1);
        (*box)->setSuffix(QStringLiteral(" 厘米"));
        (*box)->setValue(pixels / kPixelsPerCm);
        cropGrid->addWidget(buddyLabel(label, *box), at / 2, (at % 2) * 2);
        cropGrid->addWidget(*box, at / 2, (at % 2) * 2 + 1);
        ++at;
    }
    layout->addWidget(crop);

    auto *control = new QGroupBox(QStringLiteral("图像控制"), page);
    auto *controlGrid = new QGridLayout(control);
    s.colour = new QComboBox(control);
    s.colour->setObjectName(QStringLiteral("imageColour"));
    for (const auto &[value, text] : kImageColours)
        s.colour->addItem(QString::fromUtf8(text), QString::fromLatin1(value));
    s.colour->setCurrentIndex(std::max(0, s.colour->findData(object.image)));
    controlGrid->addWidget(buddyLabel("颜色(&C):", s.colour), 0, 0);
    controlGrid->addWidget(s.colour, 0, 1, 1, 2);
    const std::tuple<QSpinBox **, const char *, const char *, int> levels[] = {
        {&s.brightness, "brightness", "亮度(&H):", object.brightness}, {&s.contrast, "contrast", "对比度(&N):", object.contrast}};
    int row = 1;
    for (const auto &[box, name, label, value] : levels) {
        auto *slider = new QSlider(Qt::Horizontal, control);
        slider->setObjectName(QLatin1String(name) + QStringLiteral("Slider"));
        slider->setRange(0, 100);
        *box = new QSpinBox(control);
        (*box)->setObjectName(QLatin1String(name));
        (*box)->setRange(0, 100);
        (*box)->setSuffix(QStringLiteral(" %"));
        (*box)->setValue(value);
        slider->setValue(value);
        QObject::connect(slider, &QSlider::valueChanged, *box, &QSpinBox::setValue);
        QObject::connect(*box, &QSpinBox::valueChanged, slider, &QSlider::setValue);
        controlGrid->addWidget(buddyLabel(label, *box), row, 0);
        controlGrid->addWidget(slider, row, 1);
        controlGrid->addWidget(*box, row, 2);
        ++row;
    }
    layout->addWidget(control);

    auto *buttons = new QHBoxLayout;
    auto *compress = new QPushButton(QStringLiteral("压缩(&M)..."), page);
    compress->setObjectName(QStringLiteral("compress"));
    auto *reset = new QPushButton(QStringLiteral("重新设置(&S)"), page);
    reset->setObjectName(QStringLiteral("resetPicture"));
    buttons->addWidget(compress);
    buttons->addStretch(1);
    buttons->addWidget(reset);
    layout->addLayout(buttons);
    layout->addStretch(1);
    QObject::connect(compress, &QPushButton::clicked, page, [page, index, s] {
        *s.compressStep = compressPictures(page, QString::number(index + 1));
    });
    QObject::connect(reset, &QPushButton::clicked, page, [s] {
        for (QDoubleSpinBox *box : {s.left, s.right, s.top, s.bottom})
            box->setValue(0);
        s.colour->setCurrentIndex(0);
        s.brightness->setValue(50);
        s.contrast->setValue(50);
    });
    tabs->addTab(page, QStringLiteral("图片"));
    return s;
}

// A length in 厘米 back to pixels; left as it was, it keeps its pixels exactly.
int pixelsOf(double cm, int was)
{
    return std::abs(cm - was / kPixelsPerCm) < 0.005 ? was : int(std::lround(cm * kPixelsPerCm));
}

} // namespace

QString FillLinePage::fillValue() const
{
    return noFill->isChecked() ? QStringLiteral("none") : fill->colour();
}

QString FillLinePage::lineValue() const
{
    return noLine->isChecked() ? QStringLiteral("none") : line->colour();
}

FillLinePage addFillLinePage(QTabWidget *tabs, const QString &fill, const QString &line)
{
    auto *page = new QWidget(tabs);
    auto *form = new QFormLayout(page);
    FillLinePage p;
    p.fill = new ColourDropDown(ColourGrid::Top::NoFill, fill == QLatin1String("none") ? QString() : fill, "fillColour", page);
    p.noFill = new QCheckBox(QStringLiteral("无填充颜色"), page);
    p.noFill->setObjectName(QStringLiteral("noFill"));
    p.noFill->setChecked(fill == QLatin1String("none"));
    p.line = new ColourDropDown(ColourGrid::Top::Automatic, line == QLatin1String("none") ? QString() : line, "lineColour", page);
    p.noLine = new QCheckBox(QStringLiteral("无线条颜色"), page);
    p.noLine->setObjectName(QStringLiteral("noLine"));
    p.noLine->setChecked(line == QLatin1String("none"));
    form->addRow(new QLabel(QStringLiteral("填充"), page));
    form->addRow(QStringLiteral("颜色(&C):"), p.fill);
    form->addRow(QString(), p.noFill);
    form->addRow(new QLabel(QStringLiteral("线条"), page));
    form->addRow(QStringLiteral("颜色(&O):"), p.line);
    form->addRow(QString(), p.noLine);
    QObject::connect(p.fill, &ColourDropDown::picked, p.noFill, [box = p.noFill] { box->setChecked(false); });
    QObject::connect(p.line, &ColourDropDown::picked, p.noLine, [box = p.noLine] { box->setChecked(false); });
    tabs->addTab(page, QStringLiteral("颜色与线条"));
    return p;
}

QString compressPictures(QWidget *parent, const QString &selected)
{
    QDialog *d = makeDialog(parent, QStringLiteral("压缩图片"), "compressPicturesDialog");
    auto *layout = new QVBoxLayout(d);
    auto *apply = new QGroupBox(QStringLiteral("应用于"), d);
    auto *applyLayout = new QVBoxLayout(apply);
    auto *chosen = new QRadioButton(QStringLiteral("选中的图片(&S)"), apply);
    chosen->setObjectName(QStringLiteral("selectedPictures"));
    auto *all = new QRadioButton(QStringLiteral("文档中的所有图片(&A)"), apply);
    all->setObjectName(QStringLiteral("allPictures"));
    // Without a picture selected only the whole document is left.
    chosen->setEnabled(!selected.isEmpty());
    (selected.isEmpty() ? all : chosen)->setChecked(true);
    applyLayout->addWidget(chosen);
    applyLayout->addWidget(all);
    layout->addWidget(apply);
    auto *resolution = new QGroupBox(QStringLiteral("更改分辨率"), d);
    auto *resolutionGrid = new QGridLayout(resolution);
    const std::tuple<const char *, const char *, const char *> ways[] = {
        {"web", "Web/屏幕(&W)", "分辨率:  96 dpi"}, {"print", "打印(&P)", "分辨率:  200 dpi"}, {"keep", "不更改(&C)", ""}};
    std::vector<std::pair<QRadioButton *, QString>> resolutions;
    int row = 0;
    for (const auto &[value, text, dpi] : ways) {
        auto *button = new QRadioButton(QString::fromUtf8(text), resolution);
        button->setObjectName(QStringLiteral("resolution_") + QLatin1String(value));
        button->setChecked(row == 2);
        resolutionGrid->addWidget(button, row, 0);
        resolutionGrid->addWidget(new QLabel(QString::fromUtf8(dpi), resolution), row, 1);
        resolutions.emplace_back(button, QLatin1String(value));
        ++row;
    }
    resolutionGrid->setColumnStretch(1, 1);
    layout->addWidget(resolution);
    auto *options = new QGroupBox(QStringLiteral("选项"), d);
    auto *optionsLayout = new QVBoxLayout(options);
    auto *compress = new QCheckBox(QStringLiteral("压缩图片(&M)"), options);
    compress->setObjectName(QStringLiteral("compressOption"));
    auto *deleteCrop = new QCheckBox(QStringLiteral("删除图片的剪裁区域(&D)"), options);
    deleteCrop->setObjectName(QStringLiteral("deleteCropOption"));
    for (QCheckBox *box : {compress, deleteCrop}) {
        box->setChecked(true);
        optionsLayout->addWidget(box);
    }
    layout->addWidget(options);
    layout->addWidget(okCancel(d));
    d->setFixedWidth(std::max(d->sizeHint().width(), 300));
    QString step;
    if (d->exec() == QDialog::Accepted) {
        QString way = QStringLiteral("keep");
        for (const auto &[button, value] : resolutions) {
            if (button->isChecked())
                way = value;
        }
        // Compressing may lose quality: asked once more before it is done.
        bool go = true;
        if (compress->isChecked()) {
            QDialog *ask = makeDialog(parent, QStringLiteral("压缩图片"), "compressConfirm");
            auto *askLayout = new QVBoxLayout(ask);
            askLayout->addWidget(new QLabel(QStringLiteral("压缩图片可能会降低图像质量。是否要应用图片优化？"), ask));
            auto *buttons = new QDialogButtonBox(ask);
            QPushButton *yes = buttons->addButton(QStringLiteral("应用(&A)"), QDialogButtonBox::AcceptRole);
            yes->setObjectName(QStringLiteral("ok"));
            QPushButton *no = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
            no->setObjectName(QStringLiteral("cancel"));
            QObject::connect(buttons, &QDialogButtonBox::accepted, ask, &QDialog::accept);
            QObject::connect(buttons, &QDialogButtonBox::rejected, ask, &QDialog::reject);
            askLayout->addWidget(buttons);
            yes->setDefault(true);
            go = ask->exec() == QDialog::Accepted;
            delete ask;
        }
        if (go)
            step = QStringLiteral("compress %1 resolution=%2 compress=%3 deletecrop=%4")
                       .arg(all->isChecked() ? QStringLiteral("all") : selected, way)
                       .arg(compress->isChecked() ? 1 : 0)
                       .arg(deleteCrop->isChecked() ? 1 : 0);
    }
    delete d;
    return step;
}

QString objectFormat(QWidget *parent, int index, const DrawingObject &object, int tab, QSize original)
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

    const FillLinePage colours = addFillLinePage(tabs, object.fill, object.line);

    const SizePage size = sizePage(tabs, object, picture, original);
    std::optional<PicturePage> pictureTab;
    if (object.kind == QLatin1String("picture"))
        pictureTab = picturePage(tabs, object, index);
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
        const QString newFill = colours.fillValue();
        const QString newLine = colours.lineValue();
        if (newFill != object.fill)
            words << QStringLiteral("fill=") + newFill;
        if (newLine != object.line)
            words << QStringLiteral("line=") + newLine;
        // Sizes left as they were keep their pixels.
        int w = pixelsOf(size.width->value(), object.width);
        int h = pixelsOf(size.height->value(), object.height);
        if (pictureTab) {
            const int left = pixelsOf(pictureTab->left->value(), object.cropLeft);
            const int top = pixelsOf(pictureTab->top->value(), object.cropTop);
            const int right = pixelsOf(pictureTab->right->value(), object.cropRight);
            const int bottom = pixelsOf(pictureTab->bottom->value(), object.cropBottom);
            if (left != object.cropLeft || top != object.cropTop || right != object.cropRight || bottom != object.cropBottom) {
                words << QStringLiteral("crop=%1,%2,%3,%4").arg(left).arg(top).arg(right).arg(bottom);
                // What is cut off no longer takes room, unless the size was set too.
                if (w == object.width)
                    w = std::max(1, w - (left - object.cropLeft) - (right - object.cropRight));
                if (h == object.height)
                    h = std::max(1, h - (top - object.cropTop) - (bottom - object.cropBottom));
            }
            const QString image = pictureTab->colour->currentData().toString();
            if (image != object.image)
                words << QStringLiteral("image=") + (image.isEmpty() ? QStringLiteral("auto") : image);
            if (pictureTab->brightness->value() != object.brightness)
                words << QStringLiteral("brightness=%1").arg(pictureTab->brightness->value());
            if (pictureTab->contrast->value() != object.contrast)
                words << QStringLiteral("contrast=%1").arg(pictureTab->contrast->value());
        }
        if (w != object.width || h != object.height)
            words << QStringLiteral("size=%1x%2").arg(w).arg(h);
        const int turned = ((size.rotation->value() % 360) + 360) % 360;
        if (turned != object.rotation)
            words << QStringLiteral("rotation=%1").arg(turned);
        if (words.size() > 2)
            step = words.join(u' ');
    }
    delete d;
    // 压缩 acts at once, whether the dialog is then confirmed or not.
    if (pictureTab && !pictureTab->compressStep->isEmpty())
        step = step.isEmpty() ? *pictureTab->compressStep : *pictureTab->compressStep + u'\n' + step;
    return step;
}

} // namespace dialogs
