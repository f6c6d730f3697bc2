/*
 * Runs the study screen's four modules (chapter practice, the mock exam room, favourites and the
 * error book), keeping one panel visible at a time through bringForward. Each list is a
 * QuestionListModel filled from the shared bank, narrowed by a three-way status filter, and read
 * again whenever a chapter, filter or search changes. Opening a question writes the screen
 * position for question programs, hides the screen and passes the list and start position out
 * through viewerRequested. Going home or closing emits homeRequested. Every bank call runs inside
 * guarded, and a false result stops the step that depends on it.
 */
#include "study/TFrm_Main.h"

#include "study/QuestionListView.h"
#include "study/TExamRoom.h"
#include "study/logic/QuestionListModel.h"
#include "study/logic/StudyTexts.h"

#include "app/logic/ProgramFolder.h"
#include "data/PracticeData.h"
#include "data/TDm_Sqlite.h"
#include "ui/MessageBox.h"
#include "ui/PictureButton.h"
#include "ui/Ttcrj.h"
#include "ui/WindowChrome.h"
#include "ui_TFrm_Main.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>

// Global pointer to the study screen; it is null until assigned.
TFrm_Main *Frm_Main = nullptr;

using velmora::data::Mark;
using velmora::data::Progress;
using velmora::data::QuestionRow;
using velmora::data::StatusFilter;
using velmora::study::ProgressBox;
using velmora::study::QuestionListModel;
using velmora::ui::guarded;
using velmora::ui::MessageBox;

namespace {
// Added to the window's y before the practice position is written, while x always gets 2000. A
// window at (100, 50) writes (2100, 2050) for chapters and (2100, 2158) for favourites and the
// error book.
constexpr int kChapterTopOffset = 2000;
constexpr int kMarkedTopOffset = 2108;

// Needs Dm_Sqlite to exist: every list, count and mark call here goes through it without a check.
velmora::data::Bank &shared()
{
    return Dm_Sqlite->UniConnection_Crv();
}

// The three items "全部", "已完成", "未完成" of a radio group, ids 0 to 2.
QButtonGroup *filterGroup(QWidget *radioGroup)
{
    // Finds the radio buttons by name, <group name>_0 to _2, and gives each its index as the group
    // id. The group is parented to the radio container, which frees it.
    auto *group = new QButtonGroup(radioGroup);
    for (int i = 0; i < 3; ++i) {
        auto *button = radioGroup->findChild<QRadioButton *>(radioGroup->objectName() + QLatin1Char('_') + QString::number(i));
        Q_ASSERT(button);
        group->addButton(button, i);
    }
    return group;
}

StatusFilter filterOf(const QButtonGroup *group)
{
    // With no button checked the id is -1, which lists everything, as id 0 does.
    const int id = group->checkedId();
    return id == 1 ? StatusFilter::Done : id == 2 ? StatusFilter::NotDone : StatusFilter::All;
}

void showProgress(ProgressBox box, const Progress &progress, QLabel *total, QLabel *notDone, QProgressBar *notDoneBar,
                  QLabel *done, QProgressBar *doneBar)
{
    const velmora::study::ProgressTexts texts = velmora::study::progressTexts(box, progress.total, progress.done);
    total->setText(texts.total);
    notDone->setText(texts.notDone);
    done->setText(texts.done);
    // An empty range would turn the bars into busy indicators.
    const int maximum = qMax(progress.total, 1);
    for (QProgressBar *bar : {notDoneBar, doneBar})
        bar->setRange(0, maximum);
    notDoneBar->setValue(progress.notDone());
    doneBar->setValue(progress.done);
}
} // namespace

TFrm_Main::TFrm_Main(QWidget *parent)
    : QWidget(parent), ui(new Ui::TFrm_Main),
      m_bank(std::make_unique<velmora::data::Bank>(velmora::data::Bank::pathIn(velmora::programFolder())))
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    setFixedSize(1000, 660);
    ui->imgTop->setAttribute(Qt::WA_TransparentForMouseEvents);
    velmora::ui::makeDragArea(ui->rzpnlTop);
    velmora::ui::makeDragArea(ui->Image2);

    m_examRoom = new TExamRoom(ui->pnlMoNiKaoChang);
    m_examRoom->setGeometry(ui->pnlMoNiKaoChang->rect());

    // The chapter column gets 207 px and the question side gets the rest of the fixed 1000-px
    // width, less the handle.
    ui->Splitter1->setSizes({207, width() - 207 - ui->Splitter1->handleWidth()});
    m_chapterList = new QuestionListModel(this);
    m_favouriteList = new QuestionListModel(this);
    m_errorList = new QuestionListModel(this);
    // The text widths are set before the models, so setModel applies them at once.
    ui->ListView1->setTextColumnWidth(613);
    ui->ListView2->setTextColumnWidth(836);
    ui->ListView3->setTextColumnWidth(830);
    ui->ListView1->setModel(m_chapterList);
    ui->ListView2->setModel(m_favouriteList);
    ui->ListView3->setModel(m_errorList);
    m_filter1 = filterGroup(ui->RzRadioGroup1);
    m_filter2 = filterGroup(ui->RzRadioGroup2);
    m_filter3 = filterGroup(ui->RzRadioGroup3);

    connect(ui->Img_HomePage, &PictureButton::clicked, this, &TFrm_Main::Img_HomePageClick);
    connect(ui->Img_main_Chapter, &PictureButton::clicked, this, &TFrm_Main::Img_main_ChapterClick);
    connect(ui->Img_MoNiKaos, &PictureButton::clicked, this, &TFrm_Main::Img_MoNiKaosClick);
    connect(ui->Img_main_MySC, &PictureButton::clicked, this, &TFrm_Main::Img_main_MySCClick);
    connect(ui->Img_Err_Problem, &PictureButton::clicked, this, &TFrm_Main::Img_Err_ProblemClick);
    connect(ui->imgMin, &PictureButton::clicked, this, &TFrm_Main::imgMinClick);
    connect(ui->imgClose, &PictureButton::clicked, this, &TFrm_Main::imgCloseClick);

    // Every change of chapter loads it; a click on the chapter already
    // selected loads it again (after a filter or a search).
    connect(ui->ListBox1, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1, given while the list is cleared, loads nothing.
        if (row >= 0)
            ListBox1Click();
    });
    // The viewport filter records the row that was current before each press. itemClicked then
    // reloads only when the press did not change the row, because a changed row was already loaded
    // through currentRowChanged.
    ui->ListBox1->viewport()->installEventFilter(this);
    connect(ui->ListBox1, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        if (ui->ListBox1->row(item) == m_chapterAtPress)
            ListBox1Click();
    });
    connect(m_filter1, &QButtonGroup::idClicked, this, &TFrm_Main::RzRadioGroup1Click);
    connect(ui->ListView1, &QuestionListView::listDoubleClicked, this, &TFrm_Main::ListView1DblClick);
    // From the keyboard: Return on a selected question opens it, Return in
    // the search box searches.
    connect(ui->ListView1, &QuestionListView::openRequested, this, &TFrm_Main::W7SpeedButton1Click);
    connect(ui->ListView2, &QuestionListView::openRequested, this, &TFrm_Main::W7SpeedButton2Click);
    connect(ui->ListView3, &QuestionListView::openRequested, this, &TFrm_Main::W7SpeedButton15Click);
    connect(ui->edtSelectContent, &QLineEdit::returnPressed, this, &TFrm_Main::W7SpeedButton4Click);
    ui->edtSelectContent->setAccessibleName(QStringLiteral("查询内容"));
    connect(ui->W7SpeedButton1, &QPushButton::clicked, this, &TFrm_Main::W7SpeedButton1Click);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &TFrm_Main::BitBtn1Click);
    connect(ui->W7SpeedButton4, &QPushButton::clicked, this, &TFrm_Main::W7SpeedButton4Click);

    connect(m_filter2, &QButtonGroup::idClicked, this, &TFrm_Main::RzRadioGroup2Click);
    connect(ui->W7SpeedButton2, &QPushButton::clicked, this, &TFrm_Main::W7SpeedButton2Click);
    connect(ui->W7SpeedButton3, &QPushButton::clicked, this, &TFrm_Main::W7SpeedButton3Click);

    connect(m_filter3, &QButtonGroup::idClicked, this, &TFrm_Main::RzRadioGroup3Click);
    connect(ui->W7SpeedButton15, &QPushButton::clicked, this, &TFrm_Main::W7SpeedButton15Click);
    connect(ui->W7SpeedButton16, &QPushButton::clicked, this, &TFrm_Main::W7SpeedButton16Click);
}

TFrm_Main::~TFrm_Main()
{
    delete ui;
}

void TFrm_Main::FormCreate()
{
    m_bank->open();
}

void TFrm_Main::showModule(int module)
{
    m_module = module;
    // Only a hidden screen is centred; one already on screen keeps its place.
    if (!isVisible())
        velmora::ui::centreOnScreen(this);
    velmora::ui::showAgain(this);
}

void TFrm_Main::showChapter(const QString &chapter)
{
    // The chapter's own list, whole: a search or a filter left from before
    // would not be what the list shows.
    ui->edtSelectContent->clear();
    // Button 0 is 全部.
    m_filter1->button(0)->setChecked(true);
    // Shown anew it opens the module itself; already on screen it is switched.
    const bool onScreen = isVisible();
    showModule(1);
    if (onScreen)
        Img_main_ChapterClick();
    const QList<QListWidgetItem *> found = ui->ListBox1->findItems(chapter, Qt::MatchExactly);
    // Setting a different item fires currentRowChanged, which loads that chapter. If it is already
    // current, the load done by opening the module stands, and an unknown name leaves the
    // selection as it was.
    if (!found.isEmpty() && ui->ListBox1->currentItem() != found.first())
        ui->ListBox1->setCurrentItem(found.first()); // its change lists the chapter
    ui->ListBox1->setFocus();
}

void TFrm_Main::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only shows the program itself asks for reach FormShow. A spontaneous show coming from the
    // window system neither clears handles nor reloads the module.
    if (!event->spontaneous())
        FormShow();
}

bool TFrm_Main::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->ListBox1->viewport() && event->type() == QEvent::MouseButtonPress)
        m_chapterAtPress = ui->ListBox1->currentRow();
    // The press is only noted, never consumed.
    return QWidget::eventFilter(watched, event);
}

void TFrm_Main::FormShow()
{
    // Handles left by question programs are stale once this screen shows.
    if (!guarded(this, [] { velmora::data::clearAllHandles(shared()); })) {
        // A bank that cannot serve is said once; the module asked for is in
        // front all the same, empty, not whichever panel happens to lie on top.
        QWidget *const panels[] = {ui->rzpnlChapter, ui->pnlMoNiKaoChang, ui->PnlShouCang, ui->pnlErrorProblem};
        // A failure here skips the module's own loading: its panel comes forward with whatever its
        // lists held. A module number outside 1..4 brings nothing forward.
        if (m_module >= 1 && m_module <= 4)
            bringForward(panels[m_module - 1], m_module);
        return;
    }
    // m_module comes from showModule, or from bringForward for the panel chosen last; any value
    // outside 1..4 opens nothing.
    switch (m_module) {
    case 1: Img_main_ChapterClick(); break;
    case 2: Img_MoNiKaosClick(); break;
    case 3: Img_main_MySCClick(); break;
    case 4: Img_Err_ProblemClick(); break;
    default: break;
    }
}

void TFrm_Main::bringForward(QWidget *panel, int module)
{
    // Also records the module, so a later FormShow reopens the one last shown.
    m_module = module;
    emit moduleShown(module);
    // The panels behind keep their lists and filters, hidden: the keyboard
    // and assistive tools reach only the one the candidate sees.
    for (QWidget *other : {ui->rzpnlChapter, ui->pnlMoNiKaoChang, ui->PnlShouCang, ui->pnlErrorProblem}) {
        if (other != panel)
            other->hide();
    }
    panel->setVisible(true);
    panel->raise();
}

// ---- Chapter practice ------------------------------------------------------

void TFrm_Main::Img_main_ChapterClick()
{
    bringForward(ui->rzpnlChapter, 1);
    guarded(this, [this] {
        const QList<velmora::data::Chapter> chapters = velmora::data::chapters(shared());
        {
            // Signals are blocked while the list is refilled, so clear() and setCurrentRow(0) do
            // not each start a load. The single ListBox1Click below loads row 0, or takes its
            // empty branch when there are no chapters.
            const QSignalBlocker blocker(ui->ListBox1);
            ui->ListBox1->clear();
            for (const velmora::data::Chapter &chapter : chapters)
                ui->ListBox1->addItem(chapter.name);
            if (ui->ListBox1->count() > 0)
                ui->ListBox1->setCurrentRow(0);
        }
        ListBox1Click();
    });
}

QString TFrm_Main::chapterName() const
{
    const QListWidgetItem *item = ui->ListBox1->currentItem();
    // With no current item the name is empty.
    return item ? item->text().trimmed() : QString();
}

void TFrm_Main::ListBox1Click()
{
    guarded(this, [this] {
        const int row = ui->ListBox1->currentRow();
        if (row < 0) {
            // A bank without chapters: nothing to list or count.
            danyuan.clear();
            ShowProblem({});
            showProgress(ProgressBox::Chapter, {}, ui->Lbl_Total, ui->Lbl_NoAlreaddy, ui->ProgressBar_NoAlready,
                         ui->Lbl_Alreaddy, ui->ProgressBar_Already);
            return;
        }
        const QString chapter = chapterName();
        // Chapters are numbered from 1, so row 0 becomes chapter 1. The title is kept in danyuan
        // for the viewer.
        danyuan = velmora::study::chapterTitle(row + 1, chapter);
        // The list is read with no status filter.
        ShowProblem(velmora::data::chapterQuestions(shared(), chapter, StatusFilter::All));
        Problem_Study();
    });
}

void TFrm_Main::fillList(QuestionListView *view, QuestionListModel *model, QList<QuestionRow> rows)
{
    // Rows are moved into the model, and the view returns to the top. The first row, if any, is
    // selected, so Enter or the open button acts on it at once.
    model->setRows(std::move(rows));
    view->scrollToTop();
    if (model->rowCount() > 0)
        view->selectRow(0);
}

void TFrm_Main::ShowProblem(QList<QuestionRow> rows)
{
    fillList(ui->ListView1, m_chapterList, std::move(rows));
}

void TFrm_Main::Problem_Study()
{
    const Progress progress = velmora::data::chapterProgress(shared(), chapterName());
    showProgress(ProgressBox::Chapter, progress, ui->Lbl_Total, ui->Lbl_NoAlreaddy, ui->ProgressBar_NoAlready,
                 ui->Lbl_Alreaddy, ui->ProgressBar_Already);
}

void TFrm_Main::RzRadioGroup1Click()
{
    guarded(this, [this] {
        // Without a current chapter the list is emptied rather than queried.
        if (ui->ListBox1->currentRow() < 0) {
            ShowProblem({});
            return;
        }
        ShowProblem(velmora::data::chapterQuestions(shared(), chapterName(), filterOf(m_filter1)));
    });
}

void TFrm_Main::ListView1DblClick()
{
    // Double clicks on an empty list are ignored.
    if (m_chapterList->rowCount() == 0)
        return;
    // A double click on a list without a selection only selects its first row.
    if (ui->ListView1->selectedRow() < 0) {
        ui->ListView1->selectRow(0);
        return;
    }
    W7SpeedButton1Click();
}

void TFrm_Main::W7SpeedButton1Click()
{
    openViewer(ui->ListView1, m_chapterList, 1, QStringLiteral("无错题！"), kChapterTopOffset, danyuan);
}

void TFrm_Main::BitBtn1Click()
{
    // Without a current chapter nothing is reset.
    if (ui->ListBox1->currentRow() < 0)
        return;
    // After a successful reset, the chapter's list and counts are read again; after a failed one
    // they stay as shown.
    if (guarded(this, [this] { velmora::data::resetChapter(ADOConnection1(), chapterName()); }))
        ListBox1Click();
}

void TFrm_Main::W7SpeedButton4Click()
{
    const QString text = ui->edtSelectContent->text().trimmed();
    // Surrounding blanks are dropped. An empty query is refused with a prompt, and the list stays
    // as it was.
    if (text.isEmpty()) {
        MessageBox::information(this, QStringLiteral("请输入查询内容！"));
        return;
    }
    // Search results replace the chapter list; the counts and the chapter chosen in ListBox1 are
    // left unchanged.
    guarded(this, [&] { ShowProblem(velmora::data::searchQuestions(shared(), text)); });
}

// ---- Favourites and error book ---------------------------------------------

void TFrm_Main::Img_main_MySCClick()
{
    bringForward(ui->PnlShouCang, 3);
    openMarkedModule(Mark::Favourite);
}

void TFrm_Main::Img_Err_ProblemClick()
{
    bringForward(ui->pnlErrorProblem, 4);
    openMarkedModule(Mark::ErrorBook);
}

void TFrm_Main::openMarkedModule(Mark mark)
{
    // Reads the counts first, then the whole marked list, and routes both to the favourites or the
    // error-book widgets by mark.
    guarded(this, [&] {
        const Progress progress = velmora::data::markedProgress(shared(), mark);
        if (mark == Mark::Favourite) {
            showProgress(ProgressBox::Favourites, progress, ui->Lbl_Sc_Total, ui->Lbl_No_Study,
                         ui->ProgressBar_Sc_No_Study, ui->Lbl_Study, ui->ProgressBar_Sc_Study);
            ShowScProblem(velmora::data::markedQuestions(shared(), mark, StatusFilter::All));
        } else {
            showProgress(ProgressBox::ErrorBook, progress, ui->Lbl_Error_Total, ui->Lbl_No_Error_Study,
                         ui->ProgressBar_Error_No_Study, ui->Lbl_Error_Study, ui->ProgressBar_Error_Study);
            ShowErrorProblem(velmora::data::markedQuestions(shared(), mark, StatusFilter::All));
        }
    });
}

void TFrm_Main::ShowScProblem(QList<QuestionRow> rows)
{
    fillList(ui->ListView2, m_favouriteList, std::move(rows));
}

void TFrm_Main::ShowErrorProblem(QList<QuestionRow> rows)
{
    fillList(ui->ListView3, m_errorList, std::move(rows));
}

void TFrm_Main::RzRadioGroup2Click()
{
    guarded(this, [this] {
        ShowScProblem(velmora::data::markedQuestions(shared(), Mark::Favourite, filterOf(m_filter2)));
    });
}

void TFrm_Main::RzRadioGroup3Click()
{
    guarded(this, [this] {
        ShowErrorProblem(velmora::data::markedQuestions(shared(), Mark::ErrorBook, filterOf(m_filter3)));
    });
}

void TFrm_Main::W7SpeedButton2Click()
{
    openViewer(ui->ListView2, m_favouriteList, 2, QStringLiteral("无收藏！"), kMarkedTopOffset,
               QStringLiteral("题目收藏"));
}

void TFrm_Main::W7SpeedButton15Click()
{
    openViewer(ui->ListView3, m_errorList, 3, QStringLiteral("无错题！"), kMarkedTopOffset,
               QStringLiteral("错题复习"));
}

void TFrm_Main::W7SpeedButton3Click()
{
    removeMarked(Mark::Favourite);
}

void TFrm_Main::W7SpeedButton16Click()
{
    removeMarked(Mark::ErrorBook);
}

void TFrm_Main::removeMarked(Mark mark)
{
    QuestionListView *view = mark == Mark::Favourite ? ui->ListView2 : ui->ListView3;
    QuestionListModel *model = mark == Mark::Favourite ? m_favouriteList : m_errorList;
    const int row = view->selectedRow();
    // With nothing selected, selectedRow is -1 and the candidate is only prompted.
    if (row < 0) {
        MessageBox::information(this, QStringLiteral("请选择清除的题目！"));
        return;
    }
    // The question number is read before the bank call, so the clear acts on the row selected at
    // the click.
    const QString th = model->row(row).th;
    guarded(this, [&] {
        velmora::data::clearMark(shared(), mark, th);
        MessageBox::information(this, QStringLiteral("清除成功！"));
        // The counts stay as they were until the module is opened again.
        const QList<QuestionRow> rows = velmora::data::markedQuestions(shared(), mark, StatusFilter::All);
        if (mark == Mark::Favourite) {
            ShowScProblem(rows);
        } else {
            ShowErrorProblem(rows);
            // After a clear in the error book its filter goes back to 全部, matching the unfiltered
            // list just loaded. The favourites filter keeps its button.
            m_filter3->button(0)->setChecked(true);
        }
    });
}

// ---- Opening the practice viewer -------------------------------------------

void TFrm_Main::openViewer(QuestionListView *view, QuestionListModel *model, int problemType,
                           const QString &emptyMessage, int topOffset, const QString &title)
{
    // An empty list shows the module's message and leaves the screen up.
    if (model->rowCount() == 0) {
        MessageBox::information(this, emptyMessage);
        return;
    }
    // The position for the question programs is written before the screen
    // hides, so a failed write leaves the candidate on this screen.
    const QPoint at = pos();
    // If the write fails, the function returns before hide(), so no viewer is asked for.
    if (!guarded(this, [&] { velmora::data::writePracticePosition(shared(), at.x() + 2000, at.y() + topOffset); }))
        return;
    // The viewer pages through exactly this list; with no row selected it
    // starts at the first question.
    const int selected = view->selectedRow();
    // Viewer positions are 1-based: selected row 0 starts at question 1.
    const int start = selected < 0 ? 1 : selected + 1;
    hide();
    // The screen is already hidden when the signal goes out. numbers() hands over the model's
    // question numbers in the order the list holds them.
    emit viewerRequested(at, problemType, model->numbers(), start, title);
}

// ---- Window ----------------------------------------------------------------

void TFrm_Main::Img_MoNiKaosClick()
{
    bringForward(ui->pnlMoNiKaoChang, 2);
    // Each visit reads the papers' last results again.
    m_examRoom->MoNi_show();
}

void TFrm_Main::Img_HomePageClick()
{
    // homeRequested goes out before close(); the closeEvent that close() triggers emits it as
    // well.
    emit homeRequested();
    close();
}

void TFrm_Main::imgMinClick()
{
    velmora::ui::minimizeApplication();
}

void TFrm_Main::imgCloseClick()
{
    // The exit dialog runs modally and frees itself when closed.
    tcrj = new Ttcrj(this);
    tcrj->setAttribute(Qt::WA_DeleteOnClose);
    tcrj->exec();
}

void TFrm_Main::closeEvent(QCloseEvent *event)
{
    // The close is always accepted.
    event->accept();
    // Also when closed by the system: without the home screen the program
    // would go on running with no window at all.
    emit homeRequested();
}
