// What the 超链接, 批注 box and 符号 commands do, and a click on a linked cell.
#include "QuestionWindow.h"

#include "CommandTable.h"
#include "Commands.h"
#include "SheetModel.h"
#include "SheetView.h"
#include "DrawingLayer.h"
#include "ObjectFrame.h"
#include "ObjectLayer.h"
#include "dialogs/Dialogs.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <functional>

using velmora::formula::CellRef;
using velmora::formula::cellName;
using velmora::formula::parseRange;
using velmora::formula::quoteWord;

void QuestionWindow::bindObjectCommands()
{
    Commands &c = *m_commands;
    auto current = [this] { return CellRef{m_view->currentIndex().row(), m_view->currentIndex().column()}; };
    auto linkDialog = [this, current] {
        const QString step = dialogs::hyperlink(this, m_editor.book(), current());
        if (!step.isEmpty())
            runStep(step);
    };
    c.bind(QStringLiteral("hyperlink"), linkDialog);
    c.bind(QStringLiteral("editHyperlink"), linkDialog);
    c.bind(QStringLiteral("openHyperlink"), [this, current] { followLink(current()); });
    c.bind(QStringLiteral("removeHyperlink"), [this, current] { runStep(QStringLiteral("link %1").arg(cellName(current()))); });
    c.bind(QStringLiteral("showComment"), [this, current] { runStep(QStringLiteral("commentshow %1 on").arg(cellName(current()))); });
    c.bind(QStringLiteral("hideComment"), [this, current] { runStep(QStringLiteral("commentshow %1 off").arg(cellName(current()))); });
    c.bindToggle(QStringLiteral("viewComments"), [this](bool on) {
        if (on != m_editor.book().allComments())
            runStep(on ? QStringLiteral("showcomments on") : QStringLiteral("showcomments off"));
    });

    // The symbol goes in as if typed: into the entry being edited, or starting one.
    c.bind(QStringLiteral("insertSymbol"), [this] {
        const QString symbol = dialogs::insertSymbol(this, commands::fontFaces());
        if (!symbol.isEmpty())
            m_view->insertText(symbol);
    });
    c.bind(QStringLiteral("specialSymbol"), [this] {
        const QString symbol = dialogs::specialSymbol(this);
        if (!symbol.isEmpty())
            m_view->insertText(symbol);
    });

    // A shown comment's box double-clicked: 设置批注格式.
    connect(m_view, &SheetView::commentBoxDoubleClicked, this, [this](int row, int column) {
        const CellRef at{row, column};
        const auto &looks = m_editor.book().current().commentLooks;
        const velmora::formula::CommentLook look = looks.count(at) ? looks.at(at) : velmora::formula::CommentLook{};
        const QString step = dialogs::commentFormat(this, cellName(at), look, commands::fontFaces());
        if (!step.isEmpty())
            runStep(step);
    });

    // Drawing objects: drawn by dragging after a shape was chosen, or put at the active cell.
    auto draw = [this](const QString &kind) {
        return [this, kind] {
            m_view->startDrawing(kind);
            m_drawings->setDrawing(true);
            status(QStringLiteral("在工作表上拖动鼠标以绘制%1，按住 Shift 保持比例").arg(objectlayer::kindName(kind)));
        };
    };
    c.bind(QStringLiteral("textboxHorizontal"), draw(QStringLiteral("textbox")));
    c.bind(QStringLiteral("textboxVertical"), draw(QStringLiteral("vtextbox")));
    c.bind(QStringLiteral("drawLine"), draw(QStringLiteral("line")));
    c.bind(QStringLiteral("drawArrow"), draw(QStringLiteral("arrow")));
    c.bind(QStringLiteral("drawRect"), draw(QStringLiteral("rect")));
    c.bind(QStringLiteral("drawOval"), draw(QStringLiteral("oval")));
    c.bind(QStringLiteral("insertAutoShape"), [this] { showAutoShapes(); });
    c.bind(QStringLiteral("insertWordArt"), [this, current] {
        const int style = dialogs::wordArtGallery(this);
        if (!style)
            return;
        velmora::formula::DrawingObject art;
        if (dialogs::wordArtText(this, commands::fontFaces(), art).isEmpty())
            return;
        // As wide as its text at its size, about.
        const int line = art.size * 4 / 3;
        int longest = 1;
        for (const QString &part : art.text.split(u'\n'))
            longest = std::max(longest, int(part.size()));
        const int lines = int(art.text.count(u'\n')) + 1;
        QStringList words{QStringLiteral("object"), QStringLiteral("new"), QStringLiteral("kind=wordart"),
                          QStringLiteral("text=") + art.text, QStringLiteral("cell=") + cellName(current()),
                          QStringLiteral("size=%1x%2").arg(std::max(40, longest * line)).arg(std::max(20, lines * line * 5 / 4)),
                          QStringLiteral("style=%1").arg(style)};
        if (!art.font.isEmpty())
            words << QStringLiteral("font=") + art.font;
        if (art.size != 36)
            words << QStringLiteral("fontsize=%1").arg(art.size);
        if (art.bold)
            words << QStringLiteral("bold=1");
        if (art.italic)
            words << QStringLiteral("italic=1");
        for (QString &w : words)
            w = quoteWord(w);
        if (runStep(words.join(u' ')))
            m_drawings->select(int(m_editor.book().current().objects.size()) - 1);
    });
    auto selected = [this] { return m_drawings->selected().empty() ? -1 : m_drawings->selected().front(); };
    c.bind(QStringLiteral("formatObject"), [this, selected] { formatObject(selected()); });
    c.bind(QStringLiteral("deleteObject"), [this] {
        if (!m_drawings->selected().empty())
            runStep(QStringLiteral("object %1 delete").arg(m_drawings->selectedList()));
    });
    const std::pair<const char *, const char *> orders[] = {
        {"bringToFront", "front"}, {"sendToBack", "back"}, {"bringForward", "forward"}, {"sendBackward", "backward"}};
    for (const auto &[id, word] : orders) {
        c.bind(QLatin1String(id), [this, selected, word = QLatin1String(word)] {
            if (selected() >= 0)
                runStep(QStringLiteral("object %1 %2").arg(selected() + 1).arg(word));
        });
    }

    connect(m_view, &SheetView::objectDrawn, this, [this](const QString &kind, int row, int column, QPoint offset, QSize size) {
        m_drawings->setDrawing(false);
        if (kind == QLatin1String("select")) {
            // 选择对象: the objects wholly inside the outline dragged; the arrow stays on for the next.
            const int zoom = m_editor.book().current().zoom;
            const QRect outline(m_view->sheetPoint(CellRef{row, column}, 0, 0).toPoint() + offset * zoom / 100, size * zoom / 100);
            m_drawings->deselect();
            for (int k = 0; k < m_drawings->count(); ++k) {
                if (outline.contains(m_drawings->frame(k)->objectGeometry()))
                    m_drawings->select(k, true);
            }
            m_commands->action(QStringLiteral("selectObjects"))->setChecked(false);
            return;
        }
        QString text;
        if (kind == QLatin1String("textbox") || kind == QLatin1String("vtextbox")) {
            // The text typed into the new box.
            text = dialogs::askText(this, objectlayer::kindName(kind), QStringLiteral("文字(&T):"), QString());
            if (text.isNull())
                return;
        }
        QString step = QStringLiteral("object new kind=%1 cell=%2 offset=%3,%4 size=%5x%6")
                           .arg(kind, cellName(CellRef{row, column}))
                           .arg(offset.x())
                           .arg(offset.y())
                           .arg(size.width())
                           .arg(size.height());
        if (!text.isEmpty())
            step += u' ' + quoteWord(QStringLiteral("text=") + text);
        status(QString());
        if (runStep(step))
            m_drawings->select(int(m_editor.book().current().objects.size()) - 1);
    });
    buildDrawingToolbar();
    bindPictureCommands();
    connect(m_drawings, &DrawingLayer::stepWanted, this, [this](const QString &step) { runStep(step); });
    connect(m_drawings, &DrawingLayer::formatWanted, this, [this](int index) { formatObject(index); });
    connect(m_drawings, &DrawingLayer::menuWanted, this, [this](const QPoint &at) {
        m_commands->popup(commands::objectMenu(), at, QStringLiteral("objectMenu"));
    });

    // The 审阅 toolbar, shown with 视图→批注 (over the sheet's top right, as a floating bar).
    auto *review = new QToolBar(QStringLiteral("审阅"), m_view->parentWidget());
    review->setObjectName(QStringLiteral("reviewToolbar"));
    review->setToolButtonStyle(Qt::ToolButtonTextOnly);
    review->setStyleSheet(QStringLiteral("QToolBar { background: #ece9d8; border: 1px solid #808080; }"));
    auto stepComment = [this](int by) {
        // 上一批注 / 下一批注: row by row from the active cell, round the sheet.
        const auto &comments = m_editor.book().current().comments;
        if (comments.empty())
            return status(QStringLiteral("工作表中没有批注"));
        const CellRef here{m_view->currentIndex().row(), m_view->currentIndex().column()};
        auto next = by > 0 ? comments.upper_bound(here) : comments.lower_bound(here);
        CellRef to;
        if (by > 0)
            to = next == comments.end() ? comments.begin()->first : next->first;
        else
            to = next == comments.begin() ? comments.rbegin()->first : std::prev(next)->first;
        setCurrentCell(to);
        status(comments.at(to));
    };
    const std::pair<const char *, std::function<void()>> reviewButtons[] = {
        {"新批注", [this] { m_commands->action(QStringLiteral("actionComment"))->trigger(); }},
        {"上一批注", [stepComment] { stepComment(-1); }},
        {"下一批注", [stepComment] { stepComment(1); }},
        {"显示/隐藏批注", [this, current] {
             const auto &ws = m_editor.book().current();
             if (!ws.comments.count(current()))
                 return;
             const bool shown = ws.commentLooks.count(current()) && ws.commentLooks.at(current()).shown;
             runStep(QStringLiteral("commentshow %1 %2").arg(cellName(current()), shown ? QStringLiteral("off") : QStringLiteral("on")));
         }},
        {"显示所有批注", [this] { runStep(m_editor.book().allComments() ? QStringLiteral("showcomments off") : QStringLiteral("showcomments on")); }},
        {"删除批注", [this] { m_commands->action(QStringLiteral("deleteComment"))->trigger(); }},
    };
    for (const auto &[text, run] : reviewButtons)
        review->addAction(QString::fromUtf8(text), this, run);
    review->adjustSize();
    review->hide();
    auto placeReview = [this, review] {
        const bool all = m_editor.book().allComments();
        m_commands->action(QStringLiteral("viewComments"))->setChecked(all);
        review->setVisible(all);
        if (all) {
            const QRect view = m_view->geometry();
            review->move(view.right() - review->width() - 24, view.top() + 30);
            review->raise();
        }
    };
    connect(this, &QuestionWindow::changed, review, placeReview);

    // One click on a linked cell follows its link (pressed and held, the cell is only selected).
    connect(m_view, &SheetView::clicked, this, [this](const QModelIndex &index) {
        if (!index.isValid() || !m_painter.isEmpty())
            return;
        const CellRef at{index.row(), index.column()};
        if (m_editor.book().current().links.count(at))
            followLink(at);
    });
}

void QuestionWindow::formatObject(int index, int tab)
{
    const auto &objects = m_editor.book().current().objects;
    if (index < 0 || index >= int(objects.size()))
        return;
    // A picture's 原始尺寸 is its file's.
    QSize original;
    if (objects[size_t(index)].kind == QLatin1String("picture")) {
        const auto path = velmora::formula::FileStore::normalise(objects[size_t(index)].text);
        if (const auto *file = path ? m_editor.book().disk().find(*path) : nullptr)
            original = QSize(file->width, file->height);
    }
    const QString steps = dialogs::objectFormat(this, index, objects[size_t(index)], tab, original);
    for (const QString &step : steps.split(u'\n', Qt::SkipEmptyParts)) {
        if (!runStep(step))
            break;
    }
}

void QuestionWindow::showAutoShapes()
{
    // The 自选图形 palettes: each category's shapes, drawn as their buttons show them.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("autoShapeMenu"));
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    for (const objectlayer::Palette &palette : objectlayer::autoShapePalettes()) {
        QMenu *sub = menu->addMenu(QString::fromUtf8(palette.title));
        for (const QString &kind : palette.kinds) {
            QPixmap pm(20, 20);
            pm.fill(Qt::transparent);
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(velmora::formula::isLineKind(kind) ? QBrush(Qt::NoBrush) : QBrush(QColor(0xff, 0xff, 0xff)));
            p.drawPath(objectlayer::shapePath(kind, QRectF(2.5, 3.5, 15, 13)));
            p.end();
            QAction *a = sub->addAction(QIcon(pm), objectlayer::kindName(kind));
            a->setObjectName(kind);
            connect(a, &QAction::triggered, this, [this, kind] {
                m_view->startDrawing(kind);
                m_drawings->setDrawing(true);
                status(QStringLiteral("在工作表上拖动鼠标以绘制%1，按住 Shift 保持比例").arg(objectlayer::kindName(kind)));
            });
        }
    }
    menu->popup(m_view->mapToGlobal(QPoint(40, 20)));
}

void QuestionWindow::followLink(CellRef at)
{
    const auto &ws = m_editor.book().current();
    const auto found = ws.links.find(at);
    if (found == ws.links.end())
        return;
    const velmora::formula::Hyperlink link = found->second;
    if (!link.address.isEmpty()) {
        // No browser, mail program or other file is opened in practice: what would open is said.
        const QString target = link.sub.isEmpty() ? link.address : link.address + u'#' + link.sub;
        // A file of the question's disk (a path, not a web or mail address): there, or said to be missing.
        const bool web = link.address.contains(QLatin1String("://")) || link.address.startsWith(QLatin1String("www."), Qt::CaseInsensitive)
                      || link.address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive);
        if (!web) {
            // A bare name is looked for beside the book (in 我的文档 while it is unsaved).
            using velmora::formula::FileStore;
            const QString &saved = m_editor.book().file().path;
            auto path = FileStore::normalise(link.address);
            if (!path || !m_editor.book().disk().find(*path))
                path = FileStore::normalise((saved.isEmpty() ? QStringLiteral("我的文档") : FileStore::folderOf(saved)) + u'\\' + link.address);
            const auto *file = path ? m_editor.book().disk().find(*path) : nullptr;
            if (!file) {
                status(QStringLiteral("无法打开指定的文件：%1").arg(link.address));
                return;
            }
            status(QStringLiteral("将打开 %1（练习中不打开其他程序）").arg(link.sub.isEmpty() ? file->path : file->path + u'#' + link.sub));
            return;
        }
        status(link.address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)
                   ? QStringLiteral("将新建发给 %1 的邮件（练习中不打开邮件程序）").arg(link.address.mid(7))
                   : QStringLiteral("将打开 %1（练习中不打开其他程序）").arg(target));
        return;
    }
    // A place in this workbook: its sheet shown and its cells selected.
    QString sheet;
    std::optional<velmora::formula::Range> range;
    for (const auto &[name, defined] : m_editor.book().names()) {
        if (name.compare(link.sub, Qt::CaseInsensitive) == 0) {
            sheet = defined.sheet;
            range = defined.range;
        }
    }
    if (!range) {
        const qsizetype bang = link.sub.lastIndexOf(u'!');
        sheet = link.sub.left(bang);
        if (sheet.size() >= 2 && sheet.startsWith(u'\'') && sheet.endsWith(u'\''))
            sheet = sheet.mid(1, sheet.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
        range = parseRange(link.sub.mid(bang + 1));
    }
    const int index = m_editor.book().indexOf(sheet);
    if (!range || index < 0) {
        status(QStringLiteral("引用无效。"));
        return;
    }
    if (index != m_editor.book().active() && !runStep(QStringLiteral("activate %1").arg(quoteWord(m_editor.book().sheet(index).name))))
        return;
    if (!m_editor.book().current().cells.contains(range->last))
        return;
    setCurrentCell(range->first);
    if (range->first != range->last)
        m_view->selectionModel()->select(QItemSelection(m_model->index(range->first.row, range->first.column),
                                                        m_model->index(range->last.row, range->last.column)),
                                         QItemSelectionModel::Select);
    m_view->setFocus();
}
