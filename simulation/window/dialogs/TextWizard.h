#pragma once
// 文本分列向导 (数据→分列) and 文本导入向导 (导入外部数据→导入数据): the three
// steps over the lines of text, and for the import the 导入数据 placement.
#include "TextColumns.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <vector>

namespace dialogs {

struct TextWizardChoice {
    velmora::formula::TextSplit split;
    QString dest;   // 目标区域 ("$B$1"); 导入数据: "$A$1" or "new"
    int start = 1;  // 导入起始行
    QString origin; // 文件原始格式, as its code page
    // The step's words after its range or file: dest=… start=… then the split's.
    QStringList words(bool import) const;
};

// `import`: the 文本导入向导 with 导入起始行 and 文件原始格式 (then 导入数据
// asks where to put the data); otherwise 分列 with 目标区域 `dest`.
std::optional<TextWizardChoice> textWizard(QWidget *parent, const QStringList &lines, bool import, const QString &dest);

// The 固定宽度 preview: the lines in even character cells with the break
// lines; a click sets a break, a drag moves it, a double click (or a drag
// off the text) removes it.
class BreakRuler : public QWidget {
    Q_OBJECT
public:
    BreakRuler(const QStringList &lines, QWidget *parent);
    const std::vector<int> &breaks() const { return m_breaks; }
    void setBreaks(const std::vector<int> &breaks);
    // The x of the boundary before character `at`, in this widget.
    int xOf(int at) const;
    QSize sizeHint() const override;

signals:
    void breaksChanged();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void mouseDoubleClickEvent(QMouseEvent *) override;

private:
    int atX(int x) const;
    int nearBreak(int x) const;
    void tidy();
    QStringList m_lines;
    std::vector<int> m_breaks;
    int m_cell = 8;
    int m_rulerHeight = 18;
    int m_lineHeight = 16;
    int m_dragging = -1;
    int m_longest = 0;
};

} // namespace dialogs
