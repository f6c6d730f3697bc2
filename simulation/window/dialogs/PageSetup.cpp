// 页面设置: 页面, 页边距, 页眉/页脚 and 工作表, with 打印…, 打印预览 and 选项… beside
// the tabs. 确定 sends one page step with every setting of the four tabs.
#include "Dialogs.h"
#include "DialogKit.h"
#include "PageDialogs.h"
#include "RangePicker.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace velmora::formula;

namespace dialogs {

namespace {

// A small picture of a page: the 方向 icons, the 页边距 preview and the 打印顺序 picture.
class PagePicture : public QWidget {
public:
    enum Kind { Portrait, Landscape, Margins, Order };
    PagePicture(Kind kind, QWidget *parent) : QWidget(parent), m_kind(kind)
    {
        setFixedSize(kind == Margins ? QSize(110, 140) : kind == Order ? QSize(70, 56) : QSize(32, 36));
    }
    void setHighlight(int which) { m_highlight = which; update(); }
    void setCentre(bool h, bool v) { m_h = h; m_v = v; update(); }
    void setOverThenDown(bool over) { m_over = over; update(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(Qt::black);
        if (m_kind == Portrait || m_kind == Landscape) {
            const QRect r = m_kind == Portrait ? QRect(6, 2, 20, 28) : QRect(1, 8, 30, 20);
            p.fillRect(r, Qt::white);
            p.drawRect(r);
            p.setFont(QFont(font().family(), 11, QFont::Bold));
            p.drawText(r, Qt::AlignCenter, QStringLiteral("A"));
            return;
        }
        if (m_kind == Order) {
            // Four pages, the arrow going down then over (or over then down).
            const QRect pages[] = {QRect(4, 4, 20, 20), QRect(28, 4, 20, 20), QRect(4, 30, 20, 20), QRect(28, 30, 20, 20)};
            for (const QRect &r : pages) {
                p.fillRect(r, Qt::white);
                p.drawRect(r);
            }
            p.setPen(QPen(QColor(0, 0, 128), 2));
            if (m_over)
                p.drawPolyline(QPolygon({QPoint(14, 14), QPoint(38, 14), QPoint(14, 40), QPoint(38, 40)}));
            else
                p.drawPolyline(QPolygon({QPoint(14, 14), QPoint(14, 40), QPoint(38, 14), QPoint(38, 40)}));
            return;
        }
        const QRect page(15, 5, 80, 110);
        p.fillRect(page.translated(3, 3), Qt::gray);
        p.fillRect(page, Qt::white);
        p.drawRect(page);
        QPen dots(Qt::gray);
        dots.setStyle(Qt::DotLine);
        p.setPen(dots);
        p.drawLine(page.left() + 10, page.top(), page.left() + 10, page.bottom());
        p.drawLine(page.right() - 10, page.top(), page.right() - 10, page.bottom());
        p.drawLine(page.left(), page.top() + 14, page.right(), page.top() + 14);
        p.drawLine(page.left(), page.bottom() - 14, page.right(), page.bottom() - 14);
        // The printed block, where 居中方式 puts it.
        const QSize block(40, 40);
        const int x = m_h ? page.center().x() - block.width() / 2 : page.left() + 12;
        const int y = m_v ? page.center().y() - block.height() / 2 : page.top() + 16;
        p.setPen(Qt::gray);
        for (int i = 0; i <= 4; ++i) {
            p.drawLine(x, y + i * 10, x + block.width(), y + i * 10);
            p.drawLine(x + i * 10, y, x + i * 10, y + block.height());
        }
        if (m_highlight >= 0) {
            p.setPen(QPen(Qt::black, 2));
            switch (m_highlight) {
            case 0: p.drawLine(page.left(), page.top() + 14, page.right(), page.top() + 14); break;
            case 1: p.drawLine(page.left(), page.bottom() - 14, page.right(), page.bottom() - 14); break;
            case 2: p.drawLine(page.left() + 10, page.top(), page.left() + 10, page.bottom()); break;
            case 3: p.drawLine(page.right() - 10, page.top(), page.right() - 10, page.bottom()); break;
            case 4: p.drawLine(page.left(), page.top() + 6, page.right(), page.top() + 6); break;
            default: p.drawLine(page.left(), page.bottom() - 6, page.right(), page.bottom() - 6); break;
            }
        }
    }

private:
    Kind m_kind;
    int m_highlight = -1;
    bool m_h = false, m_v = false, m_over = false;
};

// The three sections of a header or footer as page 1 prints them.
class HeaderPreview : public QWidget {
public:
    explicit HeaderPreview(QWidget *parent) : QWidget(parent) { setFixedHeight(40); }
    void set(const QString sections[3], const PrintContext &context)
    {
        for (int i = 0; i < 3; ++i)
            m_text[i] = resolveHeaderFooter(sections[i], context);
        update();
    }
    QString shown(int i) const { return m_text[i]; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.setPen(Qt::black);
        const QRect r = rect().adjusted(8, 4, -8, -4);
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, m_text[0]);
        p.drawText(r, Qt::AlignHCenter | Qt::AlignVCenter, m_text[1]);
        p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, m_text[2]);
    }

private:
    QString m_text[3];
};

QDoubleSpinBox *cmBox(QWidget *parent, double value, const char *name)
{
    auto *s = new QDoubleSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(0, 50);
    s->setDecimals(1);
    s->setSingleStep(0.5);
    s->setValue(value);
    return s;
}

QString number(double v)
{
    return QString::number(v, 'g', 6);
}

// A range box's text without the "=" and sheet name a typed reference may carry: the setting is the sheet's own.
QString ownSheet(QString text)
{
    text = text.trimmed();
    if (text.startsWith(u'='))
        text.remove(0, 1);
    const qsizetype bang = text.lastIndexOf(u'!');
    return bang >= 0 ? text.mid(bang + 1) : text;
}

} // namespace

PageSetupAnswer pageSetupDialog(QWidget *parent, const Worksheet &sheet, const QString &book, int tab, bool fromPreview,
                                const PickSheet &pick)
{
    const PageSetup &page = sheet.page;
    QDialog *d = makeDialog(parent, QStringLiteral("页面设置"), "pageSetupDialog");
    auto *tabs = new QTabWidget(d);
    pageKeys(tabs);
    tabs->setObjectName(QStringLiteral("tabs"));
    PageSetupAnswer answer;

    // 页面
    auto *pg = new QWidget;
    auto *pl = new QVBoxLayout(pg);
    auto *og = new QGroupBox(QStringLiteral("方向"), pg);
    auto *ol = new QHBoxLayout(og);
    auto *portrait = new QRadioButton(QStringLiteral("纵向(&T)"), og);
    portrait->setObjectName(QStringLiteral("portrait"));
    auto *landscape = new QRadioButton(QStringLiteral("横向(&L)"), og);
    landscape->setObjectName(QStringLiteral("landscape"));
    (page.orientation == QLatin1String("landscape") ? landscape : portrait)->setChecked(true);
    ol->addWidget(new PagePicture(PagePicture::Portrait, og));
    ol->addWidget(portrait);
    ol->addSpacing(30);
    ol->addWidget(new PagePicture(PagePicture::Landscape, og));
    ol->addWidget(landscape);
    ol->addStretch();
    pl->addWidget(og);

    auto *sg = new QGroupBox(QStringLiteral("缩放"), pg);
    auto *sl = new QGridLayout(sg);
    auto *byScale = new QRadioButton(QStringLiteral("缩放比例(&A):"), sg);
    byScale->setObjectName(QStringLiteral("byScale"));
    auto *byFit = new QRadioButton(QStringLiteral("调整为(&F):"), sg);
    byFit->setObjectName(QStringLiteral("byFit"));
    (page.fits() ? byFit : byScale)->setChecked(true);
    auto *scale = new QSpinBox(sg);
    scale->setObjectName(QStringLiteral("scale"));
    scale->setRange(10, 400);
    scale->setValue(page.scale);
    scale->setSuffix(QStringLiteral(" %"));
    auto *wide = new QSpinBox(sg);
    wide->setObjectName(QStringLiteral("fitWide"));
    wide->setRange(0, 32767);
    wide->setSpecialValueText(QStringLiteral(" "));
    wide->setValue(page.fits() ? page.fitWide : 1);
    auto *tall = new QSpinBox(sg);
    tall->setObjectName(QStringLiteral("fitTall"));
    tall->setRange(0, 32767);
    tall->setSpecialValueText(QStringLiteral(" "));
    tall->setValue(page.fits() ? page.fitTall : 1);
    sl->addWidget(byScale, 0, 0);
    sl->addWidget(scale, 0, 1);
    sl->addWidget(new QLabel(QStringLiteral("正常尺寸"), sg), 0, 2, 1, 3);
    sl->addWidget(byFit, 1, 0);
    sl->addWidget(wide, 1, 1);
    sl->addWidget(new QLabel(QStringLiteral("页宽"), sg), 1, 2);
    sl->addWidget(tall, 1, 3);
    sl->addWidget(new QLabel(QStringLiteral("页高"), sg), 1, 4);
    sl->setColumnStretch(5, 1);
    // Typing a number picks its way of scaling, as there.
    QObject::connect(scale, &QSpinBox::valueChanged, byScale, [byScale] { byScale->setChecked(true); });
    QObject::connect(wide, &QSpinBox::valueChanged, byFit, [byFit] { byFit->setChecked(true); });
    QObject::connect(tall, &QSpinBox::valueChanged, byFit, [byFit] { byFit->setChecked(true); });
    pl->addWidget(sg);

    auto *grid = new QGridLayout;
    auto *paper = new QComboBox(pg);
    paper->setObjectName(QStringLiteral("paper"));
    for (const PaperSize &p : paperSizes())
        paper->addItem(p.name);
    paper->setCurrentText(page.paper);
    auto *paperLabel = new QLabel(QStringLiteral("纸张大小(&Z):"), pg);
    paperLabel->setBuddy(paper);
    auto *quality = new QComboBox(pg);
    quality->setObjectName(QStringLiteral("quality"));
    for (int q : {600, 300, 150, 75})
        quality->addItem(QStringLiteral("%1 点/英寸").arg(q), q);
    quality->setCurrentIndex(quality->findData(page.quality));
    auto *qualityLabel = new QLabel(QStringLiteral("打印质量(&Q):"), pg);
    qualityLabel->setBuddy(quality);
    auto *first = new QLineEdit(page.firstPage > 0 ? QString::number(page.firstPage) : QStringLiteral("自动"), pg);
    first->setObjectName(QStringLiteral("firstPage"));
    auto *firstLabel = new QLabel(QStringLiteral("起始页码(&R):"), pg);
    firstLabel->setBuddy(first);
    grid->addWidget(paperLabel, 0, 0);
    grid->addWidget(paper, 0, 1);
    grid->addWidget(qualityLabel, 1, 0);
    grid->addWidget(quality, 1, 1);
    grid->addWidget(firstLabel, 2, 0);
    grid->addWidget(first, 2, 1);
    grid->setColumnStretch(1, 1);
    pl->addLayout(grid);
    pl->addStretch();
    tabs->addTab(pg, QStringLiteral("页面"));

    // 页边距
    const PageMargins m = pageMargins(page);
    auto *mg = new QWidget;
    auto *ml = new QGridLayout(mg);
    auto *picture = new PagePicture(PagePicture::Margins, mg);
    picture->setCentre(page.centerH, page.centerV);
    const double values[] = {m.top, m.bottom, m.left, m.right, m.header, m.footer};
    const char *labels[] = {"上(&T):", "下(&B):", "左(&L):", "右(&R):", "页眉(&A):", "页脚(&F):"};
    const char *names[] = {"margin0", "margin1", "margin2", "margin3", "marginHeader", "marginFooter"};
    QDoubleSpinBox *boxes[6];
    for (int i = 0; i < 6; ++i) {
        boxes[i] = cmBox(mg, values[i], names[i]);
        QObject::connect(boxes[i], &QDoubleSpinBox::valueChanged, picture, [picture, i] { picture->setHighlight(i); });
    }
    auto cell = [&](int i) {
        auto *w = new QWidget(mg);
        auto *v = new QVBoxLayout(w);
        v->setContentsMargins(0, 0, 0, 0);
        auto *l = new QLabel(QString::fromUtf8(labels[i]), w);
        l->setBuddy(boxes[i]);
        v->addWidget(l);
        v->addWidget(boxes[i]);
        return w;
    };
    ml->addWidget(cell(0), 0, 1);
    ml->addWidget(cell(4), 0, 2);
    ml->addWidget(cell(2), 1, 0, Qt::AlignVCenter);
    ml->addWidget(picture, 1, 1, Qt::AlignCenter);
    ml->addWidget(cell(3), 1, 2, Qt::AlignVCenter);
    ml->addWidget(cell(1), 2, 1);
    ml->addWidget(cell(5), 2, 2);
    auto *cg = new QGroupBox(QStringLiteral("居中方式"), mg);
    auto *cl = new QHBoxLayout(cg);
    auto *centreH = new QCheckBox(QStringLiteral("水平(&Z)"), cg);
    centreH->setObjectName(QStringLiteral("centerH"));
    centreH->setChecked(page.centerH);
    auto *centreV = new QCheckBox(QStringLiteral("垂直(&V)"), cg);
    centreV->setObjectName(QStringLiteral("centerV"));
    centreV->setChecked(page.centerV);
    cl->addWidget(centreH);
    cl->addWidget(centreV);
    cl->addStretch();
    for (QCheckBox *c : {centreH, centreV})
        QObject::connect(c, &QCheckBox::toggled, picture, [=] { picture->setCentre(centreH->isChecked(), centreV->isChecked()); });
    ml->addWidget(cg, 3, 0, 1, 3);
    tabs->addTab(mg, QStringLiteral("页边距"));

    // 页眉/页脚
    auto *hf = new QWidget;
    auto *hl = new QVBoxLayout(hf);
    PrintContext context;
    context.sheet = sheet.name;
    context.file = book;
    context.now = QDateTime::currentDateTime();
    const auto presets = headerFooterPresets(sheet.name, book, context.now.date());
    QString headerParts[3] = {page.headerLeft, page.header, page.headerRight};
    QString footerParts[3] = {page.footerLeft, page.footer, page.footerRight};
    auto *headerShown = new HeaderPreview(hf);
    headerShown->setObjectName(QStringLiteral("headerPreview"));
    auto *footerShown = new HeaderPreview(hf);
    footerShown->setObjectName(QStringLiteral("footerPreview"));
    auto presetBox = [&](const char *name, QString parts[3]) {
        auto *box = new QComboBox(hf);
        box->setObjectName(QLatin1String(name));
        int at = -1;
        for (size_t i = 0; i < presets.size(); ++i) {
            box->addItem(presets[i].shown);
            if (presets[i].left == parts[0] && presets[i].centre == parts[1] && presets[i].right == parts[2])
                at = int(i);
        }
        if (at < 0) {
            // Set by hand: shown first as it prints.
            QStringList shown;
            for (int i = 0; i < 3; ++i) {
                if (!parts[i].isEmpty())
                    shown << resolveHeaderFooter(parts[i], context);
            }
            box->insertItem(1, shown.join(QStringLiteral(", ")));
            at = 1;
        }
        box->setCurrentIndex(at);
        return box;
    };
    auto *header = presetBox("header", headerParts);
    auto *footer = presetBox("footer", footerParts);
    headerShown->set(headerParts, context);
    footerShown->set(footerParts, context);
    // A preset chosen replaces the sections; the entry for settings made by hand keeps them.
    auto takePreset = [&presets](QComboBox *box, QString *parts, HeaderPreview *shown, const PrintContext &c) {
        const int offset = box->count() > int(presets.size()) ? 1 : 0;
        int i = box->currentIndex();
        if (offset && i == 1)
            return;
        if (offset && i > 1)
            i -= 1;
        parts[0] = presets[size_t(i)].left;
        parts[1] = presets[size_t(i)].centre;
        parts[2] = presets[size_t(i)].right;
        shown->set(parts, c);
    };
    QObject::connect(header, &QComboBox::activated, d,
                     [=, &headerParts] { takePreset(header, headerParts, headerShown, context); });
    QObject::connect(footer, &QComboBox::activated, d,
                     [=, &footerParts] { takePreset(footer, footerParts, footerShown, context); });
    auto *headerLabel = new QLabel(QStringLiteral("页眉(&A):"), hf);
    headerLabel->setBuddy(header);
    auto *footerLabel = new QLabel(QStringLiteral("页脚(&F):"), hf);
    footerLabel->setBuddy(footer);
    auto *customRow = new QHBoxLayout;
    auto *customHeader = new QPushButton(QStringLiteral("自定义页眉(&C)..."), hf);
    customHeader->setObjectName(QStringLiteral("customHeader"));
    auto *customFooter = new QPushButton(QStringLiteral("自定义页脚(&U)..."), hf);
    customFooter->setObjectName(QStringLiteral("customFooter"));
    customRow->addStretch();
    customRow->addWidget(customHeader);
    customRow->addWidget(customFooter);
    customRow->addStretch();
    auto custom = [=](bool isFooter, QString *parts, QComboBox *box, HeaderPreview *shown) {
        QString edited[3] = {parts[0], parts[1], parts[2]};
        if (!customHeaderFooter(d, isFooter, edited))
            return;
        for (int i = 0; i < 3; ++i)
            parts[i] = edited[i];
        shown->set(parts, context);
        QStringList text;
        for (int i = 0; i < 3; ++i) {
            if (!parts[i].isEmpty())
                text << resolveHeaderFooter(parts[i], context);
        }
        if (box->count() > int(presets.size()))
            box->setItemText(1, text.join(QStringLiteral(", ")));
        else
            box->insertItem(1, text.join(QStringLiteral(", ")));
        box->setCurrentIndex(1);
    };
    QObject::connect(customHeader, &QPushButton::clicked, d, [=, &headerParts] { custom(false, headerParts, header, headerShown); });
    QObject::connect(customFooter, &QPushButton::clicked, d, [=, &footerParts] { custom(true, footerParts, footer, footerShown); });
    hl->addWidget(headerShown);
    hl->addWidget(headerLabel);
    hl->addWidget(header);
    hl->addLayout(customRow);
    hl->addWidget(footerLabel);
    hl->addWidget(footer);
    hl->addWidget(footerShown);
    hl->addStretch();
    tabs->addTab(hf, QStringLiteral("页眉/页脚"));

    // 工作表
    auto *sh = new QWidget;
    auto *shl = new QVBoxLayout(sh);
    auto rangeRow = [&](const QString &label, const QString &value, const char *name, const char *button, RangePicker::Kind kind) {
        auto *row = new QHBoxLayout;
        auto *picker = new RangePicker(value, kind, sh);
        picker->edit()->setObjectName(QLatin1String(name));
        picker->button()->setObjectName(QLatin1String(button));
        auto *l = new QLabel(label, sh);
        l->setBuddy(picker->edit());
        l->setMinimumWidth(110);
        row->addWidget(l);
        row->addWidget(picker, 1);
        shl->addLayout(row);
        return picker;
    };
    auto *area = rangeRow(QStringLiteral("打印区域(&A):"), page.printArea, "printArea", "pickPrintArea", RangePicker::Kind::Cells);
    auto *tg = new QLabel(QStringLiteral("打印标题"), sh);
    shl->addWidget(tg);
    auto *titles = rangeRow(QStringLiteral("顶端标题行(&R):"), page.titleRows, "titleRows", "pickTitleRows", RangePicker::Kind::Rows);
    auto *titleCols = rangeRow(QStringLiteral("左端标题列(&C):"), page.titleColumns, "titleColumns", "pickTitleColumns", RangePicker::Kind::Columns);
    auto *printGroup = new QGroupBox(QStringLiteral("打印"), sh);
    auto *pgl = new QGridLayout(printGroup);
    auto check = [&](const QString &text, bool on, const char *name, int r, int c) {
        auto *b = new QCheckBox(text, printGroup);
        b->setObjectName(QLatin1String(name));
        b->setChecked(on);
        pgl->addWidget(b, r, c);
        return b;
    };
    auto *gridlines = check(QStringLiteral("网格线(&G)"), page.gridlines, "gridlines", 0, 0);
    auto *mono = check(QStringLiteral("单色打印(&B)"), page.mono, "mono", 1, 0);
    auto *draft = check(QStringLiteral("按草稿方式(&Q)"), page.draft, "draft", 2, 0);
    auto *headings = check(QStringLiteral("行号列标(&L)"), page.headings, "headings", 3, 0);
    auto *comments = new QComboBox(printGroup);
    comments->setObjectName(QStringLiteral("comments"));
    comments->addItem(QStringLiteral("(无)"), QString());
    comments->addItem(QStringLiteral("工作表末尾"), QStringLiteral("end"));
    comments->addItem(QStringLiteral("如同工作表中的显示"), QStringLiteral("asshown"));
    comments->setCurrentIndex(std::max(0, comments->findData(page.comments)));
    auto *errors = new QComboBox(printGroup);
    errors->setObjectName(QStringLiteral("errors"));
    errors->addItem(QStringLiteral("显示值"), QString());
    errors->addItem(QStringLiteral("<空白>"), QStringLiteral("blank"));
    errors->addItem(QStringLiteral("--"), QStringLiteral("dashes"));
    errors->addItem(QStringLiteral("#N/A"), QStringLiteral("na"));
    errors->setCurrentIndex(std::max(0, errors->findData(page.errors)));
    auto *commentsLabel = new QLabel(QStringLiteral("批注(&M):"), printGroup);
    commentsLabel->setBuddy(comments);
    auto *errorsLabel = new QLabel(QStringLiteral("错误单元格打印为(&E):"), printGroup);
    errorsLabel->setBuddy(errors);
    pgl->addWidget(commentsLabel, 0, 1);
    pgl->addWidget(comments, 0, 2);
    pgl->addWidget(errorsLabel, 1, 1);
    pgl->addWidget(errors, 1, 2);
    shl->addWidget(printGroup);
    auto *orderGroup = new QGroupBox(QStringLiteral("打印顺序"), sh);
    auto *orl = new QHBoxLayout(orderGroup);
    auto *orderCol = new QVBoxLayout;
    auto *down = new QRadioButton(QStringLiteral("先列后行(&D)"), orderGroup);
    down->setObjectName(QStringLiteral("downThenOver"));
    auto *over = new QRadioButton(QStringLiteral("先行后列(&V)"), orderGroup);
    over->setObjectName(QStringLiteral("overThenDown"));
    (page.overThenDown ? over : down)->setChecked(true);
    orderCol->addWidget(down);
    orderCol->addWidget(over);
    orl->addLayout(orderCol);
    auto *orderPicture = new PagePicture(PagePicture::Order, orderGroup);
    orderPicture->setOverThenDown(page.overThenDown);
    QObject::connect(over, &QRadioButton::toggled, orderPicture, &PagePicture::setOverThenDown);
    orl->addWidget(orderPicture);
    orl->addStretch();
    shl->addWidget(orderGroup);
    shl->addStretch();
    tabs->addTab(sh, QStringLiteral("工作表"));

    // 打印…, 打印预览 and 选项… beside the tabs.
    auto *side = new QVBoxLayout;
    side->setContentsMargins(0, 24, 0, 0);
    auto sideButton = [&](const QString &text, const char *name, PageSetupThen then) {
        auto *b = new QPushButton(text, d);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        side->addWidget(b);
        QObject::connect(b, &QPushButton::clicked, d, [d, &answer, then] {
            answer.then = then;
            d->accept();
        });
        return b;
    };
    if (!fromPreview) {
        sideButton(QStringLiteral("打印(&P)..."), "print", PageSetupThen::Print);
        sideButton(QStringLiteral("打印预览(&W)"), "preview", PageSetupThen::Preview);
    }
    sideButton(QStringLiteral("选项(&O)..."), "options", PageSetupThen::Options);
    side->addStretch();

    tabs->setCurrentIndex(tab);
    (landscape->isChecked() ? landscape : portrait)->setFocus();
    auto *top = new QHBoxLayout;
    top->addWidget(tabs, 1);
    top->addLayout(side);
    auto *layout = new QVBoxLayout(d);
    layout->addLayout(top);
    layout->addWidget(okCancel(d));
    d->resize(520, 440);
    if (runWithPickers(d, pick) == QDialog::Accepted) {
        QString step = QStringLiteral("page");
        auto add = [&step](const QString &key, const QString &value) { step += QLatin1Char(' ') + quoteWord(key + u'=' + value); };
        add(QStringLiteral("orientation"), landscape->isChecked() ? QStringLiteral("landscape") : QStringLiteral("portrait"));
        add(QStringLiteral("scale"), QString::number(scale->value()));
        if (byFit->isChecked() && wide->value() + tall->value() > 0)
            add(QStringLiteral("fit"), QStringLiteral("%1x%2").arg(wide->value()).arg(tall->value()));
        add(QStringLiteral("paper"), paper->currentText());
        add(QStringLiteral("quality"), quality->currentData().toString());
        bool numbered = false;
        const int from = first->text().trimmed().toInt(&numbered);
        add(QStringLiteral("firstpage"), numbered && from > 0 ? QString::number(from) : QStringLiteral("auto"));
        add(QStringLiteral("margins"), QStringList{number(boxes[0]->value()), number(boxes[1]->value()), number(boxes[2]->value()),
                                                   number(boxes[3]->value())}
                                           .join(u','));
        add(QStringLiteral("hfmargins"), number(boxes[4]->value()) + u',' + number(boxes[5]->value()));
        add(QStringLiteral("center"), QString(centreH->isChecked() ? "h" : "") + QString(centreV->isChecked() ? "v" : ""));
        add(QStringLiteral("header-left"), headerParts[0]);
        add(QStringLiteral("header"), headerParts[1]);
        add(QStringLiteral("header-right"), headerParts[2]);
        add(QStringLiteral("footer-left"), footerParts[0]);
        add(QStringLiteral("footer"), footerParts[1]);
        add(QStringLiteral("footer-right"), footerParts[2]);
        add(QStringLiteral("printarea"), ownSheet(area->text()));
        add(QStringLiteral("titlerows"), ownSheet(titles->text()));
        add(QStringLiteral("titlecols"), ownSheet(titleCols->text()));
        add(QStringLiteral("gridlines"), gridlines->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        add(QStringLiteral("mono"), mono->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        add(QStringLiteral("draft"), draft->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        add(QStringLiteral("headings"), headings->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        add(QStringLiteral("comments"), comments->currentData().toString());
        add(QStringLiteral("errors"), errors->currentData().toString());
        add(QStringLiteral("order"), over->isChecked() ? QStringLiteral("over") : QStringLiteral("down"));
        answer.step = step;
    } else {
        answer.then = PageSetupThen::Nothing;
    }
    delete d;
    return answer;
}

} // namespace dialogs
