#pragma once
// 监视窗口: a window beside the sheet listing the watched cells with their
// book, sheet, name, cell, value and formula, kept up to date as the book
// changes. 添加监视 asks for cells (the selection offered, a reference typed
// or picked), 删除监视 takes the selected lines away; the window turns each
// into a watch step.
#include <QDialog>

class QPushButton;
class QTreeWidget;

namespace velmora::formula {
class Workbook;
}

namespace dialogs {

class WatchWindow : public QDialog {
    Q_OBJECT
public:
    WatchWindow(QWidget *parent, const QString &bookName);
    // The lines again from the book's watches and current values.
    void showWatches(const velmora::formula::Workbook &book);

signals:
    void addWanted();
    // "Sheet1!B2" for each line selected.
    void removeWanted(const QStringList &cells);

private:
    QString m_bookName;
    QTreeWidget *m_list;
    QPushButton *m_remove;
};

// 添加监视点: the cells to watch, offered as the selection ("=Sheet1!$B$2");
// the watch steps for what was typed ("watch add Sheet1!B2", one per cell),
// empty when cancelled. A reference that names no cells gets a message and the box stays.
QStringList askWatch(QWidget *parent, const velmora::formula::Workbook &book, const QString &offered);
// The watch steps for a typed reference; empty when it names no cells.
QStringList watchSteps(const velmora::formula::Workbook &book, const QString &typed);

} // namespace dialogs
