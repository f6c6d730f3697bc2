#pragma once
// 打印预览: the pages as they print (margins, header and footer, repeated
// titles, breaks, scale, gridlines and headings when set), shown in place
// of the window's menus, bars and sheet. 下一页, 上一页, 缩放 (a click on the
// page too), 打印…, 设置…, 页边距 (its lines and the column handles dragged
// change the page and the columns), 分页预览 and 关闭 are asked of the window.
#include "PageLayout.h"
#include "Workbook.h"

#include <QWidget>

class QPushButton;
class QScrollArea;

class PreviewPage;

class PrintPreview : public QWidget {
    Q_OBJECT
public:
    PrintPreview(const velmora::formula::Workbook &book, QString bookName, QWidget *parent);

    // The sheet changed (a step ran): lays the pages out again, keeping the page shown.
    void refresh();
    int page() const { return m_page; }
    int pageCount() const;
    void showPage(int page);
    bool zoomed() const { return m_zoomed; }
    void setZoomed(bool zoomed);
    bool marginsShown() const { return m_margins; }
    const velmora::formula::PageLayout &layout() const { return m_layout; }
    PreviewPage *canvas() const { return m_canvas; }
    QPushButton *button(const char *name) const;
    // "预览: 第 1 页，共 3 页"
    QString statusText() const;

signals:
    void stepWanted(const QString &step);
    void printWanted();
    void setupWanted();
    void breakPreviewWanted();
    void closeWanted();
    void statusChanged(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend class PreviewPage;
    void update();

    const velmora::formula::Workbook &m_book;
    QString m_bookName;
    velmora::formula::PageLayout m_layout;
    int m_page = 0;
    bool m_zoomed = false;
    bool m_margins = false;
    QScrollArea *m_scroll;
    PreviewPage *m_canvas;
};

// The paper drawn on grey: what PrintPreview scrolls and clicks.
class PreviewPage : public QWidget {
    Q_OBJECT
public:
    explicit PreviewPage(PrintPreview *preview);
    // Screen pixels of one cm of paper.
    double pixelsPerCm() const;
    QRect paperRect() const;
    // The margin lines shown by 页边距: 0 上, 1 下, 2 左, 3 右, 4 页眉, 5 页脚, in
    // this widget's coordinates (x for 左/右, y for the others).
    int marginLine(int which) const;
    // The handle at the top of the paper on the right edge of each printed
    // column of the page, by column.
    std::vector<std::pair<int, int>> columnHandles() const;

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Screen pixels of one sheet pixel at the page's scale.
    double sheetScale() const;
    // The margin in cm that line `which` dragged to `at` gives.
    double marginAt(int which, QPoint at) const;
    QRectF bodyRect() const;
    PrintPreview *m_preview;
    int m_dragMargin = -1;
    int m_dragColumn = -1;
    int m_dragAt = 0;
    QPoint m_pressAt;
};
