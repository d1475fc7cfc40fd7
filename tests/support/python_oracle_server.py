"""Runs the oracle tests' Python scripts in children of one interpreter that
has imported numpy, scipy and statsmodels already: importing them costs a
second or two, which each of some hundreds of scripts would pay again.

Started by the first test that needs it (tests/support/oracle.cpp), on an
abstract Unix socket named on the command line; gone after a while without
requests. A request sends three descriptors (the script's standard input,
output and error) and then, after an eight-byte length, the script's path,
the working folder and the environment, separated by NUL bytes. The server
answers one byte once it has the request, and the exit status (four bytes)
when the script has finished. Each script runs as `python3 script` would:
in a fresh __main__, with its own folder first on the module path.
"""
import array
import gc
import io
import os
import runpy
import select
import signal
import socket
import struct
import sys
import traceback

IDLE_SECONDS = 30


def receive_exactly(conn, count):
    data = b""
    while len(data) < count:
        chunk = conn.recv(count - len(data))
        if not chunk:
            raise ConnectionError("request cut short")
        data += chunk
    return data


def receive_request(conn):
    fds = array.array("i")
    header, ancillary, _, _ = conn.recvmsg(8, socket.CMSG_SPACE(3 * fds.itemsize))
    for level, kind, data in ancillary:
        if level == socket.SOL_SOCKET and kind == socket.SCM_RIGHTS:
            fds.frombytes(data[: len(data) - (len(data) % fds.itemsize)])
    if len(fds) != 3:
        raise ConnectionError("expected three descriptors")
    header += receive_exactly(conn, 8 - len(header))
    (length,) = struct.unpack("<Q", header)
    fields = receive_exactly(conn, length).decode("utf-8", "surrogateescape").split("\0")
    return list(fds), fields[0], fields[1], fields[2:]


def run_script(fds, script, folder, environment):
    """In the child that runs the script: never returns."""
    code = 1
    try:
        for target, fd in enumerate(fds):
            os.dup2(fd, target)
            os.close(fd)
        os.chdir(folder)
        os.environ.clear()
        for entry in environment:
            name, _, value = entry.partition("=")
            if name:
                os.environ[name] = value
        encoding, errors = sys.stdout.encoding, sys.stdout.errors
        sys.stdin = io.TextIOWrapper(io.FileIO(0, "r", closefd=False), encoding=encoding, errors=errors)
        sys.stdout = io.TextIOWrapper(io.FileIO(1, "w", closefd=False), encoding=encoding, errors=errors)
        sys.stderr = io.TextIOWrapper(io.FileIO(2, "w", closefd=False), encoding=encoding,
                                      errors="backslashreplace", line_buffering=True)
        sys.argv = [script]
        sys.path[0] = os.path.dirname(os.path.abspath(script))
        try:
            runpy.run_path(script, run_name="__main__")
            code = 0
        except SystemExit as stop:
            if stop.code is None:
                code = 0
            elif isinstance(stop.code, int):
                code = stop.code
            else:
                print(stop.code, file=sys.stderr)
                code = 1
        except BaseException:
            # As python3 would show it: from the script's frames on.
            kind, error, frames = sys.exc_info()
            while frames is not None and frames.tb_frame.f_code.co_filename != script:
                frames = frames.tb_next
            traceback.print_exception(kind, error, frames)
            code = 1
        sys.stdout.flush()
        sys.stderr.flush()
    finally:
        os._exit(code & 0xFF)


def start(conn, listener, wakeup, running):
    """Takes one request and starts its script in a child."""
    try:
        # An abstract socket has no file permissions: only the user who
        # started the server may have scripts run.
        credentials = conn.getsockopt(socket.SOL_SOCKET, socket.SO_PEERCRED, struct.calcsize("3i"))
        if struct.unpack("3i", credentials)[1] != os.getuid():
            raise ConnectionError("another user")
        conn.settimeout(60)
        fds, script, folder, environment = receive_request(conn)
        conn.sendall(b"\1")
    except OSError:
        conn.close()
        return
    runner = os.fork()
    if runner == 0:
        signal.set_wakeup_fd(-1)
        signal.signal(signal.SIGCHLD, signal.SIG_DFL)
        for other in (conn, listener):
            other.close()
        for fd in wakeup:
            os.close(fd)
        run_script(fds, script, folder, environment)
    for fd in fds:
        os.close(fd)
    running[runner] = conn


def answer_finished(running):
    """Sends each finished script's exit status to its test."""
    while running:
        runner, raw = os.waitpid(-1, os.WNOHANG)
        if runner == 0:
            return
        conn = running.pop(runner, None)
        if conn is None:
            continue
        status = os.waitstatus_to_exitcode(raw)
        try:
            conn.sendall(struct.pack("<i", status if status >= 0 else 128 - status))
        except OSError:
            pass
        conn.close()


def main():
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        listener.bind("\0" + sys.argv[1])
    except OSError:
        return  # another test started one first
    listener.listen(64)
    # The tests' usual imports, once; a module not installed is left to
    # the tests that ask for it.
    for module in ("numpy", "scipy", "scipy.linalg", "scipy.optimize", "scipy.special", "scipy.stats",
                   "scipy.signal", "scipy.integrate", "statsmodels.api", "statsmodels.tsa.api",
                   "statsmodels.tsa.stattools", "statsmodels.tsa.arima_process",
                   "statsmodels.tsa.statespace.sarimax"):
        try:
            __import__(module)
        except Exception:
            pass
    # What is imported stays out of the children's garbage collections,
    # which would otherwise walk (and copy) all of it.
    gc.freeze()
    # A finished child wakes the loop through this pipe.
    wakeup = os.pipe()
    os.set_blocking(wakeup[1], False)
    signal.set_wakeup_fd(wakeup[1])
    signal.signal(signal.SIGCHLD, lambda *_: None)
    running = {}
    while True:
        ready, _, _ = select.select([listener, wakeup[0]], [], [], IDLE_SECONDS)
        if not ready and not running:
            return
        if wakeup[0] in ready:
            os.read(wakeup[0], 512)
        answer_finished(running)
        if listener in ready:
            conn, _ = listener.accept()
            start(conn, listener, wakeup, running)


if __name__ == "__main__":
    main()
