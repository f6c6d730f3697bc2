#pragma once
// 工具→自定义: the 工具栏 tab (the bars with their checkboxes, 新建, 重命名,
// 删除, 重新设置), the 命令 tab (类别 and 命令, dragged onto a shown bar)
// and the 选项 tab. It stays open beside the window, as Excel's does: the
// bars take commands dropped on them and give up buttons dragged off them.
// It says what was chosen; the window runs the steps and shows the result.
#include <QDialog>
#include <QIcon>
#include <QMap>

#include <functional>
#include <vector>

class QCheckBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;

namespace dialogs {

struct CustomizeBar {
    QString name;
    bool shown = false;
    bool custom = false;
};

class CustomizeDialog : public QDialog {
    Q_OBJECT
public:
    // `look` gives a command's icon and its name as the 命令 list shows it.
    CustomizeDialog(QWidget *parent, std::function<std::pair<QIcon, QString>(const QString &id)> look);
    // The bars as they are now; the selected one stays selected.
    void showBars(const std::vector<CustomizeBar> &bars);
    // 选项: the keys of `option` (tworows, fullmenus, largeicons, screentips, tipshortcuts).
    void showOptions(const QMap<QString, bool> &options);
    QTabWidget *tabs() const { return m_tabs; }

signals:
    void barShown(const QString &name, bool shown);
    void newBar(const QString &name);
    void renameBar(const QString &from, const QString &to);
    void deleteBar(const QString &name);
    void resetBar(const QString &name);
    // A command let go at `globalPos` after a drag out of the 命令 list.
    void commandDropped(const QString &command, const QPoint &globalPos);
    void optionSet(const QString &key, bool on);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *barsPage();
    QWidget *commandsPage();
    QWidget *optionsPage();
    void barChosen();
    QString chosenBar() const;
    bool confirm(const QString &text);

    std::function<std::pair<QIcon, QString>(const QString &)> m_look;
    std::vector<CustomizeBar> m_bars;
    bool m_filling = false;
    QTabWidget *m_tabs = nullptr;
    QListWidget *m_barList = nullptr;
    QPushButton *m_rename = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_reset = nullptr;
    QListWidget *m_categories = nullptr;
    QListWidget *m_commands = nullptr;
    QMap<QString, QCheckBox *> m_options;
    // A drag out of the 命令 list.
    QString m_dragged;
    QPoint m_pressedAt;
    bool m_dragging = false;
};

} // namespace dialogs
