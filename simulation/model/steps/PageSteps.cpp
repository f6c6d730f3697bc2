// Page setup and manual page breaks.
#include "Steps.h"

namespace velmora::formula::steps {

namespace {

const QStringList kPapers{QStringLiteral("A4"), QStringLiteral("A3"), QStringLiteral("B5"), QStringLiteral("Letter")};

} // namespace

bool pageStep(StepContext &ctx)
{
    const QStringList &w = ctx.words;
    Worksheet &ws = ctx.sheet();
    QString *const error = ctx.error;
    PageSetup p = ws.page;
    for (int i = 1; i < w.size(); ++i) {
        const qsizetype eq = w[i].indexOf(u'=');
        const QString k = w[i].left(eq);
        const QString v = eq < 0 ? QString() : w[i].mid(eq + 1);
        if (k == QLatin1String("orientation") && (v == QLatin1String("portrait") || v == QLatin1String("landscape"))) {
            p.orientation = v;
        } else if (k == QLatin1String("scale")) {
            bool ok = false;
            const int s = v.toInt(&ok);
            if (!ok || s < 10 || s > 400) return fail(error, QStringLiteral("缩放比例应在10%到400%之间"));
            p.scale = s;
        } else if (k == QLatin1String("paper") && kPapers.contains(v)) {
            p.paper = v;
        } else if (k == QLatin1String("margins")) {
            // top,bottom,left,right in cm, written as numbers; the default is no setting.
            QStringList cm;
            for (const QString &part : v.split(u',', Qt::SkipEmptyParts)) {
                const auto n = parseNumber(part.trimmed());
                if (!n || *n < 0 || *n > 50) return fail(error, QStringLiteral("页边距“%1”有误").arg(v));
                cm << QString::number(*n);
            }
            if (!cm.isEmpty() && cm.size() != 4) return fail(error, QStringLiteral("页边距要有上、下、左、右四个数"));
            p.margins = cm == QStringList{"2.5", "2.5", "1.9", "1.9"} ? QString() : cm.join(u',');
        } else if (k == QLatin1String("header")) {
            p.header = v;
        } else if (k == QLatin1String("footer")) {
            p.footer = v;
        } else if (k == QLatin1String("printarea")) {
            if (!v.isEmpty()) {
                const auto r = parseRange(v);
                if (!r || !ws.cells.contains(r->first) || !ws.cells.contains(r->last))
                    return fail(error, QStringLiteral("打印区域“%1”有误").arg(v));
                p.printArea = rangeName(*r);
            } else {
                p.printArea.clear();
            }
        } else if (k == QLatin1String("titlerows")) {
            QString t = v;
            t.remove(u'$');
            const auto rows = parseSpan(t, false);
            if (!t.isEmpty() && (!rows || rows->second >= ws.cells.rowCount()))
                return fail(error, QStringLiteral("顶端标题行“%1”有误").arg(v));
            p.titleRows = t.isEmpty() ? QString() : QStringLiteral("$%1:$%2").arg(parseSpan(t, false)->first + 1).arg(parseSpan(t, false)->second + 1);
        } else {
            return fail(error, QStringLiteral("页面设置“%1”有误").arg(w[i]));
        }
    }
    ws.page = p;
    return true;
}

bool pageBreakStep(StepContext &ctx)
{
    const QString &verb = ctx.words[0];
    const QStringList &w = ctx.words;
    Worksheet &ws = ctx.sheet();
    if (!ctx.needs(1)) return false;
    const auto span = parseSpan(w[1], false);
    if (!span || span->first == 0 || span->first >= ws.cells.rowCount()) return ctx.badRange(1);
    if (verb == QLatin1String("pagebreak"))
        ws.page.breaks.insert(span->first);
    else
        ws.page.breaks.erase(span->first);
    return true;
}

} // namespace velmora::formula::steps
