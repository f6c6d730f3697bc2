// 艺术字库 (its 30 styles, drawn by us, five rows of six) and 编辑"艺术字"文字
// (字体, 字号, B, I and the text), then the object step that puts it on the sheet.
#include "Dialogs.h"
#include "DialogKit.h"
#include "ObjectLayer.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace velmora::formula;

namespace dialogs {

namespace {

QIcon styleIcon(int style)
{
    QPixmap pm(72, 48);
    pm.fill(Qt::white);
    QPainter p(&pm);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(28);
    font.setBold(true);
    objectlayer::paintWordArt(p, style, QStringLiteral("WordArt"), QRectF(4, 6, 64, 36), font);
    return QIcon(pm);
}

} // namespace

int wordArtGallery(QWidget *parent)
{
    QDialog *d = makeDialog(parent, QStringLiteral("“艺术字”库"), "wordArtGallery");
    auto *layout = new QVBoxLayout(d);
    layout->addWidget(new QLabel(QStringLiteral("请选择一种“艺术字”样式(W):"), d));
    auto *grid = new QGridLayout;
    grid->setSpacing(2);
    int chosen = 1;
    std::vector<QToolButton *> buttons;
    for (int style = 1; style <= 30; ++style) {
        auto *b = new QToolButton(d);
        b->setObjectName(QStringLiteral("style%1").arg(style));
        b->setIcon(styleIcon(style));
        b->setIconSize(QSize(72, 48));
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setStyleSheet(QStringLiteral("QToolButton { background: white; border: 1px solid #c0c0c0; }"
                                        "QToolButton:checked { border: 2px solid #316ac5; }"));
        b->setChecked(style == 1);
        QObject::connect(b, &QToolButton::clicked, d, [&chosen, style] { chosen = style; });
        QObject::connect(b, &QToolButton::pressed, d, [&chosen, style] { chosen = style; });
        grid->addWidget(b, (style - 1) / 6, (style - 1) % 6);
        buttons.push_back(b);
    }
    layout->addLayout(grid);
    layout->addWidget(okCancel(d));
    // The arrow keys go through the styles as in the gallery's grid.
    auto step = [&](int by) {
        const int next = std::clamp(chosen + by, 1, 30);
        chosen = next;
        buttons[size_t(next - 1)]->setChecked(true);
        buttons[size_t(next - 1)]->setFocus();
    };
    const std::pair<Qt::Key, int> moves[] = {{Qt::Key_Right, 1}, {Qt::Key_Left, -1}, {Qt::Key_Down, 6}, {Qt::Key_Up, -6}};
    for (const auto &[key, by] : moves) {
        auto *shortcut = new QAction(d);
        shortcut->setShortcut(QKeySequence(key));
        QObject::connect(shortcut, &QAction::triggered, d, [&step, by = by] { step(by); });
        d->addAction(shortcut);
    }
    buttons.front()->setFocus();
    const int result = d->exec() == QDialog::Accepted ? chosen : 0;
    delete d;
    return result;
}

QString wordArtText(QWidget *parent, const QStringList &faces, DrawingObject &object)
{
    QDialog *d = makeDialog(parent, QStringLiteral("编辑“艺术字”文字"), "wordArtText");
    auto *layout = new QVBoxLayout(d);
    auto *row = new QHBoxLayout;
    auto *faceLabel = new QLabel(QStringLiteral("字体(&F):"), d);
    auto *face = new QComboBox(d);
    face->setObjectName(QStringLiteral("face"));
    face->setEditable(true);
    face->addItems(faces);
    face->setCurrentText(object.font.isEmpty() ? QStringLiteral("宋体") : object.font);
    faceLabel->setBuddy(face);
    auto *sizeLabel = new QLabel(QStringLiteral("字号(&S):"), d);
    auto *size = new QComboBox(d);
    size->setObjectName(QStringLiteral("size"));
    size->setEditable(true);
    for (int s : {8, 9, 10, 12, 14, 16, 18, 20, 24, 28, 32, 36, 40, 44, 48, 54, 60, 66, 72, 80, 88, 96})
        size->addItem(QString::number(s));
    size->setCurrentText(QString::number(object.size ? object.size : 36));
    sizeLabel->setBuddy(size);
    auto *bold = new QToolButton(d);
    bold->setObjectName(QStringLiteral("bold"));
    bold->setText(QStringLiteral("B"));
    bold->setCheckable(true);
    bold->setChecked(object.bold);
    bold->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
    bold->setStyleSheet(QStringLiteral("font-weight: bold;"));
    auto *italic = new QToolButton(d);
    italic->setObjectName(QStringLiteral("italic"));
    italic->setText(QStringLiteral("I"));
    italic->setCheckable(true);
    italic->setChecked(object.italic);
    italic->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
    italic->setStyleSheet(QStringLiteral("font-style: italic;"));
    row->addWidget(faceLabel);
    row->addWidget(face, 1);
    row->addWidget(sizeLabel);
    row->addWidget(size);
    row->addWidget(bold);
    row->addWidget(italic);
    layout->addLayout(row);
    auto *textLabel = new QLabel(QStringLiteral("文字(&T):"), d);
    layout->addWidget(textLabel);
    auto *text = new QPlainTextEdit(object.text.isEmpty() ? QStringLiteral("您的文字") : object.text, d);
    text->setObjectName(QStringLiteral("text"));
    text->setTabChangesFocus(true);
    textLabel->setBuddy(text);
    layout->addWidget(text, 1);
    auto *buttons = okCancel(d);
    layout->addWidget(buttons);
    // The text shows in the chosen face and style as it is typed.
    auto preview = [=] {
        QFont f(face->currentText());
        f.setPointSize(16);
        f.setBold(bold->isChecked());
        f.setItalic(italic->isChecked());
        text->setFont(f);
    };
    QObject::connect(face, &QComboBox::currentTextChanged, d, preview);
    QObject::connect(bold, &QToolButton::toggled, d, preview);
    QObject::connect(italic, &QToolButton::toggled, d, preview);
    preview();
    text->selectAll();
    text->setFocus();
    d->resize(440, 260);
    QString result;
    if (d->exec() == QDialog::Accepted && !text->toPlainText().trimmed().isEmpty()) {
        object.text = text->toPlainText().trimmed();
        object.font = face->currentText() == QLatin1String("宋体") ? QString() : face->currentText();
        bool ok = false;
        const int points = size->currentText().trimmed().toInt(&ok);
        object.size = ok && points > 0 && points <= 409 ? points : 36;
        object.bold = bold->isChecked();
        object.italic = italic->isChecked();
        result = object.text;
    }
    delete d;
    return result;
}

} // namespace dialogs
