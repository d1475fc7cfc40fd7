#!/usr/bin/python3
"""Writes the MAT files of these programs with scipy.io.savemat: each holds
first a variable that is no numeric matrix (logical, sparse, text, a cell
array, a structure), then the numeric column x; complex.mat holds a complex
column z; columns.mat a logical column, then a 3 x 2 matrix m. Each file
is read back by scipy.io.loadmat.
Run from this folder: /usr/bin/python3 make_fixtures.py
"""
from collections import OrderedDict

import numpy as np
import scipy.io
import scipy.sparse

x = np.array([[1.5], [2.5], [3.5]])
firsts = OrderedDict([
    ("logical", np.array([[True], [False], [True]])),
    ("sparse", scipy.sparse.csc_matrix(np.array([[1.0, 0.0], [0.0, 2.0]]))),
    ("char", np.array(["abc"])),
    ("cell", np.array([[np.array([1.0]), "text"]], dtype=object)),
    ("struct", {"a": 1.0, "b": np.array([1, 2])}),
])
for kind, first in firsts.items():
    for compressed, suffix in ((False, ""), (True, "_z")):
        name = f"{kind}_first{suffix}.mat"
        scipy.io.savemat(name, OrderedDict([("first", first), ("x", x)]), do_compression=compressed)
        assert np.array_equal(scipy.io.loadmat(name)["x"], x), name

z = np.array([[1 + 2j], [3 - 1j]])
scipy.io.savemat("complex.mat", {"z": z})
assert np.array_equal(scipy.io.loadmat("complex.mat")["z"], z)
scipy.io.savemat("complex4.mat", {"z": z}, format="4")
assert np.array_equal(scipy.io.loadmat("complex4.mat")["z"], z)

m = np.array([[1.0, 10.0], [2.0, 20.0], [3.0, 30.0]])
scipy.io.savemat("columns.mat", OrderedDict([("flags", np.array([[True], [False], [True]])), ("m", m)]))
assert np.array_equal(scipy.io.loadmat("columns.mat")["m"], m)

# Several matrices for READ, which picks each array's matrix by its name:
# a logical first (never a matrix to read), a 2 x 3 matrix a, a column, a
# row, a symmetric 3 x 3 and a 2 x 2 that is not square-symmetric.
a = np.array([[1.0, 2.0, 3.0], [4.0, 5.0, 6.0]])
named = OrderedDict([
    ("flags", np.array([[True], [False]])),
    ("a", a),
    ("col", np.array([[10.5], [20.5], [30.5]])),
    ("row", np.array([[-1.0, -2.0, -3.0, -4.0]])),
    ("sym", np.array([[1.0, 2.0, 4.0], [2.0, 3.0, 5.0], [4.0, 5.0, 6.0]])),
    ("wide", np.array([[7.0, 8.0, 9.0], [1.0, 2.0, 3.0]])),
])
for compressed, name in ((False, "named.mat"), (True, "named_z.mat")):
    scipy.io.savemat(name, named, do_compression=compressed)
    back = scipy.io.loadmat(name)
    for key, value in named.items():
        assert np.array_equal(back[key], value), (name, key)

# A square matrix that is not symmetric, read into a SYMMETRIC array.
asym = np.array([[1.0, 9.0, 4.0], [2.0, 3.0, 5.0], [4.0, 5.0, 6.0]])
scipy.io.savemat("asym.mat", {"asym": asym})
assert np.array_equal(scipy.io.loadmat("asym.mat")["asym"], asym)

# Scalars read by name: s, and a and A (names differ only by case); a
# 2 x 3 x 2 array read whole, its two pages side by side (as MATLAB's
# reshape(cube, 2, []) gives them).
cube = np.arange(1.0, 13.0).reshape((2, 3, 2), order="F")
scalars = OrderedDict([("s", np.array([[7.5]])), ("a", np.array([[1.25]])), ("A", np.array([[-2.5]])),
                       ("cube", cube)])
scipy.io.savemat("scalars.mat", scalars)
back = scipy.io.loadmat("scalars.mat")
for key, value in scalars.items():
    assert np.array_equal(back[key], value), key
assert np.array_equal(back["cube"].reshape((2, 6), order="F"), np.arange(1.0, 13.0).reshape((2, 6), order="F"))
