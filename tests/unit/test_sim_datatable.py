#!/usr/bin/env python3
# Expected values of test_sim_datatable.cpp's tables, worked out apart from the
# sheet: B1 the rate, B2 the principal 10000, B3 the years, B4 =B2*(1+B1).
principal = 10000.0

def grow(rate, years):          # =B2*(1+B1)^B3
    return principal * (1 + rate) ** years

def interest(rate):             # =B2*B1*3
    return principal * rate * 3

def chained(rate):              # =B4*2, B4 =B2*(1+B1)
    return principal * (1 + rate) * 2

rates = [0.05, 0.06, 0.07, 0.08]
years = [1, 2, 3]
print("column table, E: grow(r, 3), F: interest(r), G: chained(r)")
for r in rates:
    print(r, repr(grow(r, 3)), repr(interest(r)), repr(chained(r)))
print("row table at B3=years, rate B1=0.05:", [repr(grow(0.05, y)) for y in years])
print("two-variable:")
for r in rates:
    print(r, [repr(grow(r, y)) for y in years])
print("after D2 -> 0.1:", repr(grow(0.1, 3)))
print("after B2 -> 20000:", repr(2 * grow(0.05, 3)))
