#!/usr/bin/python3
"""Writes the fixtures of these tests with independent writers; run from
this folder to rebuild them.

quarters.csv     pandas to_csv: six quarterly rows out of date order
                 (2001Q1, Q3, Q2, Q4, 2002Q1, Q2); X is the quarter's number
                 counted from 2001Q1, Y = 10 X + 0.5.
quarters.xlsx    openpyxl: the same table, dates as date cells.
quarters.xls     LibreOffice: soffice --headless --convert-to xls of
                 quarters.xlsx (run with --libreoffice).
quarters.dif     LibreOffice: soffice --headless --convert-to dif of
                 quarter_texts.csv (dates as texts 2001Q3 ...), which
                 this script writes (run with --libreoffice).
quarters.dbf     python3-dbf: the same table with a D field.
swapped.csv      pandas to_csv: 116 monthly rows from 1992-01 with the
                 rows of 1995-05 and 1995-06 swapped; X is the month's
                 number counted from 1992-01.
repeated.csv     pandas to_csv: quarters out of order with 2001-04-01
                 twice (its second row holds X = 99).
panel.csv        pandas to_csv: two individuals of five years each, in
                 date order within each.
stata_*.dta      pandas to_stata (convert_dates): a first column of
                 %td, %tm, %tq or %ty dates and X counted from the first
                 period; stata_daily.dta holds business days out of
                 order; stata_monthly.dta is release 118 (the tagged
                 layout), the others release 114.
"""
import datetime
import os
import shutil
import subprocess
import sys

import dbf
import openpyxl
import pandas as pd

HERE = os.path.dirname(os.path.abspath(__file__))
os.chdir(HERE)

QUARTER_ORDER = [1, 3, 2, 4, 5, 6]


def quarter_start(n):
    """First day of quarter n, counted from 2001Q1 = 1."""
    return datetime.date(2001 + (n - 1) // 4, 3 * ((n - 1) % 4) + 1, 1)


def quarters_frame():
    return pd.DataFrame({
        'DATE': [pd.Timestamp(quarter_start(n)) for n in QUARTER_ORDER],
        'X': [float(n) for n in QUARTER_ORDER],
        'Y': [10.0 * n + 0.5 for n in QUARTER_ORDER],
    })


def write_csvs():
    frame = quarters_frame()
    frame.to_csv('quarters.csv', index=False, date_format='%Y-%m-%d')
    texts = frame.copy()
    texts['DATE'] = ['%dQ%d' % (d.year, (d.month - 1) // 3 + 1) for d in frame['DATE']]
    texts.to_csv('quarter_texts.csv', index=False)

    months = pd.date_range('1992-01-01', periods=116, freq='MS')
    x = list(range(1, 117))
    order = list(range(116))
    order[40], order[41] = order[41], order[40]
    pd.DataFrame({'DATE': [months[i] for i in order], 'X': [float(x[i]) for i in order]}).to_csv(
        'swapped.csv', index=False, date_format='%Y-%m-%d')

    rows = [(2, 2.0), (1, 1.0), (3, 3.0), (2, 99.0), (4, 4.0)]
    pd.DataFrame({'DATE': [pd.Timestamp(quarter_start(n)) for n, _ in rows],
                  'X': [v for _, v in rows]}).to_csv('repeated.csv', index=False, date_format='%Y-%m-%d')

    years = [pd.Timestamp(datetime.date(y, 1, 1)) for y in range(2001, 2006)]
    pd.DataFrame({'DATE': years + years, 'X': [float(i) for i in range(1, 11)]}).to_csv(
        'panel.csv', index=False, date_format='%Y-%m-%d')


def write_xlsx():
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.append(['DATE', 'X', 'Y'])
    for n in QUARTER_ORDER:
        sheet.append([datetime.datetime.combine(quarter_start(n), datetime.time()), float(n), 10.0 * n + 0.5])
    book.save('quarters.xlsx')


def write_dbf():
    if os.path.exists('quarters.dbf'):
        os.remove('quarters.dbf')
    table = dbf.Table('quarters.dbf', 'DATE D; X N(10,2); Y N(10,2)', dbf_type='db3')
    table.open(dbf.READ_WRITE)
    for n in QUARTER_ORDER:
        table.append((quarter_start(n), float(n), 10.0 * n + 0.5))
    table.close()


def write_stata():
    def write(name, kind, dates, values, version=114):
        frame = pd.DataFrame({'DATE': pd.to_datetime(dates), 'X': [float(v) for v in values]})
        frame.to_stata(name, write_index=False, convert_dates={'DATE': kind}, version=version)

    days = pd.bdate_range('2001-01-01', periods=7)
    order = [0, 1, 3, 2, 4, 5, 6]
    write('stata_daily.dta', 'td', [days[i] for i in order], [i + 1 for i in order])
    write('stata_monthly.dta', 'tm', pd.date_range('2001-11-01', periods=5, freq='MS'), range(1, 6), 118)
    write('stata_quarterly.dta', 'tq', pd.date_range('2001-07-01', periods=6, freq='QS'), range(1, 7))
    write('stata_yearly.dta', 'ty', pd.date_range('1998-01-01', periods=4, freq='YS'), range(1, 5))


def write_libreoffice():
    for source, kind, target in (('quarters.xlsx', 'xls', 'quarters.xls'),
                                 ('quarter_texts.csv', 'dif', 'quarters.dif')):
        subprocess.run(['soffice', '--headless', '--convert-to', kind, source], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        made = os.path.splitext(source)[0] + '.' + kind
        if made != target:
            shutil.move(made, target)


write_csvs()
write_xlsx()
write_dbf()
write_stata()
if '--libreoffice' in sys.argv:
    write_libreoffice()
