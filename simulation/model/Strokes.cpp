#include "Strokes.h"

#include "Collation.h"

#include <QHash>

namespace velmora::formula {

namespace {

const QHash<QChar, int> &strokeTable()
{
    // Characters grouped by their number of strokes.
    static const QHash<QChar, int> table = [] {
        const char *const groups[] = {
            /* 1 */ "一乙",
            /* 2 */ "丁卜刁二十七八九人入力乃了又几",
            /* 3 */ "于马万卫干门三上下大小山千川广子女己弓才义之久飞",
            /* 4 */ "王邓韦方毛孔尹文牛尤车井巴丰支元公云计戈乌亢区仇卞勾中五六天太午月日水火木文心手气长分化少斤风丹",
            /* 5 */ "冯田叶卢石付白龙史申兰左甘包宁艾司古皮乐邝丛冉帅玉平印母厉由边代北四生正用立半玄永冬功加东",
            /* 6 */ "刘孙朱许吕任江闫向汤邢安齐乔伍庄关毕成曲纪华祁牟阳农吉米全师仲匡伊权朴羊伏危戎衣阴尧闭那刚光同先任多好兴军伟池",
            /* 7 */ "李张陈杨吴何宋肖余杜苏沈陆汪邹邵严辛谷时连芦麦岑冷佟应闵佘劳位花豆初来芮但利冶束况邰狄迟沙巫杉志男秀芳君宏丽",
            /* 8 */ "周林罗郑金范孟武易庞欧单季苗尚宗苟和郎明官苑郁房卓国於居呼邸杭幸奉茅练岳英杰佳欣明",
            /* 9 */ "赵胡姚姜钟段侯贺郝施柳俞柯祝骆饶项娄宫费柏荆胥南封查闻茹修禹信战祖昝哈宣相郜洪思春秋美勇俊玲",
            /* 10 */ "徐郭高唐袁夏贾秦陶顾钱莫倪聂耿殷凌涂翁柴晏席桂党姬栾桑敖谈奚原栗班海索晋展宾卿容都浦晁诸家峰涛娟",
            /* 11 */ "黄梁曹龚常康章崔盛梅符戚隋商寇麻谌盘屠鹿逯隆银宿扈尉盖雪敏",
            /* 12 */ "谢韩彭曾董蒋程覃温葛鲁焦舒童喻储惠嵇湛景揭斯植富普敬辜强智琳斌婷",
            /* 13 */ "雷詹蓝路靳蒙鲍蒲滕解简褚窦甄虞楚鄢满阙裘雍廉阚楼新",
            /* 14 */ "蔡谭熊廖翟裴臧缪管赫慕漆鲜蔺静",
            /* 15 */ "潘黎樊颜",
            /* 16 */ "薛霍穆冀燕衡薄",
            /* 17 */ "魏戴鞠檀",
            /* 18 */ "瞿",
        };
        QHash<QChar, int> t;
        int strokes = 0;
        for (const char *group : groups) {
            ++strokes;
            for (const QChar c : QString::fromUtf8(group))
                t.insert(c, strokes);
        }
        return t;
    }();
    return table;
}

} // namespace

int strokeCount(QChar c)
{
    return strokeTable().value(c, 0);
}

int compareByStrokes(const QString &a, const QString &b)
{
    for (qsizetype i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] == b[i])
            continue;
        const int x = strokeCount(a[i]);
        const int y = strokeCount(b[i]);
        if (x != y && x > 0 && y > 0)
            return x < y ? -1 : 1;
        if ((x > 0) != (y > 0))
            return x > 0 ? -1 : 1;
        return compareText(QString(a[i]), QString(b[i]));
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

} // namespace velmora::formula
