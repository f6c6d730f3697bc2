#!/usr/bin/env python3
"""Expected values of the D-function rows in test_sim_functions.cpp that are
not documented examples, computed from the same trees without the sheet."""

trees = [  # Tree, Height, Age, Yield, Profit
    ("Apple", 18, 20, 14, 105), ("Pear", 12, 12, 10, 96), ("Cherry", 13, 14, 9, 105),
    ("Apple", 14, 15, 10, 75), ("Pear", 9, 8, 8, 76.8), ("Apple", 8, 9, 6, 45),
]
TREE, HEIGHT, AGE, YIELD, PROFIT = range(5)

starts_p = [t for t in trees if t[TREE].lower().startswith("p")]
print("DSUM profit P*", sum(t[PROFIT] for t in starts_p))
ch = [t for t in trees if t[TREE].lower().startswith("ch")]
print("DGET age Ch", ch[0][AGE] if len(ch) == 1 else "many")
any_row = [t for t in trees if t[TREE].lower().startswith("ch") or t[AGE] >= 15]
print("DCOUNT height Ch or age>=15", len(any_row))
print("DSUM yield Ch or age>=15", sum(t[YIELD] for t in any_row))
print("DCOUNTA tree profit=105", len([t for t in trees if t[PROFIT] == 105]))
print("DSUM yield all (empty Age condition)", sum(t[YIELD] for t in trees))
