#!/usr/bin/python3
"""A dBase III table written by python3-dbf (Debian's python3-dbf): run
from this folder to rebuild it. version30.dbf is the same table with the
version byte 0x30, which the reader refuses; bad_number.dbf the same table
with the second PRICE made "12 units", which is no number."""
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

header_length = data[8] | data[9] << 8
record_length = data[10] | data[11] << 8
data[0] = 0x03
price = header_length + record_length + 1 + 8  # the flag and DAY come first
data[price:price + 14] = b'12 units'.rjust(14)
open('bad_number.dbf', 'wb').write(bytes(data))
