#pragma once
// A temporary program folder with a bank of the delivered schema, filled by
// the test itself. The screens are pointed at it with setProgramFolder().
#include "data/Bank.h"

#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>

class FixtureFolder {
public:
    // Creates the folder and an empty bank; links the staged pictures so the
    // screens find theirs.
    FixtureFolder();
    ~FixtureFolder();

    QString path() const;      // with a trailing separator
    QString bankPath() const;
    velmora::data::Bank &bank(); // the test's own connection

    void addChapter(const QString &name);
    // Inserts a question; `fields` sets any other column (zt, sc, xz, gdks ...).
    // Unset mark columns are left NULL. Returns the row's id.
    qint64 addQuestion(const QString &th, const QString &ti, const QString &chapter,
                       const QVariantMap &fields = {});
    void addPaperRow(const QString &mnkcsort, const QVariant &ksdate = {}, const QVariant &ksscore = {});
    // Reads one field of a question, by its number.
    QVariant field(const QString &th, const QString &name);
    int count(const QString &where);   // count(*) of sbsti rows matching a fixed test condition

    // Makes this folder the program folder of the screens under test.
    void activate();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<velmora::data::Bank> m_bank;
};
