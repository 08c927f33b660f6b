// Built-in maths: INT, FLOAT, FLOOR, CEILING, POW, MIN, MAX, and how their results print.
INT: {INT(3.7)} {INT(-3.7)} {INT(4)}.
FLOAT: {FLOAT(4)} {FLOAT(4) / 8} {FLOAT(2.5)}.
FLOOR: {FLOOR(3.7)} {FLOOR(-3.2)} {FLOOR(5)}.
CEILING: {CEILING(3.2)} {CEILING(-3.7)} {CEILING(5)}.
POW: {POW(2, 10)} {POW(2.5, 2)} {POW(9, 0.5)} {POW(2, -1)}.
MIN: {MIN(3, 8)} {MIN(2.5, 1)} {MIN(-1, -4)}.
MAX: {MAX(3, 8)} {MAX(2.5, 1)} {MAX(-1, -4)}.
Nested: {MAX(MIN(10, INT(7.9)), FLOOR(6.5))} {INT(FLOAT(7) / 2)}.
-> END
