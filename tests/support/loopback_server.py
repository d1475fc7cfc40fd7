"""A web server on 127.0.0.1 for the tests of web pages and the FRED reader.

Serves the files of a folder, a few broken replies, and the FRED service's
two requests from recorded replies (ROOT/fred/ID.series.xml and
ROOT/fred/ID.observations.xml), refusing any api_key but the one given.
Series whose ID begins with a word below are served as that word says:
STATUSnnn answers with HTTP status nnn, UNSIZED sends the reply without a
Content-Length and closes the connection after it, DRIP sends it two
bytes a second.
Prints its port on the first line of standard output, appends each request
line's path to the log file, and stops by itself after --lifetime seconds.

  loopback_server.py ROOT LOG [--tls] [--fred-key KEY] [--lifetime S]
"""
import argparse
import http.server
import os
import shutil
import ssl
import subprocess
import sys
import tempfile
import threading
import urllib.parse

FRED_UNKNOWN = (b'<?xml version="1.0" encoding="utf-8" ?>\n'
                b'<error code="400" message="Bad Request.  The series does not exist."/>\n')
FRED_BAD_KEY = (b'<?xml version="1.0" encoding="utf-8" ?>\n'
                b'<error code="400" message="Bad Request.  The value for variable api_key is not registered."/>\n')


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'

    def log_message(self, *args):
        pass

    def record(self):
        with self.server.log_lock, open(self.server.log_path, 'a') as log:
            log.write(self.path + '\n')

    def reply(self, status, body, length=None, headers=()):
        self.send_response(status)
        self.send_header('Content-Length', str(len(body) if length is None else length))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()

    def do_GET(self):
        self.record()
        parts = urllib.parse.urlsplit(self.path)
        path = urllib.parse.unquote(parts.path)
        query = urllib.parse.parse_qs(parts.query)
        if path == '/loop':
            return self.reply(302, b'', headers=[('Location', '/loop')])
        if path == '/to-file':
            return self.reply(302, b'', headers=[('Location', 'file:///etc/hostname')])
        if path == '/short':
            self.reply(200, b'a,b\n1,2\n', length=1000)
            self.close_connection = True
            return
        if path == '/huge':
            self.reply(200, b'x' * 1000, length=300 * 1000 * 1000)
            self.close_connection = True
            return
        if path == '/slow':
            self.send_response(200)
            self.send_header('Content-Length', '1000')
            self.end_headers()
            for _ in range(200):
                try:
                    self.wfile.write(b'x')
                    self.wfile.flush()
                except OSError:
                    break
                threading.Event().wait(0.05)
            self.close_connection = True
            return
        if path.startswith('/bytes/'):
            return self.send_bytes(int(path[len('/bytes/'):]))
        if path in ('/fred/series', '/fred/series/observations'):
            return self.fred(path, query)
        return self.send_file(path)

    def send_bytes(self, n):
        self.send_response(200)
        self.send_header('Content-Length', str(n))
        self.end_headers()
        block = (b'0123456789,' * 95 + b'\r\n') * 1000
        while n > 0:
            k = min(n, len(block))
            self.wfile.write(block[:k])
            n -= k

    def fred(self, path, query):
        key = query.get('api_key', [''])[0]
        if key != self.server.fred_key:
            return self.reply(400, FRED_BAD_KEY)
        series = query.get('series_id', [''])[0]
        kind = 'series' if path == '/fred/series' else 'observations'
        if series.startswith('STATUS'):
            return self.reply(int(series[6:9]), b'Service unavailable\n', headers=[('Retry-After', '60')])
        name = '/fred/%s.%s.xml' % (series, kind)
        if series.startswith('UNSIZED'):
            return self.send_unsized(self.file_bytes(name))
        if series.startswith('DRIP'):
            return self.send_drip(self.file_bytes(name))
        return self.send_file(name, FRED_UNKNOWN, 400)

    def file_bytes(self, path):
        with open(os.path.join(self.server.root, path.lstrip('/')), 'rb') as f:
            return f.read()

    def send_unsized(self, body):
        self.send_response(200)
        self.send_header('Connection', 'close')
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()
        self.close_connection = True

    def send_drip(self, body):
        self.send_response(200)
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        for i in range(0, len(body), 2):
            try:
                self.wfile.write(body[i:i + 2])
                self.wfile.flush()
            except OSError:
                break
            threading.Event().wait(1.0)
        self.close_connection = True

    def send_file(self, path, missing=b'Not found\n', status=404):
        full = os.path.normpath(os.path.join(self.server.root, path.lstrip('/')))
        if not full.startswith(self.server.root + os.sep) or not os.path.isfile(full):
            return self.reply(status, missing)
        with open(full, 'rb') as f:
            return self.reply(200, f.read())


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # a client that stops reading early (an error status, a limit) is no fault here


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('root')
    parser.add_argument('log')
    parser.add_argument('--tls', action='store_true')
    parser.add_argument('--fred-key', default='')
    parser.add_argument('--lifetime', type=float, default=120)
    args = parser.parse_args()

    server = Server(('127.0.0.1', 0), Handler)
    server.root = os.path.realpath(args.root)
    server.log_path = args.log
    server.log_lock = threading.Lock()
    server.fred_key = args.fred_key
    folder = None
    if args.tls:
        folder = tempfile.mkdtemp()
        cert, key = os.path.join(folder, 'cert.pem'), os.path.join(folder, 'key.pem')
        subprocess.run(['openssl', 'req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-keyout', key, '-out', cert,
                        '-days', '1', '-subj', '/CN=127.0.0.1', '-addext', 'subjectAltName=IP:127.0.0.1'],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    timer = threading.Timer(args.lifetime, server.shutdown)
    timer.daemon = True
    timer.start()
    try:
        server.serve_forever()
    finally:
        if folder:
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
