# Expected values of test_sim_consolidate's function table: 乙's 二月 gathers 40 and 1,
# 甲's 一月 10 alone.
import statistics as st
both, single = [40, 1], [10]
for name, f in [("stdev", st.stdev), ("stdevp", st.pstdev), ("var", st.variance), ("varp", st.pvariance),
                ("average", st.mean)]:
    out = []
    for data in (both, single):
        try:
            out.append("%.10g" % f(data))
        except st.StatisticsError:
            out.append("#DIV/0!")
    print(name, *out)
