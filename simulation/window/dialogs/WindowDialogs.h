#pragma once
// 窗口's dialogs: 重排窗口, 取消隐藏 and 并排比较. Each gives back what was
// chosen; the window does it.
#include <QString>
#include <QStringList>

class QWidget;

namespace dialogs {

// 重排窗口: an arrange step ("arrange tiled", "arrange cascade active"), or
// empty when cancelled. `last` is the arrangement chosen before (checked first).
QString arrangeWindows(QWidget *parent, const QString &last, bool lastActiveOnly);
// 取消隐藏: which of `hidden` (the windows' captions) to show again; -1 when cancelled.
int unhideWindow(QWidget *parent, const QStringList &hidden);
// 并排比较 with more than one other window: which of `others`; -1 when cancelled.
int compareWindow(QWidget *parent, const QString &active, const QStringList &others);

} // namespace dialogs
