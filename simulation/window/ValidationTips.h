#pragma once
// 有效性 in the window: the 输入信息 note beside the selected cell, and the
// 出错警告 box when a typed value breaks the cell's rule.
#include "Workbook.h"

#include <QFrame>
#include <functional>

class QLabel;

// The yellow note: the title in bold over the message, at the cell's lower right.
class InputNote : public QFrame {
public:
    explicit InputNote(QWidget *viewport);
    // Shown for `rule` beside `cell` (viewport coordinates); hidden without a message.
    void showFor(const velmora::formula::Validation *rule, const QRect &cell);

private:
    QLabel *m_title;
    QLabel *m_text;
};

// What the candidate answered the 出错警告 box.
enum class InvalidAnswer {
    Retry,  // 停止's 重试, 警告's 否: back to the entry
    Keep,   // 警告's 是, 信息's 确定: the value goes in
    Cancel, // the entry is dropped
};

// Opens the rule's box window-modal over `window` (titled `appTitle` when the
// rule has no title) and calls `answered` when it closes.
void askInvalidEntry(QWidget *window, const velmora::formula::Validation &rule, const QString &appTitle,
                     const std::function<void(InvalidAnswer)> &answered);
