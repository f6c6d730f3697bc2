#include "FixtureBank.h"

#include "app/logic/ProgramFolder.h"
#include "data/Schema.h"

#include <QDir>
#include <QFile>
#include <QStringList>

FixtureFolder::FixtureFolder()
{
    velmora::data::createBank(bankPath());
    m_bank = std::make_unique<velmora::data::Bank>(bankPath());
    m_bank->open();
    QFile::link(QStringLiteral(VELMORA_STAGE_DIR "/images"), m_dir.filePath(QStringLiteral("images")));
}

FixtureFolder::~FixtureFolder()
{
    m_bank.reset();
    velmora::setProgramFolder(QString());
}

QString FixtureFolder::path() const
{
    return m_dir.path() + QLatin1Char('/');
}

QString FixtureFolder::bankPath() const
{
    return velmora::data::Bank::pathIn(path());
}

velmora::data::Bank &FixtureFolder::bank()
{
    return *m_bank;
}

void FixtureFolder::addChapter(const QString &name)
{
    m_bank->run(QStringLiteral("INSERT INTO sbslist (list) VALUES (?)"), {name});
}

qint64 FixtureFolder::addQuestion(const QString &th, const QString &ti, const QString &chapter,
                                  const QVariantMap &fields)
{
    QStringList columns{QStringLiteral("th"), QStringLiteral("ti"), QStringLiteral("list")};
    QVariantList values{th, ti, chapter};
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        columns << it.key();
        values << it.value();
    }
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    m_bank->run(QStringLiteral("INSERT INTO sbsti (%1) VALUES (%2)")
                    .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                values);
    return m_bank->scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

void FixtureFolder::addPaperRow(const QString &mnkcsort, const QVariant &ksdate, const QVariant &ksscore)
{
    m_bank->run(QStringLiteral("INSERT INTO mnkc (mnkcsort, ksdate, ksscore) VALUES (?, ?, ?)"),
                 {mnkcsort, ksdate, ksscore});
}

QVariant FixtureFolder::field(const QString &th, const QString &name)
{
    return m_bank->scalar(QStringLiteral("SELECT %1 FROM sbsti WHERE th = ?").arg(name), {th});
}

int FixtureFolder::count(const QString &where)
{
    return m_bank->count(QStringLiteral("SELECT count(*) FROM sbsti WHERE %1").arg(where));
}

void FixtureFolder::activate()
{
    velmora::setProgramFolder(path());
}
