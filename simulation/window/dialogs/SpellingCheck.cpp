#include "SpellingCheck.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace dialogs {

SpellingCheck::SpellingCheck(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("拼写检查：英语(美国)"));
    setObjectName(QStringLiteral("spellingDialog"));
    auto *grid = new QGridLayout(this);
    auto *notFoundLabel = new QLabel(QStringLiteral("不在词典中(&N):"), this);
    m_notFound = new QLineEdit(this);
    m_notFound->setObjectName(QStringLiteral("notFound"));
    notFoundLabel->setBuddy(m_notFound);
    auto *suggestLabel = new QLabel(QStringLiteral("建议(&N):"), this);
    m_suggestions = new QListWidget(this);
    m_suggestions->setObjectName(QStringLiteral("suggestions"));
    suggestLabel->setBuddy(m_suggestions);
    grid->addWidget(notFoundLabel, 0, 0);
    grid->addWidget(m_notFound, 1, 0, 3, 1);
    grid->addWidget(suggestLabel, 4, 0);
    grid->addWidget(m_suggestions, 5, 0, 3, 1);
    auto button = [this, grid](const QString &text, const char *name, int row, void (SpellingCheck::*wanted)()) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        grid->addWidget(b, row, 1);
        if (wanted)
            connect(b, &QPushButton::clicked, this, wanted);
        else
            b->setEnabled(false);
        return b;
    };
    button(QStringLiteral("忽略一次(&I)"), "ignoreOnce", 1, &SpellingCheck::ignoreOnceWanted);
    button(QStringLiteral("全部忽略(&G)"), "ignoreAll", 2, &SpellingCheck::ignoreAllWanted);
    button(QStringLiteral("添加到词典(&A)"), "add", 3, &SpellingCheck::addWanted);
    button(QStringLiteral("更改(&C)"), "change", 5, &SpellingCheck::changeWanted)->setDefault(true);
    button(QStringLiteral("全部更改(&L)"), "changeAll", 6, &SpellingCheck::changeAllWanted);
    button(QStringLiteral("自动更正(&R)"), "autoCorrect", 7, nullptr);
    auto *language = new QComboBox(this);
    language->setObjectName(QStringLiteral("language"));
    language->addItem(QStringLiteral("英语(美国)"));
    auto *languageLabel = new QLabel(QStringLiteral("词典语言(&D):"), this);
    languageLabel->setBuddy(language);
    grid->addWidget(languageLabel, 8, 0);
    grid->addWidget(language, 9, 0);
    auto *bottom = new QHBoxLayout;
    auto *options = new QPushButton(QStringLiteral("选项(&O)..."), this);
    options->setEnabled(false);
    auto *undo = new QPushButton(QStringLiteral("撤消最后一次(&U)"), this);
    undo->setEnabled(false);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    bottom->addWidget(options);
    bottom->addWidget(undo);
    bottom->addWidget(cancel);
    grid->addLayout(bottom, 10, 0, 1, 2);
    resize(460, 320);
}

void SpellingCheck::showWord(const velmora::formula::Misspelling &word, const QString &entry)
{
    Q_UNUSED(entry);
    m_word = word;
    m_notFound->setText(word.word);
    m_suggestions->clear();
    const QStringList suggestions = velmora::formula::spellingSuggestions(word.word);
    if (suggestions.isEmpty()) {
        m_suggestions->addItem(QStringLiteral("(无拼写建议)"));
        m_suggestions->setEnabled(false);
    } else {
        m_suggestions->setEnabled(true);
        m_suggestions->addItems(suggestions);
        m_suggestions->setCurrentRow(0);
    }
}

QString SpellingCheck::replacement() const
{
    if (m_notFound->text() != m_word.word || !m_suggestions->isEnabled() || !m_suggestions->currentItem())
        return m_notFound->text();
    return m_suggestions->currentItem()->text();
}

} // namespace dialogs
