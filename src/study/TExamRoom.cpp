/*
 * Runs the mock exam room. A two-item image list switches between the fixed-paper and the
 * random-paper panels, each paper's button asks for its exam through examRequested, and MoNi_show
 * writes each paper's last date and score into labels found by name. The caller runs prepareStart
 * before opening the login: it checks that the paper has questions and records it as lastPaper.
 * Bank reads go through guarded, and a failure leaves the labels, or the start, untouched.
 */
#include "study/TExamRoom.h"

#include "app/logic/ProgramFolder.h"
#include "data/ExamData.h"
#include "data/TDm_Sqlite.h"
#include "exam/logic/ExamLogic.h"
#include "ui/MessageBox.h"
#include "ui_TExamRoom.h"

#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace velmora;
using velmora::ui::guarded;

namespace {
const QString kFixedItem = QStringLiteral("模拟考试");
const QString kRandomItem = QStringLiteral("随机考试");
} // namespace

TExamRoom::TExamRoom(QWidget *parent)
    : QWidget(parent), ui(new Ui::TExamRoom)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    ui->dxImageListBox1->addItem(new QListWidgetItem(QIcon(programFile(QStringLiteral("images/ks_mnks.png"))), kFixedItem));
    ui->dxImageListBox1->addItem(new QListWidgetItem(QIcon(programFile(QStringLiteral("images/ks_sjks.png"))), kRandomItem));
    // Row 0 is selected to match the fixed-paper panel raised below.
    ui->dxImageListBox1->setCurrentRow(0);
    connect(ui->dxImageListBox1, &QListWidget::itemClicked, this, &TExamRoom::dxImageListBox1Click);

    ui->pnlGuDing->raise();
    for (int paper = 1; paper <= exam::kFixedPapers; ++paper) {
        // Paper p is wired to the button named W7SpeedButton(p+4), so paper 1 goes to
        // W7SpeedButton5.
        auto *button = findChild<QPushButton *>(QStringLiteral("W7SpeedButton%1").arg(paper + 4));
        connect(button, &QPushButton::clicked, this, [this, paper] { MoNiKaoShi(paper); });
    }
    // W7SpeedButton18, 19 and 17 all ask for the random paper.
    connect(ui->W7SpeedButton18, &QPushButton::clicked, this, [this] { MoNiKaoShi(exam::kRandomPaper); });
    connect(ui->W7SpeedButton19, &QPushButton::clicked, this, &TExamRoom::W7SpeedButton19Click);
    connect(ui->W7SpeedButton17, &QPushButton::clicked, this, &TExamRoom::W7SpeedButton19Click);
    ui->btnHistory->raise();
    connect(ui->btnHistory, &QPushButton::clicked, this, &TExamRoom::historyRequested);
}

TExamRoom::~TExamRoom()
{
    delete ui;
}

void TExamRoom::dxImageListBox1Click()
{
    const QListWidgetItem *item = ui->dxImageListBox1->currentItem();
    // Any other item, including no current item, brings the random panel forward. The labels are
    // refreshed either way.
    const bool fixed = item && item->text().trimmed() == kFixedItem;
    QWidget *front = fixed ? ui->pnlGuDing : ui->Pnlsuiji;
    QWidget *back = fixed ? ui->Pnlsuiji : ui->pnlGuDing;
    front->show();
    front->raise();
    back->hide();
    MoNi_show();
}

void TExamRoom::W7SpeedButton19Click()
{
    MoNiKaoShi(exam::kRandomPaper);
}

void TExamRoom::MoNi_show()
{
    // Without the shared database nothing is read and the labels keep their text.
    if (!Dm_Sqlite)
        return;
    QList<data::PaperRecord> rows;
    if (!guarded(this, [&] { rows = data::examHistory(Dm_Sqlite->UniConnection_Crv()); }))
        return;
    for (const data::PaperRecord &row : rows) {
        const QString sort = row.mnkcsort.trimmed();
        bool ok = false;
        const int n = sort.toInt(&ok);
        // Sort values that are not numbers, or fall outside 1..99, are skipped. Label names are
        // built from the trimmed text, so sort "3" fills Lbl_Problem_3 and Lbl_Problem_Score_3.
        if (!ok || n < 1 || n > 99)
            continue;
        // Only papers 1..10 and 99 have labels; other numbers have nowhere to show.
        auto *time = findChild<QLabel *>(QStringLiteral("Lbl_Problem_") + sort);
        auto *score = findChild<QLabel *>(QStringLiteral("Lbl_Problem_Score_") + sort);
        if (!time || !score)
            continue;
        // An empty score marks the paper as not yet sat and leaves its score label as it was.
        if (row.ksscore.trimmed().isEmpty()) {
            time->setText(QStringLiteral("最后考试时间：您还未考试！"));
            continue;
        }
        time->setText(QStringLiteral("最后考试时间：") + row.ksdate.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        bool numeric = false;
        // A numeric score is shown through exam::shortNumber; any other text is shown as it
        // stands.
        const double value = row.ksscore.trimmed().toDouble(&numeric);
        score->setText(QStringLiteral("最后考试成绩：") + (numeric ? exam::shortNumber(value) : row.ksscore.trimmed()));
    }
}

void TExamRoom::MoNiKaoShi(int MoNi_Type)
{
    emit examRequested(MoNi_Type);
}

bool TExamRoom::prepareStart(int MoNi_Type)
{
    // With no shared database the question count is not checked, and the paper is still recorded.
    if (Dm_Sqlite) {
        int questions = 0;
        if (!guarded(this, [&] { questions = data::paperSourceCount(Dm_Sqlite->UniConnection_Crv(), MoNi_Type); }))
            return false;
        // A count of 0 warns the candidate and leaves lastPaper at the previous start.
        if (questions == 0) {
            ui::MessageBox::warning(this, data::emptyPaperMessage(MoNi_Type));
            return false;
        }
    }
    m_lastPaper = MoNi_Type;
    return true;
}
