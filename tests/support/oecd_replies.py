"""SDMX-JSON replies of the OECD main-economic-indicators service for the
download's tests and benchmark, written from the layout such a reply has:
structure.dimensions.series (LOCATION, SUBJECT, MEASURE, FREQUENCY, each
with its values' ids and names), structure.dimensions.observation (the
periods) and dataSets[0].series, keyed by the dimension positions "l:s:m:f",
each with observations keyed by period position: [value, attributes...].

  oecd_replies.py ROOT SCENARIO   writes ROOT/sdmx-json/data/MEI/CODE...Q+M+A/all
                                  (scenarios: countries, hostile, cancel)
  oecd_replies.py --bench FILE    one reply of 2,000 monthly series of 600 months
"""
import json
import os
import sys

FREQUENCY_NAMES = {'M': 'Monthly', 'Q': 'Quarterly', 'A': 'Annual'}
SUBJECTS = [
    ('CPALTT01', 'Consumer Price Index > All items > Total > Total for the whole country, '
                 'every item and every region'),
    ('LRHUTTTT', 'Labour Force Survey - quarterly rates > Harmonised unemployment rate'),
    ('B6BLTT02', 'Balance of Payments > Current account balance as a share of GDP'),
    ('XTEXVA01', 'International Trade > Exports > Value (goods) > Total'),
]
MEASURES = [('IXOBSA', 'Index 2015=100, seasonally adjusted'), ('STSA', 'Level, rate or quantity s.a.')]
PERIODS = ([str(y) for y in range(1960, 1966)] + ['%d-Q%d' % (y, q) for y in (1960, 1961) for q in range(1, 5)] +
           ['1960-%02d' % m for m in range(1, 13)])
# (subject, measure, frequency, observations by period id; None is null)
SERIES = [
    (0, 0, 'A', {'1960': 50, '1961': 60}),
    (0, 0, 'M', {'1960-01': 1.5, '1960-02': None, '1960-03': 2.25}),
    (0, 0, 'Q', {'1960-Q1': 10}),
    (1, 1, 'A', {'1961': 5.5}),
    (1, 1, 'Q', {'1960-Q2': 7, '1960-Q3': 8}),
    (2, 1, 'A', {'1961': 100, '1963': 300}),
    (3, 1, 'M', {}),
]


def dimension(ident, values):
    return {'id': ident, 'name': ident.title(), 'values': [{'id': i, 'name': n} for i, n in values]}


def country(location, name, frequencies, fifth=False):
    """A reply with SERIES for one location; frequencies gives the order of
    the FREQUENCY values; fifth adds a dimension the download ignores."""
    dims = [dimension('LOCATION', [(location, name)]), dimension('SUBJECT', SUBJECTS),
            dimension('MEASURE', MEASURES), dimension('FREQUENCY', [(f, FREQUENCY_NAMES[f]) for f in frequencies])]
    if fifth:
        dims.append(dimension('UNIT', [('IDX', 'Index')]))
    series = {}
    for s, m, f, observations in SERIES:
        key = '0:%d:%d:%d' % (s, m, frequencies.index(f)) + (':0' if fifth else '')
        obs = {str(PERIODS.index(p)): [v, 0, None] for p, v in observations.items()}
        if f == 'M' and observations:
            obs['999'] = [5.0, 0, None]  # a period the list lacks
        series[key] = {'attributes': [0], 'observations': obs}
    # Written in reverse key order: the order of the document is no guide.
    series = dict(sorted(series.items(), reverse=True))
    return {'header': {'id': 'test'}, 'dataSets': [{'action': 'Information', 'series': series}],
            'structure': {'dimensions': {'series': dims,
                                         'observation': [dimension('TIME_PERIOD', [(p, p) for p in PERIODS])]}}}


def hostile():
    """One broken reply for each country code; a second valid country."""
    replies = {}
    r = country('AUS', 'Australia', 'MQA')
    r['structure']['dimensions']['series'][0]['values'][0]['id'] = {'x': 1}
    replies['AUS'] = r
    r = country('AUT', 'Austria', 'MQA')
    next(iter(r['dataSets'][0]['series'].values()))['observations']['0'] = ['1.5']
    replies['AUT'] = r
    r = country('BEL', 'Belgium', 'MQA')
    r['structure']['dimensions']['observation'][0]['values'][0]['id'] = '0'
    replies['BEL'] = r
    r = country('BGR', 'Bulgaria', 'MQA')
    r['structure']['dimensions']['observation'][0]['values'][1]['id'] = '10000-Q1'
    replies['BGR'] = r
    r = country('BRA', 'Brazil', 'MQA')
    r['dataSets'][0]['series']['0:9:0:0'] = {'observations': {'0': [1]}}
    replies['BRA'] = r
    r = country('CHE', 'Switzerland', 'MQA')
    r['structure']['dimensions']['series'][1]['id'] = 5
    replies['CHE'] = r
    r = country('CHL', 'Chile', 'MQA')
    next(iter(r['dataSets'][0]['series'].values()))['observations'] = [[1.0]]
    replies['CHL'] = r
    r = country('CHN', 'China', 'MQA')
    r['structure']['dimensions']['observation'][0]['values'][2]['id'] = 1962
    replies['CHN'] = r
    r = country('COL', 'Colombia', 'MQA')
    r['structure']['dimensions']['observation'][0]['values'][12]['id'] = '1960-13'
    replies['COL'] = r
    replies['USA'] = country('USA', 'United States', 'MQA', fifth=True)
    texts = {code: json.dumps(r) for code, r in replies.items()}
    texts['ARG'] = '{"structure": {"dimensions": {"series": ['       # cut short
    texts['CAN'] = '[' * 100000 + ']' * 100000                          # nested past any stack
    return texts


def write(root, code, text):
    folder = os.path.join(root, 'sdmx-json', 'data', 'MEI', code + '...Q+M+A')
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, 'all'), 'w') as f:
        f.write(text)


def bench(path):
    months = ['%d-%02d' % (1960 + i // 12, i % 12 + 1) for i in range(600)]
    subjects = [('S%07d' % i, 'Subject number %d > of the benchmark' % i) for i in range(1000)]
    dims = [dimension('LOCATION', [('USA', 'United States')]), dimension('SUBJECT', subjects),
            dimension('MEASURE', MEASURES), dimension('FREQUENCY', [('M', 'Monthly')])]
    series = {}
    for s in range(1000):
        for m in range(2):
            series['0:%d:%d:0' % (s, m)] = {
                'attributes': [0],
                'observations': {str(t): [round(100 + s * 0.001 + t * 0.37 + m, 6), 0, None] for t in range(600)}}
    reply = {'header': {'id': 'bench'}, 'dataSets': [{'action': 'Information', 'series': series}],
             'structure': {'dimensions': {'series': dims,
                                          'observation': [dimension('TIME_PERIOD', [(p, p) for p in months])]}}}
    with open(path, 'w') as f:
        json.dump(reply, f)


def main():
    if sys.argv[1] == '--bench':
        return bench(sys.argv[2])
    root, scenario = sys.argv[1], sys.argv[2]
    if scenario == 'countries':
        write(root, 'USA', json.dumps(country('USA', 'United States', 'MQA', fifth=True)))
        write(root, 'GBR', json.dumps(country('GBR', 'United Kingdom', 'AQM')))
        write(root, 'OECD', json.dumps(country('OECD', 'OECD - Total', 'QAM')))
    elif scenario == 'hostile':
        for code, text in hostile().items():
            write(root, code, text)
    elif scenario == 'cancel':
        for code in ('ARG', 'AUS', 'AUT'):
            write(root, code, json.dumps(country(code, code, 'MQA')))
    else:
        raise SystemExit('unknown scenario ' + scenario)


if __name__ == '__main__':
    main()
