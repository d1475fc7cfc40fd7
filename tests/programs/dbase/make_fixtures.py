#!/usr/bin/python3
"""A dBase III table written by python3-dbf (Debian's python3-dbf): run
from this folder to rebuild it. version30.dbf is the same table with the
version byte 0x30, which the reader refuses."""
import datetime

import dbf

table = dbf.Table('prices.dbf', 'DAY D; PRICE N(14,4); NAME C(10); QTY N(10,2)', dbf_type='db3')
table.open(dbf.READ_WRITE)
rows = [
    (datetime.date(2001, 3, 15), 101.2500, 'first', 7.5),
    (datetime.date(2001, 4, 15), -0.0625, 'second', None),
    (datetime.date(2001, 5, 15), 123456789.1234, 'third', -12.25),
]
for row in rows:
    table.append(row)
table.close()

data = bytearray(open('prices.dbf', 'rb').read())
data[0] = 0x30
open('version30.dbf', 'wb').write(bytes(data))
