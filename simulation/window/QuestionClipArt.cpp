// 插入→图片→剪贴画: the 任务窗格's 剪贴画 page. 搜索文字 and 搜索 look through
// our small gallery (drawn by the program), 搜索范围 and 结果类型 narrow it as
// the era's pane did; a click on a picture puts it at the active cell.
#include "QuestionWindow.h"

#include "Commands.h"
#include "DrawingLayer.h"
#include "ObjectLayer.h"
#include "TaskPane.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

using velmora::formula::cellName;
using velmora::formula::quoteWord;

void QuestionWindow::buildClipArtPage()
{
    QWidget *page = TaskPane::makePage(QStringLiteral("clipArtPage"));
    auto *layout = static_cast<QVBoxLayout *>(page->layout());
    TaskPane::addHeading(page, QStringLiteral("搜索文字:"));
    auto *searchRow = new QHBoxLayout;
    auto *words = new QLineEdit(page);
    words->setObjectName(QStringLiteral("clipSearchText"));
    words->setAccessibleName(QStringLiteral("搜索文字"));
    auto *search = new QPushButton(QStringLiteral("搜索"), page);
    search->setObjectName(QStringLiteral("clipSearch"));
    searchRow->addWidget(words, 1);
    searchRow->addWidget(search);
    layout->addLayout(searchRow);
    TaskPane::addHeading(page, QStringLiteral("搜索范围:"));
    auto *where = new QComboBox(page);
    where->setObjectName(QStringLiteral("clipSearchIn"));
    where->addItems({QStringLiteral("所有收藏集"), QStringLiteral("我的收藏集"), QStringLiteral("Office 收藏集")});
    layout->addWidget(where);
    TaskPane::addHeading(page, QStringLiteral("结果类型:"));
    auto *type = new QComboBox(page);
    type->setObjectName(QStringLiteral("clipResultType"));
    // Our gallery holds clip art only: the other media types find nothing.
    type->addItems({QStringLiteral("所有媒体文件类型"), QStringLiteral("剪贴画"), QStringLiteral("照片"), QStringLiteral("影片"),
                    QStringLiteral("声音")});
    layout->addWidget(type);

    auto *gallery = new QListWidget(page);
    gallery->setObjectName(QStringLiteral("clipGallery"));
    gallery->setViewMode(QListView::IconMode);
    gallery->setIconSize(QSize(56, 56));
    gallery->setGridSize(QSize(70, 76));
    gallery->setMovement(QListView::Static);
    gallery->setResizeMode(QListView::Adjust);
    gallery->setMinimumHeight(90);
    gallery->setToolTip(QStringLiteral("单击以插入"));
    layout->addWidget(gallery, 1);
    auto *found = new QLabel(page);
    found->setObjectName(QStringLiteral("clipFound"));
    found->setWordWrap(true);
    layout->addWidget(found);

    auto fill = [gallery, words, where, type, found] {
        gallery->clear();
        const QString wanted = words->text().trimmed();
        const bool clipArt = type->currentIndex() <= 1 && where->currentIndex() != 1; // 我的收藏集 is empty
        for (const QString &name : objectlayer::clipArtNames()) {
            if (!clipArt || (!wanted.isEmpty() && !name.contains(wanted, Qt::CaseInsensitive)))
                continue;
            QPixmap pm(56, 56);
            pm.fill(Qt::white);
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            objectlayer::paintClipArt(p, name, QRectF(3, 3, 50, 50));
            p.end();
            auto *item = new QListWidgetItem(QIcon(pm), name, gallery);
            item->setToolTip(name);
        }
        found->setText(gallery->count() ? QString()
                                         : QStringLiteral("未找到与“%1”匹配的结果。").arg(wanted.isEmpty() ? type->currentText() : wanted));
    };
    connect(search, &QPushButton::clicked, page, fill);
    connect(words, &QLineEdit::returnPressed, page, fill);
    connect(gallery, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const QString step = QStringLiteral("object new kind=clipart %1 cell=%2 size=120x120")
                                 .arg(quoteWord(QStringLiteral("text=") + item->text()), cellName(activeCell()));
        if (runStep(step))
            m_drawings->select(int(m_editor.book().current().objects.size()) - 1);
    });
    fill();

    TaskPane::addHeading(page, QStringLiteral("另请参阅"));
    TaskPane::addLink(page, QStringLiteral("管理剪辑..."), QStringLiteral("clipOrganizer"))->setEnabled(false);
    TaskPane::addLink(page, QStringLiteral("网上剪辑"), QStringLiteral("clipOnline"))->setEnabled(false); // no network in an examination
    connect(TaskPane::addLink(page, QStringLiteral("查找剪辑提示"), QStringLiteral("clipTips")), &QToolButton::clicked, this,
            [this] { status(QStringLiteral("在“搜索文字”框中键入描述所需剪辑的词，如“计算机”，然后单击“搜索”")); });
    m_taskPane->addPage(QStringLiteral("clipart"), QStringLiteral("剪贴画"), page);

    m_commands->bind(QStringLiteral("insertClipArt"), [this, words] {
        runStep(QStringLiteral("taskpane clipart"));
        words->setFocus();
    });
}
