#!/usr/bin/python3
# Prints, with numpy, the values own_transpose_products.zpf displays:
# A@A.T and A.T@A of the arrays that program fills, in its formats.
import numpy as np

i = np.arange(1, 4)[:, None]
j = np.arange(1, 6)[None, :]
a = np.sin(1.3 * i + 0.7 * j * j) - 0.2 * i
for m in (a @ a.T, a.T @ a):
    for r in range(m.shape[0]):
        print(' '.join('%.10f' % m[r, c] for c in range(r + 1)))

i = np.arange(1, 201)[:, None]
j = np.arange(1, 51)[None, :]
b = ((37 * i + 101 * j) % 211 - 105) / 64.0
p, q = b @ b.T, b.T @ b
print(' '.join('%.6f' % x for x in (p[0, 0], p[199, 0], p[136, 58], p[58, 136], p.sum(), np.trace(p))))
print(' '.join('%.6f' % x for x in (q[0, 0], q[49, 0], q[16, 32], q[32, 16], q.sum(), np.trace(q))))
