#include "PrintPreview.h"
#include "CellPainter.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace velmora::formula;

namespace {

// A header or footer section drawn piece by piece, each in the font its codes
// chose (`base`, 12 points, where they chose none), lines from the top or the
// bottom of `box`.
void drawSection(QPainter &p, const QRectF &box, Qt::Alignment align, const std::vector<HeaderFooterRun> &runs, const QFont &base)
{
    struct Piece {
        QString text;
        QFont font;
    };
    std::vector<std::vector<Piece>> lines(1);
    for (const HeaderFooterRun &run : runs) {
        QFont f = base;
        if (!run.face.isEmpty())
            f.setFamily(run.face);
        if (run.size > 0)
            f.setPixelSize(std::max(1, int(std::lround(base.pixelSize() * run.size / 12.0))));
        f.setBold(run.bold);
        f.setItalic(run.italic);
        f.setUnderline(run.underline);
        f.setStrikeOut(run.strike);
        const QStringList parts = run.text.split(u'\n');
        for (int i = 0; i < parts.size(); ++i) {
            if (i > 0)
                lines.emplace_back();
            if (!parts[i].isEmpty())
                lines.back().push_back({parts[i], f});
        }
    }
    std::vector<double> widths, ascents, heights;
    double total = 0;
    for (const auto &line : lines) {
        const QFontMetricsF plain(base);
        double w = 0, ascent = line.empty() ? plain.ascent() : 0, height = line.empty() ? plain.height() : 0;
        for (const Piece &piece : line) {
            const QFontMetricsF m(piece.font);
            w += m.horizontalAdvance(piece.text);
            ascent = std::max(ascent, m.ascent());
            height = std::max(height, m.height());
        }
        widths.push_back(w);
        ascents.push_back(ascent);
        heights.push_back(height);
        total += height;
    }
    double y = (align & Qt::AlignBottom) ? box.bottom() - total : box.top();
    for (size_t i = 0; i < lines.size(); ++i) {
        double x = (align & Qt::AlignRight) ? box.right() - widths[i] : (align & Qt::AlignHCenter) ? box.center().x() - widths[i] / 2 : box.left();
        for (const Piece &piece : lines[i]) {
            p.setFont(piece.font);
            p.drawText(QPointF(x, y + ascents[i]), piece.text);
            x += QFontMetricsF(piece.font).horizontalAdvance(piece.text);
        }
        y += heights[i];
    }
    p.setFont(base);
}

constexpr double kSheetPixelsPerCm = 96.0 / 2.54;
constexpr int kPad = 12;
constexpr int kHeadingWidth = 32;
constexpr int kHeadingHeight = 19;

QString marginsText(const PageMargins &m)
{
    auto n = [](double v) { return QString::number(std::round(v * 10) / 10, 'g', 4); };
    return QStringLiteral("margins=%1,%2,%3,%4 hfmargins=%5,%6")
        .arg(n(m.top), n(m.bottom), n(m.left), n(m.right), n(m.header), n(m.footer));
}

// The rows (or columns) a page prints, titles first, each with its size in sheet pixels.
std::vector<std::pair<int, int>> lines(const Worksheet &ws, int titleFirst, int titleLast, bool titles, int first, int last,
                                       bool rows)
{
    std::vector<std::pair<int, int>> out;
    auto add = [&](int i) {
        const int size = rows ? printRowPixels(ws, i) : printColumnPixels(ws, i);
        if (size > 0 && !(rows && ws.filteredOut(i) && (!ws.filterRange.isEmpty() || !ws.advancedList.isEmpty())))
            out.emplace_back(i, size);
    };
    if (titles) {
        for (int i = titleFirst; i <= titleLast; ++i)
            add(i);
    }
    for (int i = first; i <= last; ++i)
        add(i);
    return out;
}

} // namespace

PrintPreview::PrintPreview(const Workbook &book, QString bookName, QWidget *parent)
    : QWidget(parent), m_book(book), m_bookName(std::move(bookName))
{
    setObjectName(QStringLiteral("printPreview"));
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("previewBar"));
    bar->setStyleSheet(QStringLiteral("QWidget#previewBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f7f6f1, "
                                      "stop:1 #dcd9c8); } QPushButton { font-family: \"宋体\"; font-size: 12px; padding: 1px 6px; }"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(2);
    const struct {
        const char *name, *text;
    } buttons[] = {{"next", "下一页(&N)"},   {"previous", "上一页(&P)"}, {"zoom", "缩放(&Z)"},
                   {"print", "打印(&T)..."}, {"setup", "设置(&S)..."}, {"margins", "页边距(&M)"},
                   {"breakPreview", "分页预览(&V)"}, {"close", "关闭(&C)"}, {"help", "帮助(&H)"}};
    for (const auto &b : buttons) {
        auto *button = new QPushButton(QString::fromUtf8(b.text), bar);
        button->setObjectName(QLatin1String(b.name));
        button->setFocusPolicy(Qt::NoFocus);
        row->addWidget(button);
    }
    row->addStretch();
    layout->addWidget(bar);
    button("margins")->setCheckable(true);
    button("help")->setEnabled(false); // no help in an examination
    connect(button("next"), &QPushButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(button("previous"), &QPushButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(button("zoom"), &QPushButton::clicked, this, [this] { setZoomed(!m_zoomed); });
    connect(button("print"), &QPushButton::clicked, this, &PrintPreview::printWanted);
    connect(button("setup"), &QPushButton::clicked, this, &PrintPreview::setupWanted);
    connect(button("breakPreview"), &QPushButton::clicked, this, &PrintPreview::breakPreviewWanted);
    connect(button("close"), &QPushButton::clicked, this, &PrintPreview::closeWanted);
    connect(button("margins"), &QPushButton::toggled, this, [this](bool on) {
        m_margins = on;
        m_canvas->update();
    });

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("previewArea"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: #808080; }"));
    m_canvas = new PreviewPage(this);
    m_scroll->setWidget(m_canvas);
    m_scroll->setWidgetResizable(true);
    layout->addWidget(m_scroll, 1);
    refresh();
}

QPushButton *PrintPreview::button(const char *name) const
{
    return findChild<QPushButton *>(QLatin1String(name));
}

int PrintPreview::pageCount() const
{
    return std::max(1, int(m_layout.pages.size()));
}

QString PrintPreview::statusText() const
{
    return QStringLiteral("预览: 第 %1 页，共 %2 页").arg(m_page + 1).arg(pageCount());
}

void PrintPreview::refresh()
{
    m_layout = layoutPages(m_book.current());
    m_page = std::clamp(m_page, 0, pageCount() - 1);
    update();
}

void PrintPreview::showPage(int page)
{
    const int to = std::clamp(page, 0, pageCount() - 1);
    if (to == m_page)
        return;
    m_page = to;
    update();
}

void PrintPreview::setZoomed(bool zoomed)
{
    m_zoomed = zoomed;
    m_scroll->setWidgetResizable(!zoomed);
    update();
}

void PrintPreview::update()
{
    button("next")->setEnabled(m_page + 1 < pageCount());
    button("previous")->setEnabled(m_page > 0);
    if (m_zoomed) {
        const double ppc = kSheetPixelsPerCm;
        m_canvas->resize(int(m_layout.paperWidth * ppc) + 2 * kPad, int(m_layout.paperHeight * ppc) + 2 * kPad);
    }
    m_canvas->update();
    emit statusChanged(statusText());
}

void PrintPreview::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
    case Qt::Key_Down:
        showPage(m_page + 1);
        break;
    case Qt::Key_PageUp:
    case Qt::Key_Up:
        showPage(m_page - 1);
        break;
    case Qt::Key_Home:
        showPage(0);
        break;
    case Qt::Key_End:
        showPage(pageCount() - 1);
        break;
    case Qt::Key_Escape:
        emit closeWanted();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

PreviewPage::PreviewPage(PrintPreview *preview) : QWidget(preview), m_preview(preview)
{
    setObjectName(QStringLiteral("previewPage"));
    setMouseTracking(true);
    setAutoFillBackground(false);
}

double PreviewPage::pixelsPerCm() const
{
    const PageLayout &l = m_preview->m_layout;
    if (m_preview->m_zoomed)
        return kSheetPixelsPerCm;
    return std::max(0.5, std::min((width() - 2.0 * kPad) / l.paperWidth, (height() - 2.0 * kPad) / l.paperHeight));
}

QRect PreviewPage::paperRect() const
{
    const PageLayout &l = m_preview->m_layout;
    const double ppc = pixelsPerCm();
    const QSize size(int(l.paperWidth * ppc), int(l.paperHeight * ppc));
    return QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

double PreviewPage::sheetScale() const
{
    return pixelsPerCm() / kSheetPixelsPerCm * m_preview->m_layout.scale / 100.0;
}

QRectF PreviewPage::bodyRect() const
{
    const PageMargins &m = m_preview->m_layout.margins;
    const double ppc = pixelsPerCm();
    const QRect paper = paperRect();
    return QRectF(paper.left() + m.left * ppc, paper.top() + m.top * ppc,
                  std::max(1.0, paper.width() - (m.left + m.right) * ppc), std::max(1.0, paper.height() - (m.top + m.bottom) * ppc));
}

int PreviewPage::marginLine(int which) const
{
    const PageMargins &m = m_preview->m_layout.margins;
    const double ppc = pixelsPerCm();
    const QRect paper = paperRect();
    switch (which) {
    case 0: return int(paper.top() + m.top * ppc);
    case 1: return int(paper.bottom() - m.bottom * ppc);
    case 2: return int(paper.left() + m.left * ppc);
    case 3: return int(paper.right() - m.right * ppc);
    case 4: return int(paper.top() + m.header * ppc);
    default: return int(paper.bottom() - m.footer * ppc);
    }
}

std::vector<std::pair<int, int>> PreviewPage::columnHandles() const
{
    std::vector<std::pair<int, int>> out;
    const PageLayout &l = m_preview->m_layout;
    if (l.pages.empty())
        return out;
    const Worksheet &ws = m_preview->m_book.current();
    const PrintedPage &page = l.pages[size_t(m_preview->m_page)];
    const double s = sheetScale();
    double x = bodyRect().left() + (ws.page.headings ? kHeadingWidth * s : 0);
    for (const auto &[column, size] : lines(ws, l.titleFirstColumn, l.titleLastColumn, page.titleColumns, page.cells.first.column,
                                            page.cells.last.column, false)) {
        x += size * s;
        out.emplace_back(column, int(x));
    }
    return out;
}

void PreviewPage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0x80, 0x80, 0x80));
    const PageLayout &l = m_preview->m_layout;
    const Worksheet &ws = m_preview->m_book.current();
    const PageSetup &setup = ws.page;
    const QRect paper = paperRect();
    p.fillRect(paper.translated(3, 3), Qt::black);
    p.fillRect(paper, Qt::white);
    const double ppc = pixelsPerCm();
    const double s = sheetScale();
    const int zoom = std::max(1, int(std::lround(s * 100)));

    // Header and footer, their codes resolved for this page.
    PrintContext context;
    context.page = l.pages.empty() ? 1 : l.pages[size_t(m_preview->m_page)].number;
    context.pages = int(l.pages.size());
    context.sheet = ws.name;
    context.file = m_preview->m_bookName;
    context.now = QDateTime::currentDateTime();
    QFont hf(QStringLiteral("宋体"));
    hf.setPixelSize(std::max(4, int(std::lround(16 * ppc / kSheetPixelsPerCm))));
    p.setFont(hf);
    p.setPen(Qt::black);
    const QRectF side(paper.left() + l.margins.left * ppc, 0, paper.width() - (l.margins.left + l.margins.right) * ppc, 0);
    const QString header[3] = {setup.headerLeft, setup.header, setup.headerRight};
    const QString footer[3] = {setup.footerLeft, setup.footer, setup.footerRight};
    const Qt::Alignment aligns[3] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    const QFontMetricsF fm(hf);
    for (int i = 0; i < 3; ++i) {
        const QRectF top(side.left(), paper.top() + l.margins.header * ppc, side.width(), fm.height() * 3);
        drawSection(p, top, aligns[i] | Qt::AlignTop, headerFooterRuns(header[i], context), hf);
        const QRectF bottom(side.left(), paper.bottom() - l.margins.footer * ppc - fm.height() * 3, side.width(), fm.height() * 3);
        drawSection(p, bottom, aligns[i] | Qt::AlignBottom, headerFooterRuns(footer[i], context), hf);
    }

    if (!l.pages.empty()) {
        const PrintedPage &page = l.pages[size_t(m_preview->m_page)];
        const auto rows = lines(ws, l.titleFirstRow, l.titleLastRow, page.titleRows, page.cells.first.row, page.cells.last.row, true);
        const auto columns = lines(ws, l.titleFirstColumn, l.titleLastColumn, page.titleColumns, page.cells.first.column,
                                   page.cells.last.column, false);
        double contentW = setup.headings ? kHeadingWidth : 0, contentH = setup.headings ? kHeadingHeight : 0;
        for (const auto &c : columns)
            contentW += c.second;
        for (const auto &r : rows)
            contentH += r.second;
        const QRectF body = bodyRect();
        double x0 = body.left(), y0 = body.top();
        if (setup.centerH)
            x0 += std::max(0.0, (body.width() - contentW * s) / 2);
        if (setup.centerV)
            y0 += std::max(0.0, (body.height() - contentH * s) / 2);
        p.save();
        p.setClipRect(body.adjusted(-1, -1, 1, 1));
        QFont base(QStringLiteral("宋体"));
        base.setPixelSize(std::max(3, 16 * zoom / 100));
        std::vector<double> xs{x0 + (setup.headings ? kHeadingWidth * s : 0)}, ys{y0 + (setup.headings ? kHeadingHeight * s : 0)};
        for (const auto &c : columns)
            xs.push_back(xs.back() + c.second * s);
        for (const auto &r : rows)
            ys.push_back(ys.back() + r.second * s);
        if (setup.headings) {
            p.setPen(Qt::black);
            p.setFont(base);
            for (size_t i = 0; i < columns.size(); ++i) {
                const QRectF r(xs[i], y0, xs[i + 1] - xs[i], kHeadingHeight * s);
                p.drawRect(r);
                p.drawText(r, Qt::AlignCenter, columnName(columns[i].first));
            }
            for (size_t i = 0; i < rows.size(); ++i) {
                const QRectF r(x0, ys[i], kHeadingWidth * s, ys[i + 1] - ys[i]);
                p.drawRect(r);
                p.drawText(r, Qt::AlignCenter, QString::number(rows[i].first + 1));
            }
        }
        const bool colours = !setup.mono && !setup.draft;
        for (size_t ri = 0; ri < rows.size(); ++ri) {
            for (size_t ci = 0; ci < columns.size(); ++ci) {
                const CellRef at{rows[ri].first, columns[ci].first};
                const QRect box = QRectF(QPointF(xs[ci], ys[ri]), QPointF(xs[ci + 1], ys[ri + 1])).toRect();
                const CellFormat f = ws.shownFormat(at);
                if (colours && !f.fill.isEmpty())
                    p.fillRect(box, QColor(f.fill));
                const Value v = ws.cells.value(at);
                QString text = displayValue(v, f.numberFormat);
                if (v.isError()) {
                    if (setup.errors == QLatin1String("blank"))
                        text.clear();
                    else if (setup.errors == QLatin1String("dashes"))
                        text = QStringLiteral("--");
                    else if (setup.errors == QLatin1String("na"))
                        text = QStringLiteral("#N/A");
                }
                if (text.isEmpty())
                    continue;
                CellFormat drawn = f;
                if (!colours)
                    drawn.color.clear();
                const Qt::Alignment align = v.isNumber() ? Qt::AlignRight : Qt::AlignLeft;
                // Text runs on over the empty cells right of it, as on the sheet.
                QRect run = box;
                if (!v.isNumber() && f.align.isEmpty()) {
                    size_t next = ci + 1;
                    while (next < columns.size() && ws.cells.input(CellRef{at.row, columns[next].first}).isEmpty()) {
                        run.setRight(int(xs[next + 1]));
                        ++next;
                    }
                }
                cellpaint::drawText(p, run, text, drawn, cellpaint::cellFont(f, base, zoom), align);
            }
        }
        // Gridlines when set, and the cells' own borders.
        if (setup.gridlines) {
            p.setPen(QColor(0x80, 0x80, 0x80));
            for (double x : xs)
                p.drawLine(QPointF(x, ys.front()), QPointF(x, ys.back()));
            for (double y : ys)
                p.drawLine(QPointF(xs.front(), y), QPointF(xs.back(), y));
        }
        for (size_t ri = 0; ri < rows.size(); ++ri) {
            for (size_t ci = 0; ci < columns.size(); ++ci) {
                const CellFormat f = ws.format(CellRef{rows[ri].first, columns[ci].first});
                const bool box = f.border == QLatin1String("all") || f.border == QLatin1String("outline");
                const QPoint tl = QPointF(xs[ci], ys[ri]).toPoint(), br = QPointF(xs[ci + 1], ys[ri + 1]).toPoint();
                auto edge = [&](const BorderLine &line, QPoint a, QPoint b, bool vertical) {
                    if (!line.isNone())
                        cellpaint::drawBorderLine(p, line, a, b, vertical);
                    else if (box)
                        cellpaint::drawBorderLine(p, BorderLine{QStringLiteral("thin"), {}}, a, b, vertical);
                };
                edge(f.borderTop, tl, QPoint(br.x(), tl.y()), false);
                edge(f.borderBottom, QPoint(tl.x(), br.y()), br, false);
                edge(f.borderLeft, tl, QPoint(tl.x(), br.y()), true);
                edge(f.borderRight, QPoint(br.x(), tl.y()), br, true);
            }
        }
        p.restore();
    }

    if (m_preview->m_margins) {
        // The margin lines and, along the top, a handle at each column's right edge.
        QPen dashes(Qt::black);
        dashes.setStyle(Qt::DashLine);
        p.setPen(dashes);
        for (int i : {0, 1, 4, 5}) {
            const int y = marginLine(i);
            p.drawLine(paper.left(), y, paper.right(), y);
            p.fillRect(QRect(paper.left() - 6, y - 2, 5, 5), Qt::black);
        }
        for (int i : {2, 3}) {
            const int x = marginLine(i);
            p.drawLine(x, paper.top(), x, paper.bottom());
            p.fillRect(QRect(x - 2, paper.top() - 6, 5, 5), Qt::black);
        }
        for (const auto &[column, x] : columnHandles())
            p.fillRect(QRect(x - 2, paper.top() + 2, 5, 7), Qt::black);
    }
}

void PreviewPage::mousePressEvent(QMouseEvent *event)
{
    m_pressAt = event->position().toPoint();
    m_dragMargin = -1;
    m_dragColumn = -1;
    if (event->button() != Qt::LeftButton)
        return;
    if (m_preview->m_margins) {
        const QPoint at = m_pressAt;
        for (const auto &[column, x] : columnHandles()) {
            if (std::abs(at.x() - x) <= 3 && at.y() >= paperRect().top() && at.y() <= paperRect().top() + 12) {
                m_dragColumn = column;
                m_dragAt = x;
                return;
            }
        }
        for (int i = 0; i < 6; ++i) {
            const bool vertical = i == 2 || i == 3;
            if (std::abs((vertical ? at.x() : at.y()) - marginLine(i)) <= 3) {
                m_dragMargin = i;
                m_dragAt = marginLine(i);
                setCursor(vertical ? Qt::SizeHorCursor : Qt::SizeVerCursor);
                return;
            }
        }
    }
}

void PreviewPage::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (m_dragMargin >= 0 || m_dragColumn >= 0) {
        m_dragAt = (m_dragColumn >= 0 || m_dragMargin == 2 || m_dragMargin == 3) ? at.x() : at.y();
        if (m_dragMargin >= 0) {
            static const char *const names[] = {"上边距", "下边距", "左边距", "右边距", "页眉", "页脚"};
            emit m_preview->statusChanged(QStringLiteral("%1: %2").arg(QString::fromUtf8(names[m_dragMargin]))
                                              .arg(marginAt(m_dragMargin, at), 0, 'f', 2));
        }
        return;
    }
    if (!m_preview->m_margins) {
        setCursor(paperRect().contains(at) ? Qt::PointingHandCursor : Qt::ArrowCursor);
        return;
    }
    for (int i = 0; i < 6; ++i) {
        const bool vertical = i == 2 || i == 3;
        if (std::abs((vertical ? at.x() : at.y()) - marginLine(i)) <= 3) {
            setCursor(vertical ? Qt::SizeHorCursor : Qt::SizeVerCursor);
            return;
        }
    }
    unsetCursor();
}

double PreviewPage::marginAt(int which, QPoint at) const
{
    const QRect paper = paperRect();
    const double ppc = pixelsPerCm();
    switch (which) {
    case 0:
    case 4: return (at.y() - paper.top()) / ppc;
    case 1:
    case 5: return (paper.bottom() - at.y()) / ppc;
    case 2: return (at.x() - paper.left()) / ppc;
    default: return (paper.right() - at.x()) / ppc;
    }
}

void PreviewPage::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() != Qt::LeftButton)
        return;
    if (m_dragMargin >= 0) {
        const int which = m_dragMargin;
        m_dragMargin = -1;
        unsetCursor();
        PageMargins m = m_preview->m_layout.margins;
        double *const sides[] = {&m.top, &m.bottom, &m.left, &m.right, &m.header, &m.footer};
        *sides[which] = std::clamp(std::round(marginAt(which, at) * 10) / 10, 0.0, 50.0);
        emit m_preview->stepWanted(QStringLiteral("page ") + marginsText(m));
        return;
    }
    if (m_dragColumn >= 0) {
        const int column = m_dragColumn;
        m_dragColumn = -1;
        const Worksheet &ws = m_preview->m_book.current();
        const int pixels = printColumnPixels(ws, column) + int(std::lround((at.x() - m_dragAt) / sheetScale()));
        const int chars = std::clamp((pixels - 5 + 3) / 7, 0, 255);
        emit m_preview->stepWanted(QStringLiteral("colwidth %1 %2").arg(columnName(column)).arg(chars));
        return;
    }
    // A click on the page toggles 缩放, as the magnifier does.
    if ((at - m_pressAt).manhattanLength() < 4 && paperRect().contains(at))
        m_preview->setZoomed(!m_preview->m_zoomed);
}
