// 超链接, 批注 boxes, 符号 and drawing objects as a candidate works them, through the X server:
// Ctrl+K to a web page and to a place in the workbook (then one click on
// the link follows it to that sheet and cell), an e-mail link, 显示批注 from
// the cell's right-click menu, 视图→批注, and 插入→符号 / 特殊符号 typing
// into a cell. Each row is a question whose task the program judges.
#include "SimQuestion.h"
#include "XInput.h"

#include "platform/Platform.h"

#include <QTest>

#include <X11/keysym.h>

namespace xinput = velmora::test::xinput;

namespace {

// A cell's middle in the question's window (row 1-based).
QPoint cellCentre(int column, int row)
{
    return QPoint(34 + 72 * column + 36, 166 + 19 * (row - 1));
}

namespace platform = velmora::platform;

// `keysym` pressed in the dialog that has the keyboard; true once that dialog is gone.
bool closeDialogWith(unsigned keysym)
{
    const auto dialog = platform::keyboardFocusWindow();
    xinput::key(keysym);
    return QTest::qWaitFor([&] { return !xinput::isViewable(dialog); }, 5000);
}

// A second dialog took the keyboard from the first (`first`), outside the question's window.
bool nextDialog(quintptr first, quint32 window)
{
    return QTest::qWaitFor([&] {
        const auto focus = platform::keyboardFocusWindow();
        return focus && focus != first && xinput::isViewable(focus) && !platform::isWindowInside(focus, window);
    }, 5000);
}

void doubleClickAt(QPoint at)
{
    xinput::moveTo(at);
    xinput::press(Qt::LeftButton);
    xinput::release(Qt::LeftButton);
    xinput::press(Qt::LeftButton);
    xinput::release(Qt::LeftButton);
}

void keys(unsigned keysym, int times, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    for (int i = 0; i < times; ++i) {
        xinput::key(keysym, modifiers);
        xinput::settle(60);
    }
}

} // namespace

class TestPersonSimObjects : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void objects_data();
    void objects();

private:
    bool dialogOpens(const char *what);
    velmora::test::SimQuestion m_question;
};

void TestPersonSimObjects::initTestCase()
{
    QVERIFY2(xinput::available(), "needs an X display with XTest (run under xvfb-run)");
    const QString problem = m_question.prepare();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestPersonSimObjects::cleanup()
{
    m_question.stop();
}

bool TestPersonSimObjects::dialogOpens(const char *what)
{
    if (!xinput::waitForKeyboardToLeave(m_question.window())) {
        qWarning("%s did not open", what);
        return false;
    }
    xinput::settle(200);
    return true;
}

void TestPersonSimObjects::objects_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("start");  // [start] steps, one a line
    QTest::addColumn<QString>("expect"); // [expect] lines
    QTest::newRow("web page by Ctrl+K") << "web" << ""
                                        << "link 1!A1=address=http://www.example.cn;text=网站;tip=打开\n";
    QTest::newRow("place in the workbook, then followed by a click")
        << "place" << "" << "link 1!A1=sub=Sheet2!C3;text=网站\nview 2 selection=C3\n";
    QTest::newRow("e-mail with a subject") << "mail" << ""
                                           << "link 1!A1=address=mailto:wang@example.cn?subject=报表;text=网站\n";
    QTest::newRow("显示批注 from the right-click menu") << "showcomment" << "step=comment B2 请核对\n"
                                                       << "commentshow 1!B2=1\n";
    QTest::newRow("取消超链接 from the right-click menu") << "unlink" << "step=link A1 address=http://a.cn\n"
                                                         << "link 1!A1=\n";
    QTest::newRow("自选图形 drawn by dragging, its format opened by double-click") << "shape" << ""
                                                                              << "object 1 1=kind=rect\n";
    QTest::newRow("艺术字: a style, its text, face and bold") << "wordart" << ""
                                                            << "object 1 1=kind=wordart;text=春眠不觉晓;font=隶书;bold=1;style=3\n";
    QTest::newRow("符号 by its code") << "symbol" << "" << "cell 1!B3=★\n";
    QTest::newRow("特殊符号 from its 数学符号 page") << "special" << "" << "cell 1!B3=≈\n";
}

void TestPersonSimObjects::objects()
{
    QFETCH(QString, route);
    QFETCH(QString, start);
    QFETCH(QString, expect);
    QVERIFY(m_question.start(velmora::test::SimQuestion::taskFile(QStringLiteral("A1=网站\nB2=10\n"), expect, start)));
    if (route == QLatin1String("web")) {
        QVERIFY(m_question.nameBox(QStringLiteral("A1")));
        xinput::key(XK_k, Qt::ControlModifier);
        QVERIFY(dialogOpens("插入超链接"));
        xinput::key(XK_e, Qt::AltModifier); // 地址
        xinput::type(QStringLiteral("http://www.example.cn"));
        xinput::key(XK_p, Qt::AltModifier); // 屏幕提示…
        QVERIFY(dialogOpens("设置超链接屏幕提示"));
        xinput::type(QStringLiteral("打开"));
        xinput::settle(150);
        xinput::shot(QStringLiteral("dialog-hyperlink-tip"));
        QVERIFY(closeDialogWith(XK_Return));
        xinput::key(XK_e, Qt::AltModifier); // back in 地址: Return there is 确定
        xinput::settle(150);
        xinput::shot(QStringLiteral("dialog-hyperlink-web"));
        xinput::key(XK_Return);
    } else if (route == QLatin1String("place")) {
        QVERIFY(m_question.nameBox(QStringLiteral("A1")));
        QVERIFY(m_question.menuToDialog(QStringLiteral("II"))); // 插入→超链接
        xinput::key(XK_a, Qt::AltModifier); // 本文档中的位置
        xinput::settle(150);
        xinput::key(XK_c, Qt::AltModifier); // the places: Sheet1 is current
        xinput::key(XK_Down);
        xinput::key(XK_e, Qt::AltModifier); // 请键入单元格引用
        xinput::key(XK_a, Qt::ControlModifier);
        xinput::type(QStringLiteral("c3"));
        xinput::settle(150);
        xinput::shot(QStringLiteral("dialog-hyperlink-place"));
        QVERIFY(closeDialogWith(XK_Return));
        xinput::settle(300);
        xinput::shot(QStringLiteral("hyperlink-cell"));
        // Away from A1, then one click on the link follows it.
        QVERIFY(m_question.nameBox(QStringLiteral("D5")));
        xinput::clickAt(m_question.at(cellCentre(0, 1)));
    } else if (route == QLatin1String("mail")) {
        QVERIFY(m_question.nameBox(QStringLiteral("A1")));
        xinput::key(XK_k, Qt::ControlModifier);
        QVERIFY(dialogOpens("插入超链接"));
        xinput::key(XK_m, Qt::AltModifier); // 电子邮件地址
        xinput::settle(150);
        xinput::type(QStringLiteral("wang@example.cn"));
        xinput::key(XK_j, Qt::AltModifier);
        xinput::type(QStringLiteral("报表"));
        xinput::settle(150);
        xinput::shot(QStringLiteral("dialog-hyperlink-mail"));
        xinput::key(XK_Return);
    } else if (route == QLatin1String("showcomment")) {
        QVERIFY(m_question.nameBox(QStringLiteral("A1")));
        xinput::clickAt(m_question.at(cellCentre(1, 2)), Qt::RightButton);
        xinput::settle(300);
        xinput::key(XK_o); // 显示批注
        xinput::settle(300);
        xinput::shot(QStringLiteral("comment-shown"));
    } else if (route == QLatin1String("unlink")) {
        QVERIFY(m_question.nameBox(QStringLiteral("B5")));
        xinput::clickAt(m_question.at(cellCentre(0, 1)), Qt::RightButton);
        xinput::settle(300);
        xinput::key(XK_r); // 取消超链接
    } else if (route == QLatin1String("shape")) {
        QVERIFY(m_question.nameBox(QStringLiteral("A1")));
        const QList<QRect> before = xinput::popupsOnScreen();
        xinput::key(XK_i, Qt::AltModifier); // 插入→图片→自选图形: the palettes
        xinput::settle(150);
        xinput::key(XK_p);
        xinput::settle(150);
        xinput::key(XK_a);
        QRect palettes;
        QTRY_VERIFY((palettes = xinput::newMenu(before)).isValid());
        keys(XK_Down, 3); // 线条, 连接符, 基本形状
        xinput::key(XK_Right);
        xinput::settle(200);
        xinput::shot(QStringLiteral("autoshape-palette"));
        xinput::key(XK_Return); // its first shape, 矩形
        QTRY_VERIFY(!xinput::popupsOnScreen().contains(palettes));
        xinput::drag(m_question.at(cellCentre(1, 3)), m_question.at(cellCentre(3, 7)), Qt::LeftButton);
        xinput::settle(200);
        xinput::shot(QStringLiteral("autoshape-drawn"));
        const QPoint middle = (cellCentre(1, 3) + cellCentre(3, 7)) / 2;
        doubleClickAt(m_question.at(middle));
        QVERIFY(dialogOpens("设置自选图形格式"));
        xinput::shot(QStringLiteral("dialog-autoshape-format"));
        QVERIFY(closeDialogWith(XK_Escape));
    } else if (route == QLatin1String("wordart")) {
        QVERIFY(m_question.nameBox(QStringLiteral("B2")));
        QVERIFY(m_question.menuToDialog(QStringLiteral("IPW"))); // 插入→图片→艺术字
        keys(XK_Right, 2);
        xinput::shot(QStringLiteral("dialog-wordart-gallery"));
        const auto gallery = platform::keyboardFocusWindow();
        xinput::key(XK_Return);
        QVERIFY(nextDialog(gallery, m_question.window())); // 编辑"艺术字"文字
        xinput::type(QStringLiteral("春眠不觉晓"));
        xinput::key(XK_f, Qt::AltModifier);
        xinput::key(XK_a, Qt::ControlModifier);
        xinput::type(QStringLiteral("隶书"));
        keys(XK_Tab, 2); // past 字号 to B
        xinput::key(XK_space);
        xinput::settle(150);
        xinput::shot(QStringLiteral("dialog-wordart-text"));
        QVERIFY(closeDialogWith(XK_Return));
        xinput::settle(300);
        xinput::shot(QStringLiteral("wordart-drawn"));
    } else if (route == QLatin1String("symbol")) {
        QVERIFY(m_question.nameBox(QStringLiteral("B3")));
        QVERIFY(m_question.menuToDialog(QStringLiteral("IS"))); // 插入→符号
        xinput::key(XK_c, Qt::AltModifier); // 字符代码
        xinput::type(QStringLiteral("2605"));
        xinput::settle(150);
        xinput::shot(QStringLiteral("dialog-symbol"));
        QVERIFY(closeDialogWith(XK_Return)); // 插入: typed into B3
        xinput::clickAt(m_question.at(cellCentre(5, 10))); // another cell: the entry is made
    } else if (route == QLatin1String("special")) {
        QVERIFY(m_question.nameBox(QStringLiteral("B3")));
        QVERIFY(m_question.menuToDialog(QStringLiteral("IY"))); // 插入→特殊符号
        keys(XK_Tab, 5, Qt::ControlModifier); // to 数学符号
        xinput::shot(QStringLiteral("dialog-special-symbol"));
        QVERIFY(closeDialogWith(XK_Return));
        xinput::clickAt(m_question.at(cellCentre(5, 10)));
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_question.state(), QStringLiteral("已完成"), 10000);
}

QTEST_MAIN(TestPersonSimObjects)
#include "test_person_sim_objects.moc"
