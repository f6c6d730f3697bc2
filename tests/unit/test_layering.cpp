// The layer rules of docs/architecture.md, read off the includes of src/:
// forms meet only through the form set, no two folders (and no two classes)
// include each other round a circle, and the widget-free core includes no
// widget header.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <functional>

namespace {

struct Source {
    QString path;            // relative to src/, e.g. "exam/Tmnks3.cpp"
    QString folder;          // "exam", "exam/logic", "data"
    QStringList ownIncludes; // quoted includes that name a file of src/
    QStringList qtIncludes;  // <...> includes
    QString text;
};

const QStringList kFormFolders{QStringLiteral("home"), QStringLiteral("study"), QStringLiteral("practice"),
                               QStringLiteral("exam")};

QString folderOf(const QString &relativePath)
{
    return QFileInfo(relativePath).path();
}

// The widget-free core: the data layer and every logic folder.
bool isCore(const QString &folder)
{
    return folder == QLatin1String("data") || folder.endsWith(QLatin1String("/logic"));
}

bool isFormFolder(const QString &folder)
{
    return kFormFolders.contains(folder);
}

// A class is its header and its source together.
QString unitOf(const QString &relativePath)
{
    const QFileInfo info(relativePath);
    return info.path() + QLatin1Char('/') + info.completeBaseName();
}

QList<Source> readSources()
{
    // Another tree can be checked by naming it (e.g. an older checkout).
    const QDir src(qEnvironmentVariable("VELMORA_LAYERING_SOURCE", QStringLiteral(VELMORA_SOURCE_DIR)));
    QList<Source> sources;
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*([<\"])([^>\"]+)[>\"]"));
    QDirIterator it(src.path(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        Source source;
        source.path = src.relativeFilePath(path);
        source.folder = folderOf(source.path);
        source.text = QString::fromUtf8(file.readAll());
        for (const QString &line : source.text.split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch m = include.match(line);
            if (!m.hasMatch())
                continue;
            const QString name = m.captured(2);
            if (m.captured(1) == QLatin1String("<"))
                source.qtIncludes << name;
            else if (name.contains(QLatin1Char('/')) && QFileInfo::exists(src.filePath(name)))
                source.ownIncludes << name;
            else if (name.startsWith(QLatin1String("ui_")))
                source.qtIncludes << name; // a form's generated widgets
        }
        sources << source;
    }
    return sources;
}

// The first circle found in `graph`, as its nodes in order; empty when none.
QStringList findCycle(const QHash<QString, QSet<QString>> &graph)
{
    enum Mark { Unseen, Open, Done };
    QHash<QString, Mark> marks;
    QStringList path;
    QStringList cycle;
    std::function<bool(const QString &)> visit = [&](const QString &node) {
        marks[node] = Open;
        path << node;
        QStringList next(graph.value(node).cbegin(), graph.value(node).cend());
        next.sort();
        for (const QString &to : next) {
            if (marks.value(to, Unseen) == Open) {
                cycle = path.mid(path.indexOf(to)) << to;
                return true;
            }
            if (marks.value(to, Unseen) == Unseen && visit(to))
                return true;
        }
        path.removeLast();
        marks[node] = Done;
        return false;
    };
    QStringList nodes = graph.keys();
    nodes.sort();
    for (const QString &node : nodes) {
        if (marks.value(node, Unseen) == Unseen && visit(node))
            return cycle;
    }
    return {};
}

QSet<QString> widgetHeaders()
{
    QSet<QString> names;
    const QDir dir(QLibraryInfo::path(QLibraryInfo::HeadersPath) + QStringLiteral("/QtWidgets"));
    for (const QString &name : dir.entryList(QDir::Files)) {
        names << name << QStringLiteral("QtWidgets/") + name;
    }
    names << QStringLiteral("QtWidgets");
    return names;
}

} // namespace

class TestLayering : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void formsMeetOnlyThroughTheFormSet();
    void lowerLayersNeverReachUp();
    void noCircleBetweenFolders();
    void noCircleBetweenClasses();
    void coreIncludesNoWidget();
    void questionSwitchNeverWaitsInALoop();
    void theRulesSeeViolations();

private:
    QList<Source> m_sources;
};

void TestLayering::initTestCase()
{
    m_sources = readSources();
    QVERIFY2(m_sources.size() > 50, "the sources were not found");
}

void TestLayering::formsMeetOnlyThroughTheFormSet()
{
    QStringList violations;
    for (const Source &s : std::as_const(m_sources)) {
        if (!isFormFolder(s.folder))
            continue;
        for (const QString &name : s.ownIncludes) {
            const QString folder = folderOf(name);
            if (isFormFolder(folder) && folder != s.folder)
                violations << s.path + QStringLiteral(" -> ") + name;
        }
    }
    QVERIFY2(violations.isEmpty(), qPrintable(violations.join(QLatin1Char('\n'))));
}

void TestLayering::lowerLayersNeverReachUp()
{
    // ui, host, platform and the core know nothing of the forms or the shell.
    QStringList violations;
    for (const Source &s : std::as_const(m_sources)) {
        const QString top = s.folder.section(QLatin1Char('/'), 0, 0);
        const bool lower = top == QLatin1String("ui") || top == QLatin1String("host")
                           || top == QLatin1String("platform") || isCore(s.folder);
        if (!lower)
            continue;
        for (const QString &name : s.ownIncludes) {
            const QString folder = folderOf(name);
            if (isFormFolder(folder) || folder == QLatin1String("app"))
                violations << s.path + QStringLiteral(" -> ") + name;
        }
    }
    QVERIFY2(violations.isEmpty(), qPrintable(violations.join(QLatin1Char('\n'))));
}

void TestLayering::noCircleBetweenFolders()
{
    QHash<QString, QSet<QString>> graph;
    for (const Source &s : std::as_const(m_sources)) {
        for (const QString &name : s.ownIncludes) {
            if (folderOf(name) != s.folder)
                graph[s.folder] << folderOf(name);
        }
    }
    const QStringList cycle = findCycle(graph);
    QVERIFY2(cycle.isEmpty(), qPrintable(cycle.join(QStringLiteral(" -> "))));
}

void TestLayering::noCircleBetweenClasses()
{
    // The exam window and its toolbar among them: the toolbar only asks.
    QHash<QString, QSet<QString>> graph;
    for (const Source &s : std::as_const(m_sources)) {
        for (const QString &name : s.ownIncludes) {
            if (unitOf(name) != unitOf(s.path))
                graph[unitOf(s.path)] << unitOf(name);
        }
    }
    const QStringList cycle = findCycle(graph);
    QVERIFY2(cycle.isEmpty(), qPrintable(cycle.join(QStringLiteral(" -> "))));
}

void TestLayering::coreIncludesNoWidget()
{
    const QSet<QString> widgets = widgetHeaders();
    QVERIFY2(widgets.contains(QStringLiteral("QWidget")), "Qt's widget headers were not found");
    QStringList violations;
    for (const Source &s : std::as_const(m_sources)) {
        if (!isCore(s.folder))
            continue;
        for (const QString &name : s.qtIncludes) {
            if (widgets.contains(name) || name.startsWith(QLatin1String("ui_")))
                violations << s.path + QStringLiteral(" -> ") + name;
        }
    }
    QVERIFY2(violations.isEmpty(), qPrintable(violations.join(QLatin1Char('\n'))));
}

void TestLayering::questionSwitchNeverWaitsInALoop()
{
    // A nested loop lets the candidate act in the middle of a switch: the
    // host reports by signal instead, and its callers react to that.
    static const QRegularExpression loop(QStringLiteral("QEventLoop|processEvents\\s*\\("));
    QStringList violations;
    for (const Source &s : std::as_const(m_sources)) {
        const QString top = s.folder.section(QLatin1Char('/'), 0, 0);
        if (top != QLatin1String("host") && top != QLatin1String("practice") && top != QLatin1String("exam"))
            continue;
        if (s.text.contains(loop))
            violations << s.path;
    }
    QVERIFY2(violations.isEmpty(), qPrintable(violations.join(QLatin1Char('\n'))));
}

// The checks above pass on a clean tree; here they must catch a bad one.
void TestLayering::theRulesSeeViolations()
{
    QHash<QString, QSet<QString>> graph;
    graph[QStringLiteral("exam/Tmnks3")] << QStringLiteral("exam/Tmnks4");
    graph[QStringLiteral("exam/Tmnks4")] << QStringLiteral("exam/logic/PaperWalk");
    QVERIFY(findCycle(graph).isEmpty());
    graph[QStringLiteral("exam/Tmnks4")] << QStringLiteral("exam/Tmnks3");
    QCOMPARE(findCycle(graph),
             (QStringList{QStringLiteral("exam/Tmnks3"), QStringLiteral("exam/Tmnks4"), QStringLiteral("exam/Tmnks3")}));
    QVERIFY(isCore(QStringLiteral("study/logic")) && isCore(QStringLiteral("data")));
    QVERIFY(!isCore(QStringLiteral("ui")));
    QVERIFY(widgetHeaders().contains(QStringLiteral("QPushButton")));
    QVERIFY(!widgetHeaders().contains(QStringLiteral("QString")));
}

QTEST_APPLESS_MAIN(TestLayering)
#include "test_layering.moc"
