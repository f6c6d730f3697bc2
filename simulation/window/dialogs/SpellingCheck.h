#pragma once
// 拼写检查: the box showing a word the word list does not hold, in the
// entry it stands in, with suggestions; the window walks the sheet and
// acts on what is pressed.
#include "Spelling.h"

#include <QDialog>

class QLineEdit;
class QListWidget;

namespace dialogs {

class SpellingCheck : public QDialog {
    Q_OBJECT
public:
    explicit SpellingCheck(QWidget *parent);
    void showWord(const velmora::formula::Misspelling &word, const QString &entry);
    const velmora::formula::Misspelling &word() const { return m_word; }
    // What 更改 puts in the word's place: the word as edited in the box, else the suggestion chosen.
    QString replacement() const;

signals:
    void ignoreOnceWanted();
    void ignoreAllWanted();
    void addWanted();
    void changeWanted();
    void changeAllWanted();

private:
    velmora::formula::Misspelling m_word;
    QLineEdit *m_notFound;
    QListWidget *m_suggestions;
};

} // namespace dialogs
