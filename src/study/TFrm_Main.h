#pragma once
// The study screen: one panel per study module and the toolbar between them.
#include "data/Bank.h"
#include "data/StudyData.h"

#include <QPoint>
#include <QStringList>
#include <QWidget>
#include <memory>

namespace Ui { class TFrm_Main; }
namespace velmora::study { class QuestionListModel; }
class QButtonGroup;
class QProgressBar;
class QLabel;
class QuestionListView;
class TExamRoom;

class TFrm_Main : public QWidget {
    Q_OBJECT
public:
    explicit TFrm_Main(QWidget *parent = nullptr);
    ~TFrm_Main() override;

    // FormCreate: connects the screen's own connection; throws DbError.
    void FormCreate();
    // Shows the screen with `module` in front (1 chapters, 2 exam room,
    // 3 favourites, 4 error book); every showing runs FormShow.
    void showModule(int module);
    // Chapter practice with `chapter` selected (the first chapter when it is
    // not listed), its whole list shown: no search, no filter.
    void showChapter(const QString &chapter);
    TExamRoom *examRoom() const { return m_examRoom; }

    int mnks_Flag = 0;      // the paper chosen for the next mock exam
    QString danyuan;        // title of the chapter being studied

    velmora::data::Bank &ADOConnection1() { return *m_bank; }

signals:
    // 首页, or the screen was closed by the system: the home screen comes back.
    void homeRequested();
    // The module in front changed.
    void moduleShown(int module);
    // The practice viewer is asked for, at `at`, over the list `ths` (question
    // numbers in view order) from 1-based `start`; this screen has hidden itself.
    void viewerRequested(const QPoint &at, int problemType, const QStringList &ths, int start, const QString &title);

public slots:
    // Module openers (toolbar and FormShow).
    void Img_main_ChapterClick();
    void Img_MoNiKaosClick();
    void Img_main_MySCClick();
    void Img_Err_ProblemClick();
    void Img_HomePageClick();
    void imgMinClick();
    void imgCloseClick();

    // Chapter practice.
    void ListBox1Click();
    void RzRadioGroup1Click();
    void ListView1DblClick();
    void W7SpeedButton1Click();  // 开始学习
    void BitBtn1Click();         // 重新学习
    void W7SpeedButton4Click();  // 查询

    // Favourites.
    void RzRadioGroup2Click();
    void W7SpeedButton2Click();  // 开始练习
    void W7SpeedButton3Click();  // 清除题目

    // Error book.
    void RzRadioGroup3Click();
    void W7SpeedButton15Click(); // 开始复习
    void W7SpeedButton16Click(); // 清除题目

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void bringForward(QWidget *panel, int module);

    // The chapter selected in ListBox1, trimmed; empty when there is none.
    QString chapterName() const;
    void ShowProblem(QList<velmora::data::QuestionRow> rows);
    void Problem_Study();
    void ShowScProblem(QList<velmora::data::QuestionRow> rows);
    void ShowErrorProblem(QList<velmora::data::QuestionRow> rows);
    void fillList(QuestionListView *view, velmora::study::QuestionListModel *model,
                  QList<velmora::data::QuestionRow> rows);
    void openMarkedModule(velmora::data::Mark mark);
    void removeMarked(velmora::data::Mark mark);
    // Hands the list the candidate sees to a new practice viewer.
    void openViewer(QuestionListView *view, velmora::study::QuestionListModel *model, int problemType,
                    const QString &emptyMessage, int topOffset, const QString &title);

    Ui::TFrm_Main *ui;
    TExamRoom *m_examRoom = nullptr;
    std::unique_ptr<velmora::data::Bank> m_bank;
    velmora::study::QuestionListModel *m_chapterList = nullptr;
    velmora::study::QuestionListModel *m_favouriteList = nullptr;
    velmora::study::QuestionListModel *m_errorList = nullptr;
    QButtonGroup *m_filter1 = nullptr;
    QButtonGroup *m_filter2 = nullptr;
    QButtonGroup *m_filter3 = nullptr;
    int m_chapterAtPress = -1;   // ListBox1's row when the last press began
    int m_module = 0;            // the module FormShow brings forward
};

extern TFrm_Main *Frm_Main;
