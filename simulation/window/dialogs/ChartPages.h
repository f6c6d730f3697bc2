#pragma once
// Pages 图表向导 shares with the dialogs after it: the type chooser (标准类型
// and 自定义类型), 图表选项's six tabs and a small live preview of the chart.
#include "Workbook.h"

#include <QWidget>

#include <map>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace dialogs {

// The chart drawn small, as the wizard's steps show it.
class ChartPreview : public QWidget {
    Q_OBJECT
public:
    explicit ChartPreview(QWidget *parent = nullptr);
    void setChart(const velmora::formula::Chart &chart, const velmora::formula::ChartData &data);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    velmora::formula::Chart m_chart;
    velmora::formula::ChartData m_data;
};

// 图表类型: the 14 types down the left, the chosen one's subtypes as pictures
// on the right, the subtype's name and description under them, and
// 按下不放可查看示例 showing the candidate's own data while held.
class ChartTypePage : public QWidget {
    Q_OBJECT
public:
    ChartTypePage(const velmora::formula::Chart &chart, const velmora::formula::ChartData &data, QWidget *parent = nullptr);
    QString type() const;
    QString subtype() const;
    QListWidget *typeList() const { return m_types; }
    QListWidget *subtypeList() const { return m_subtypes; }

signals:
    void changed();

private:
    void fillSubtypes(const QString &select);
    QListWidget *m_types;
    QListWidget *m_subtypes;
    QLabel *m_description;
    QPushButton *m_sample;
    ChartPreview *m_preview;
    QListWidget *m_custom;
    QTabWidget *m_tabs;
};

// 图表选项: 标题, 坐标轴, 网格线, 图例, 数据标志, 数据表, with the preview beside them.
class ChartOptionsPage : public QWidget {
    Q_OBJECT
public:
    ChartOptionsPage(const velmora::formula::Chart &chart, const velmora::formula::ChartData &data, QWidget *parent = nullptr);
    // The chart with the tabs' settings laid over it.
    velmora::formula::Chart chart() const;
    // Its settings as `key=value` words (title, legend and the options),
    // those differing from `from` only.
    QStringList changes(const velmora::formula::Chart &from) const;
    QTabWidget *tabs() const { return m_tabs; }
    void setType(const QString &type, const QString &subtype);
    void setData(const velmora::formula::ChartData &data);

private:
    void update();
    velmora::formula::Chart m_base;
    velmora::formula::ChartData m_data;
    QTabWidget *m_tabs;
    ChartPreview *m_preview;
    QLineEdit *m_title, *m_xtitle, *m_ytitle;
    QCheckBox *m_xaxis, *m_yaxis;
    QCheckBox *m_xmajor, *m_xminor, *m_ymajor, *m_yminor;
    QCheckBox *m_legend;
    std::map<QString, QRadioButton *> m_places;
    std::map<QString, QCheckBox *> m_labels;
    QComboBox *m_separator;
    QCheckBox *m_table, *m_tableKeys;
};

} // namespace dialogs
