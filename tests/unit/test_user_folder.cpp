// The per-user program folder of an installed (read-only) Velmora: the bank
// copied once and kept, everything else reached in the installed folder, so
// that an upgrade's new files show while the progress stays.
#include "app/logic/UserFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {
bool put(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
} // namespace

class TestUserFolder : public QObject {
    Q_OBJECT
private slots:
    void init();
    void writableFolderIsUsedAsItIs();
    void firstUseCopiesTheBankAndLinksTheRest();
    void upgradeShowsNewFilesAndKeepsProgress();
    void failures_data();
    void failures();

private:
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_installed;
    QString m_user;
};

void TestUserFolder::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    m_installed = m_root->filePath(QStringLiteral("opt/velmora/"));
    m_user = m_root->filePath(QStringLiteral("home/.local/share/velmora/"));
    QVERIFY(put(m_installed + "data/crvbank.db", "installed bank"));
    QVERIFY(put(m_installed + "images/home.png", "picture 1"));
    QVERIFY(put(m_installed + "crvq/excel1/crv", "#!/bin/sh\n"));
    QVERIFY(put(m_installed + "update.ini", "[update]\n"));
    QVERIFY(put(m_installed + "tmp.ini", "installed download"));
}

void TestUserFolder::writableFolderIsUsedAsItIs()
{
    // The build tree and a portable copy: nothing made elsewhere.
    const velmora::FolderChoice choice = velmora::chooseProgramFolder(m_installed, m_user);
    QCOMPARE(choice.folder, m_installed);
    QVERIFY(choice.error.isEmpty());
    QVERIFY(!QFileInfo::exists(m_user));
}

void TestUserFolder::firstUseCopiesTheBankAndLinksTheRest()
{
    QCOMPARE(velmora::prepareUserFolder(m_installed, m_user), QString());
    const QFileInfo bank(m_user + "data/crvbank.db");
    QVERIFY(bank.isFile() && !bank.isSymLink());
    QCOMPARE(contents(bank.filePath()), QByteArray("installed bank"));
    QVERIFY(bank.isWritable());
    for (const char *entry : {"images", "crvq", "update.ini"}) {
        QVERIFY2(QFileInfo(m_user + entry).isSymLink(), entry);
        QCOMPARE(QFileInfo(m_user + entry).symLinkTarget(), QFileInfo(m_installed + entry).absoluteFilePath());
    }
    // What the program writes stays the user's own.
    QVERIFY(!QFileInfo::exists(m_user + "tmp.ini"));
    // Question programs resolve the bank from their own folder as the shell passes it.
    QCOMPARE(QDir::cleanPath(m_user + "crvq/excel1/../../data/crvbank.db"), QDir::cleanPath(bank.filePath()));
}

void TestUserFolder::upgradeShowsNewFilesAndKeepsProgress()
{
    QCOMPARE(velmora::prepareUserFolder(m_installed, m_user), QString());
    QVERIFY(put(m_user + "data/crvbank.db", "the candidate's progress"));
    QVERIFY(put(m_user + "tmp.ini", "user's download"));

    // The upgrade: a changed picture, a new question, a file gone, a new bank.
    QVERIFY(put(m_installed + "images/home.png", "picture 2"));
    QVERIFY(put(m_installed + "crvq/excel2/crv", "#!/bin/sh\n"));
    QVERIFY(QFile::remove(m_installed + "update.ini"));
    QVERIFY(put(m_installed + "app_upd", "updater"));
    QVERIFY(put(m_installed + "data/crvbank.db", "new installed bank"));

    QCOMPARE(velmora::prepareUserFolder(m_installed, m_user), QString());
    QCOMPARE(contents(m_user + "data/crvbank.db"), QByteArray("the candidate's progress"));
    QCOMPARE(contents(m_user + "tmp.ini"), QByteArray("user's download"));
    QCOMPARE(contents(m_user + "images/home.png"), QByteArray("picture 2"));
    QVERIFY(QFileInfo::exists(m_user + "crvq/excel2/crv"));
    QCOMPARE(contents(m_user + "app_upd"), QByteArray("updater"));
    QVERIFY(!QFileInfo(m_user + "update.ini").isSymLink());
    QVERIFY(!QFileInfo::exists(m_user + "update.ini"));
}

void TestUserFolder::failures_data()
{
    // Made so that they fail also for root, who ignores file modes.
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a file where the folder should be") << "home/.local/share/velmora" << "不能建立个人的程序文件夹";
    QTest::newRow("a file where its data folder should be") << "home/.local/share/velmora/data" << "不能建立个人的程序文件夹";
    QTest::newRow("installed bank unreadable") << "opt/velmora/data/crvbank.db" << "读不出来";
}

void TestUserFolder::failures()
{
    QFETCH(QString, damage);
    QFETCH(QString, expected);
    const QString path = m_root->filePath(damage);
    if (damage.endsWith(".db")) {
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkpath(path));
    } else {
        QVERIFY(put(path, "in the way"));
    }
    const QString error = velmora::prepareUserFolder(m_installed, m_user);
    QVERIFY2(error.contains(expected), qPrintable(error));
    QVERIFY(!QFileInfo(m_user + "data/crvbank.db").isFile());
}

QTEST_GUILESS_MAIN(TestUserFolder)
#include "test_user_folder.moc"
