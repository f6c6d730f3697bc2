/*
 * Builds the exam-record window: a summary line, a score chart, a table of past exams, and a
 * scrolling list of per-chapter correctness rows, each with a button into that chapter's practice.
 * The constructor lays the widgets out once and ends by calling reload, which reads the records
 * file in the program folder, turns it into figures through the HistoryFigures functions, and
 * refills all three views; reload can be called again to refresh. Each chapter button keeps its
 * chapter in a "chapter" property and emits chapterPracticeRequested, and practiceButton and
 * listedChapters find the buttons again by object name and that property.
 */
#include "study/THistory.h"

#include "app/logic/ProgramFolder.h"
#include "data/ExamRecords.h"
#include "study/logic/HistoryFigures.h"
#include "ui/ScoreChart.h"
#include "ui/WindowChrome.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

// QPointer sets itself to null when the THistory it points to is deleted, so a null check tells
// whether the window still exists.
QPointer<THistory> Frm_History;

using namespace velmora;

namespace {
// Shared by the close button and every practise button, with separate colours for the normal,
// hover and pressed states.
const QString kButtonStyle = QStringLiteral(
    "QPushButton { background-color: rgb(66,133,214); color: white; border: none; border-radius: 3px; font: 12px;"
    " padding: 3px 10px; }"
    " QPushButton:hover { background-color: rgb(90,160,235); }"
    " QPushButton:pressed { background-color: rgb(40,100,180); }");
const QString kTitleStyle = QStringLiteral("font: bold 15px; color: rgb(20,60,120);");
} // namespace

THistory::THistory(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("THistory"));
    setWindowTitle(QStringLiteral("成绩记录"));
    // Without WA_StyledBackground a plain QWidget does not paint the background rule that the
    // style sheet sets for #THistory.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#THistory { background-color: rgb(238,243,250); }"));

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("lblSummary"));
    m_summary->setStyleSheet(kTitleStyle);
    m_summary->setWordWrap(true);

    m_chart = new ui::ScoreChart(this);
    m_chart->setObjectName(QStringLiteral("chart"));
    // The same pass score that historyRows uses to decide whether a score cell is coloured green
    // or red.
    m_chart->setPassScore(study::kPassScore);
    m_chart->setMinimumHeight(220);

    // Starts with no rows; the five columns follow the order of the cells that reload fills in.
    m_table = new QTableWidget(0, 5, this);
    m_table->setObjectName(QStringLiteral("tblExams"));
    m_table->setAccessibleName(QStringLiteral("考试记录"));
    m_table->setHorizontalHeaderLabels(
        {QStringLiteral("时间"), QStringLiteral("试卷"), QStringLiteral("得分"), QStringLiteral("用时"), QStringLiteral("交卷方式")});
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Column 0 sizes to its contents while the other columns share the remaining width.
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // Wide enough for a time before there is any: an empty table would
    // squeeze the column to its heading.
    const int whenWidth = m_table->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00")) + 24;
    m_table->horizontalHeaderItem(0)->setSizeHint(QSize(whenWidth, m_table->horizontalHeader()->sizeHint().height()));

    m_chapterTitle = new QLabel(QStringLiteral("各章正确率（最近%1次考试，最弱的在前）").arg(study::kRecentExams), this);
    m_chapterTitle->setStyleSheet(kTitleStyle);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("chapterArea"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setAccessibleName(QStringLiteral("各章正确率"));
    scroll->setFocusPolicy(Qt::NoFocus); // its buttons take the focus
    // Created without a parent; setWidget below gives the scroll area ownership of it.
    m_chapters = new QWidget;
    m_chapters->setObjectName(QStringLiteral("chapters"));
    m_chapters->setAttribute(Qt::WA_StyledBackground);
    m_chapters->setStyleSheet(QStringLiteral("#chapters { background-color: white; }"));
    m_chapterRows = new QVBoxLayout(m_chapters);
    m_chapterRows->setContentsMargins(8, 6, 8, 6);
    m_chapterRows->setSpacing(6);
    scroll->setWidget(m_chapters);

    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setStyleSheet(kButtonStyle);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto *lower = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("<b>历次考试</b>"), this));
    left->addWidget(m_table);
    auto *right = new QVBoxLayout;
    right->addWidget(m_chapterTitle);
    right->addWidget(scroll);
    // The table side gets 5 parts of the width and the chapter side 4, with a 12-pixel gap between
    // them.
    lower->addLayout(left, 5);
    lower->addSpacing(12);
    lower->addLayout(right, 4);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 12);
    layout->addWidget(m_summary);
    // The chart takes 3 parts of the height and the table and chapter row 4.
    layout->addWidget(m_chart, 3);
    layout->addLayout(lower, 4);
    layout->addLayout(bottom);
    resize(960, 680);
    // Called last, because reload writes into every widget created above.
    reload();
}

void THistory::reload()
{
    // If reading throws, records stays empty: the summary shows the error, the chart and table
    // come out empty, and the chapter side shows its placeholder.
    QList<data::ExamRecord> records;
    QString problem;
    try {
        records = data::ExamRecords(data::ExamRecords::pathIn(programFolder())).all();
    } catch (const data::DbError &e) {
        problem = e.message();
    }
    const QString summary = problem.isEmpty() ? study::trendSummary(records)
                                              : QStringLiteral("成绩记录无法读取：") + problem.section(QLatin1Char('\n'), 0, 0);
    m_summary->setText(summary);
    // Gives screen readers the same text as the summary, since the chart itself is drawn.
    m_chart->setAccessibleDescription(summary);

    QList<ui::ChartPoint> points;
    for (const study::TrendPoint &t : study::trendSeries(records))
        points << ui::ChartPoint{t.score, t.random, t.when.toString(QStringLiteral("MM-dd")), t.tip};
    m_chart->setPoints(points);

    const QList<study::HistoryRow> rows = study::historyRows(records);
    // Setting the row count drops rows left over from an earlier reload; setItem hands ownership
    // of each new item to the table.
    m_table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const study::HistoryRow &row = rows.at(r);
        const QStringList cells{row.when, row.paper, row.score, row.timeUsed, row.ending};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells.at(c));
            item->setTextAlignment(Qt::AlignCenter);
            // Column 2 is the score, green when the row passed and red otherwise.
            if (c == 2)
                item->setForeground(row.passed ? QColor(30, 110, 40) : QColor(200, 40, 40));
            m_table->setItem(r, c, item);
        }
    }

    // Empties the layout before rebuilding. Deleting a row widget also deletes its label, bar and
    // button. The stretch item and the placeholder from the last reload are removed as well, so
    // repeated reloads do not pile up stretches. For the stretch, widget() is null and delete does
    // nothing.
    while (QLayoutItem *item = m_chapterRows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<study::ChapterShare> shares = study::chapterShares(records);
    for (const study::ChapterShare &share : shares) {
        auto *row = new QWidget(m_chapters);
        row->setObjectName(QStringLiteral("chapterRow"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto *name = new QLabel(share.chapter, row);
        name->setMinimumWidth(140);
        auto *bar = new QProgressBar(row);
        bar->setRange(0, 100);
        // The fraction is scaled to 0–100 with the same rounding percentText uses, so the bar's
        // fill and its text always agree.
        bar->setValue(qRound(share.share() * 100));
        // The bar text shows the percentage followed by the correct and asked counts.
        bar->setFormat(QStringLiteral("%1（%2/%3）").arg(share.percentText()).arg(share.correct).arg(share.asked));
        bar->setAccessibleName(QStringLiteral("%1 正确率").arg(share.chapter));
        auto *practise = new QPushButton(QStringLiteral("练习本章"), row);
        practise->setObjectName(QStringLiteral("btnPractise"));
        // practiceButton and listedChapters read this property back to tell one chapter's button
        // from another.
        practise->setProperty("chapter", share.chapter);
        practise->setAccessibleName(QStringLiteral("练习本章：%1").arg(share.chapter));
        practise->setStyleSheet(kButtonStyle);
        connect(practise, &QPushButton::clicked, this,
                [this, chapter = share.chapter] { emit chapterPracticeRequested(chapter); });
        line->addWidget(name);
        line->addWidget(bar, 1);
        line->addWidget(practise);
        m_chapterRows->addWidget(row);
    }
    // The placeholder appears only when no chapter was tallied, for example when there are no
    // records at all.
    if (shares.isEmpty())
        m_chapterRows->addWidget(new QLabel(QStringLiteral("考过之后，这里列出各章的正确率。"), m_chapters));
    // The trailing stretch keeps the rows packed at the top of the scroll area.
    m_chapterRows->addStretch();
}

QString THistory::summary() const
{
    return m_summary->text();
}

// Searches every descendant named btnPractise and returns the first one whose chapter matches
// exactly; returns nullptr when the chapter is not listed.
QPushButton *THistory::practiceButton(const QString &chapter) const
{
    for (QPushButton *button : m_chapters->findChildren<QPushButton *>(QStringLiteral("btnPractise"))) {
        if (button->property("chapter").toString() == chapter)
            return button;
    }
    return nullptr;
}

// Walks the layout in display order, so the result is weakest first. The placeholder label has no
// button and the stretch has no widget, so neither adds an entry.
QStringList THistory::listedChapters() const
{
    QStringList chapters;
    for (int i = 0; i < m_chapterRows->count(); ++i) {
        if (QWidget *row = m_chapterRows->itemAt(i)->widget()) {
            if (auto *button = row->findChild<QPushButton *>(QStringLiteral("btnPractise")))
                chapters << button->property("chapter").toString();
        }
    }
    return chapters;
}
