// The layer rules of docs/architecture.md, read off the includes of src/:
// forms meet only through the form set, no two folders (and no two classes)
// include each other round a circle, and the widget-free core includes no
// widget header. And those of simulation/: each layer includes only itself
// and the layers below it, and none below the window includes Qt's widgets.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>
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


// The practice simulation's layers, bottom up; a layer may include only
// itself and those below it. Its own files include each other by plain name
// ("Workbook.h"), found through the include folders of the layers linked.
const QStringList kSimulationLayers{QStringLiteral("engine"), QStringLiteral("model"), QStringLiteral("tasks"),
                                    QStringLiteral("window")};

struct SimulationSource {
    QString path;            // relative to simulation/, e.g. "model/steps/CellSteps.cpp"
    QString layer;           // "engine", "model", "tasks", "window", "launcher"
    QStringList ownIncludes; // quoted includes, as written
    QStringList qtIncludes;  // <...> includes
};

QList<SimulationSource> readSimulationSources()
{
    const QDir root(qEnvironmentVariable("VELMORA_LAYERING_SIMULATION", QStringLiteral(VELMORA_SIMULATION_DIR)));
    QList<SimulationSource> sources;
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*([<\"])([^>\"]+)[>\"]"));
    QDirIterator it(root.path(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        SimulationSource source;
        source.path = root.relativeFilePath(path);
        source.layer = source.path.section(QLatin1Char('/'), 0, 0);
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch m = include.match(line);
            if (!m.hasMatch())
                continue;
            (m.captured(1) == QLatin1String("<") ? source.qtIncludes : source.ownIncludes) << m.captured(2);
        }
        sources << source;
    }
    return sources;
}

// The layer a quoted include of `from` reaches: the including file's own
// folder first, as the compiler looks, then every layer's folder; "src" for
// a file of the trainer's src/; empty for none of ours.
QString includedLayer(const QList<SimulationSource> &sources, const SimulationSource &from, const QString &name)
{
    QSet<QString> paths;
    for (const SimulationSource &s : sources)
        paths << s.path;
    const QString beside = QDir::cleanPath(QFileInfo(from.path).path() + QLatin1Char('/') + name);
    if (paths.contains(beside))
        return beside.section(QLatin1Char('/'), 0, 0);
    for (const QString &layer : kSimulationLayers) {
        if (paths.contains(layer + QLatin1Char('/') + name))
            return layer;
    }
    if (name.contains(QLatin1Char('/')) && QFileInfo::exists(QStringLiteral(VELMORA_SOURCE_DIR "/") + name))
        return QStringLiteral("src");
    return {};
}

// "model/Workbook.cpp -> Dialogs.h (window)" for every include a layer may not make.
QStringList simulationViolations(const QList<SimulationSource> &sources, const QSet<QString> &forbiddenQt)
{
    QStringList violations;
    for (const SimulationSource &s : sources) {
        const qsizetype level = kSimulationLayers.indexOf(s.layer);
        const bool window = s.layer == QLatin1String("window");
        for (const QString &name : s.ownIncludes) {
            const QString to = includedLayer(sources, s, name);
            if (to.isEmpty() || window)
                continue;
            // The launcher is a program of its own: it includes nothing of ours.
            const bool allowed = level >= 0 && kSimulationLayers.indexOf(to) >= 0 && kSimulationLayers.indexOf(to) <= level;
            if (!allowed)
                violations << QStringLiteral("%1 -> %2 (%3)").arg(s.path, name, to);
        }
        if (window)
            continue;
        for (const QString &name : s.qtIncludes) {
            if (forbiddenQt.contains(name) || name.startsWith(QLatin1String("ui_")))
                violations << QStringLiteral("%1 -> <%2>").arg(s.path, name);
        }
    }
    return violations;
}

// Every header of Qt's Gui and Widgets modules: the layers below the window
// link Qt Core only.
QSet<QString> guiHeaders()
{
    QSet<QString> names;
    for (const QString &module : {QStringLiteral("QtGui"), QStringLiteral("QtWidgets")}) {
        const QDir dir(QLibraryInfo::path(QLibraryInfo::HeadersPath) + QLatin1Char('/') + module);
        for (const QString &name : dir.entryList(QDir::Files))
            names << name << module + QLatin1Char('/') + name;
        names << module;
    }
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
    void simulationLayersIncludeOnlyBelow();
    void theRulesSeeViolations();
    void theSimulationRulesSeeViolations_data();
    void theSimulationRulesSeeViolations();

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

void TestLayering::simulationLayersIncludeOnlyBelow()
{
    const QList<SimulationSource> sources = readSimulationSources();
    QStringList layers;
    for (const SimulationSource &s : sources)
        layers << s.layer;
    for (const QString &layer : kSimulationLayers)
        QVERIFY2(layers.contains(layer), qPrintable(QStringLiteral("no sources of simulation/") + layer));
    const QSet<QString> gui = guiHeaders();
    QVERIFY2(gui.contains(QStringLiteral("QWidget")) && gui.contains(QStringLiteral("QPainter")),
             "Qt's widget and gui headers were not found");
    const QStringList violations = simulationViolations(sources, gui);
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

void TestLayering::theSimulationRulesSeeViolations_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("include");
    QTest::addColumn<bool>("allowed");
    auto row = [](const char *name, const char *path, const char *include, bool allowed) {
        QTest::newRow(name) << QString::fromLatin1(path) << QString::fromLatin1(include) << allowed;
    };
    row("engine own", "engine/Parser.cpp", "\"Sheet.h\"", true);
    row("engine up to model", "engine/Sheet.cpp", "\"Workbook.h\"", false);
    row("model down to engine", "model/steps/CellSteps.cpp", "\"Sheet.h\"", true);
    row("model step beside", "model/steps/CellSteps.cpp", "\"Steps.h\"", true);
    row("model up to tasks", "model/Workbook.cpp", "\"Task.h\"", false);
    row("model up to window", "model/steps/CellSteps.cpp", "\"Dialogs.h\"", false);
    row("model up by a path", "model/Workbook.cpp", "\"../window/Dialogs.h\"", false);
    row("model into src", "model/Workbook.cpp", "\"platform/Platform.h\"", false);
    row("tasks down to model", "tasks/Task.cpp", "\"Workbook.h\"", true);
    row("tasks up to window", "tasks/Task.cpp", "\"SheetView.h\"", false);
    row("window to all", "window/QuestionWindow.cpp", "\"Task.h\"", true);
    row("window into src", "window/main.cpp", "\"platform/Platform.h\"", true);
    row("engine widget", "engine/Value.cpp", "<QWidget>", false);
    row("model painter", "model/Workbook.cpp", "<QPainter>", false);
    row("tasks widgets module", "tasks/Task.cpp", "<QtWidgets/QLabel>", false);
    row("model core", "model/Workbook.cpp", "<QRegularExpression>", true);
    row("window widget", "window/SheetView.cpp", "<QTableView>", true);
}

void TestLayering::theSimulationRulesSeeViolations()
{
    QFETCH(QString, path);
    QFETCH(QString, include);
    QFETCH(bool, allowed);
    // A small tree of the simulation with one file that includes `include`.
    QList<SimulationSource> sources;
    for (const char *file : {"engine/Parser.cpp", "engine/Sheet.h", "engine/Sheet.cpp", "engine/Value.cpp", "model/Workbook.h",
                             "model/Workbook.cpp", "model/Steps.h", "model/steps/CellSteps.cpp", "tasks/Task.h", "tasks/Task.cpp",
                             "window/Dialogs.h", "window/SheetView.h", "window/SheetView.cpp", "window/QuestionWindow.cpp",
                             "window/main.cpp"}) {
        SimulationSource s;
        s.path = QString::fromLatin1(file);
        s.layer = s.path.section(QLatin1Char('/'), 0, 0);
        sources << s;
    }
    auto it = std::find_if(sources.begin(), sources.end(), [&](const SimulationSource &s) { return s.path == path; });
    QVERIFY(it != sources.end());
    if (include.startsWith(QLatin1Char('<')))
        it->qtIncludes << include.mid(1, include.size() - 2);
    else
        it->ownIncludes << include.mid(1, include.size() - 2);
    const QStringList violations = simulationViolations(sources, guiHeaders());
    QCOMPARE(violations.isEmpty(), allowed);
}

QTEST_APPLESS_MAIN(TestLayering)
#include "test_layering.moc"
