#pragma once
// 成绩记录: the recorded mock exams. The scores' trend as a chart (with a
// text summary for screen readers), the past exams newest first, and each
// chapter's share answered correctly over the last five exams, weakest
// first, with a way into that chapter's practice.
#include <QPointer>
#include <QWidget>

class QLabel;
class QTableWidget;
class QVBoxLayout;
class QPushButton;

namespace velmora::ui { class ScoreChart; }

class THistory : public QWidget {
    Q_OBJECT
public:
    explicit THistory(QWidget *parent = nullptr);

    // Reads the records again; a file that cannot be read is said in the window.
    void reload();

    velmora::ui::ScoreChart *chart() const { return m_chart; }
    QTableWidget *table() const { return m_table; }
    QString summary() const;
    // The button of `chapter` in the breakdown, if listed.
    QPushButton *practiceButton(const QString &chapter) const;
    QStringList listedChapters() const;

signals:
    void chapterPracticeRequested(const QString &chapter);

private:
    QLabel *m_summary = nullptr;
    velmora::ui::ScoreChart *m_chart = nullptr;
    QTableWidget *m_table = nullptr;
    QWidget *m_chapters = nullptr;
    QVBoxLayout *m_chapterRows = nullptr;
    QLabel *m_chapterTitle = nullptr;
};

extern QPointer<THistory> Frm_History;
