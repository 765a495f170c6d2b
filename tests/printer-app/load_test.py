#!/usr/bin/env python3
"""The printer application under load, stopped and killed in the middle.

16 IPP clients send 400 jobs, PDF and PostScript in turn, to two printers of one
wqseries-printer-app. When a third of them are accepted the application is stopped with its
`shutdown` sub-command, when two thirds are, it is killed (SIGKILL); each time it is started
again on the same port and state. Then:
- every accepted job (its client got a job-id) ends completed, or aborted with a
  job-state-message saying why; none is lost or canceled;
- every completed job reached its device exactly once, whole; no job reached a device twice;
- nothing stays in the spool.

The clients hold their requests while the `shutdown` sub-command runs (none is in flight
while the server stops): PAPPL 1.3.1 frees its printers at the end of a shutdown while its
client threads may still be serving requests, a use-after-free (papplSystemDelete against
papplSystemFindPrinter in _papplClientProcessIPP) that AddressSanitizer catches and that answers
a Print-Job "client-error-not-found" meanwhile. The SIGKILL comes with requests in flight.

A client whose answer was lost (the server went away in the middle of its request) does not
resend blindly: it looks its job up by its job-name, unique to each job, and resends only when the
server has no such job, as a well-behaved client does. The figures are printed at the end.

Usage: load_test.py APP WORK_DIR DOCUMENT_PS
"""
import http.client
import os
import re
import signal
import socket
import struct
import subprocess
import sys
import threading
import time

CLIENTS = 16
JOBS = 400
PRINTERS = ("office", "annex")
STOP_AT, KILL_AT = JOBS // 3, 2 * JOBS // 3
# Seconds for the whole run; a stuck job fails. Far above its usual 15 s (45 s under the
# sanitizers), and above the 140-170 s it takes under the sanitizers on two busy cores.
DEADLINE = 480

# IPP: the few operations, tags and statuses the clients use.
PRINT_JOB, GET_JOB_ATTRIBUTES, GET_JOBS = 0x0002, 0x0009, 0x000A
OPERATION_GROUP, JOB_GROUP, END = 0x01, 0x02, 0x03
INTEGER, ENUM, NAME, KEYWORD, URI, CHARSET, LANGUAGE, MIME = (
    0x21, 0x23, 0x42, 0x44, 0x45, 0x47, 0x48, 0x49)
NOT_FOUND = 0x0406
# Refusals of the moment (a server shutting down refuses new jobs): asked again later.
TRY_AGAIN = {0x0502, 0x0505, 0x0506, 0x0507}
ENDED = {7: "canceled", 8: "aborted", 9: "completed"}


def attribute(tag, name, *values):
    out = b""
    for i, value in enumerate(values):
        key = name.encode() if i == 0 else b""
        data = struct.pack(">i", value) if tag in (INTEGER, ENUM) else value.encode()
        out += struct.pack(">BH", tag, len(key)) + key + struct.pack(">H", len(data)) + data
    return out


def request(operation, request_id, printer_uri, *attributes):
    return (struct.pack(">HHi", 0x0200, operation, request_id) + bytes([OPERATION_GROUP]) +
            attribute(CHARSET, "attributes-charset", "utf-8") +
            attribute(LANGUAGE, "attributes-natural-language", "en") +
            attribute(URI, "printer-uri", printer_uri) +
            attribute(NAME, "requesting-user-name", "load") + b"".join(attributes) +
            bytes([END]))


def parse(body):
    """The status and the job groups of a response: [{name: value}], values as int or str."""
    status = struct.unpack(">H", body[2:4])[0]
    groups, current, name, at = [], None, "", 8
    while at < len(body):
        tag = body[at]
        at += 1
        if tag == END:
            break
        if tag < 0x10:  # a new group
            current = {} if tag == JOB_GROUP else None
            if current is not None:
                groups.append(current)
            continue
        length = struct.unpack(">H", body[at:at + 2])[0]
        key = body[at + 2:at + 2 + length].decode()
        at += 2 + length
        length = struct.unpack(">H", body[at:at + 2])[0]
        data = body[at + 2:at + 2 + length]
        at += 2 + length
        name = key or name
        if current is not None and key:
            current[name] = (struct.unpack(">i", data)[0] if tag in (INTEGER, ENUM) and length == 4
                             else data.decode(errors="replace"))
    return status, groups


class Server:
    """The application: its process, started and stopped by its pid, on one port and state."""

    def __init__(self, app, work):
        self.app, self.work, self.process = app, work, None
        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            self.port = probe.getsockname()[1]
        home = os.path.join(work, "home")
        tmp = os.path.join(work, "tmp")
        for folder in (home, tmp):
            os.makedirs(folder, exist_ok=True)
        self.env = dict(os.environ, HOME=home, XDG_STATE_HOME=os.path.join(work, "state"),
                        XDG_CONFIG_HOME=os.path.join(work, "config"), XDG_RUNTIME_DIR=tmp,
                        XDG_CACHE_HOME=tmp, XDG_DATA_HOME=tmp, TMPDIR=tmp, SNAP_COMMON=tmp)
        self.env.pop("CUPS_SERVER", None)
        if self.env.get("ASAN_OPTIONS"):
            self.env["ASAN_OPTIONS"] += ":fast_unwind_on_malloc=0"
        self.spool = os.path.join(work, "state", "wqseries-printer-app", "spool")
        self.starts = 0

    def start(self):
        self.starts += 1
        log = open(os.path.join(self.work, "server-%d.out" % self.starts), "wb")
        self.process = subprocess.Popen(
            [self.app, "server", "-o", "server-port=%d" % self.port, "-o", "log-level=info",
             "-o", "log-file=" + os.path.join(self.work, "app.log")],
            env=self.env, stdout=log, stderr=subprocess.STDOUT)
        log.close()
        # Ready when it takes connections on its port and on the domain socket its sub-commands
        # use (a sub-command that finds no server would start a private one of its own).
        domain_socket = os.path.join(self.env["SNAP_COMMON"], "wqseries-printer-app.sock")
        deadline = time.monotonic() + 60  # a loaded machine under the sanitizers is slow
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise SystemExit("FAIL: the application ended at start")
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                with socket.socket(socket.AF_UNIX) as local:
                    local.connect(domain_socket)
                return
            except OSError:
                time.sleep(0.05)
        raise SystemExit("FAIL: the application did not start")

    def command(self, *args):
        return subprocess.run([self.app, *args], env=self.env, capture_output=True, text=True,
                              timeout=60)

    def wait_ended(self, what):
        try:
            return self.process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise SystemExit("FAIL: the application did not end after " + what)

    def stop(self):
        if self.process is not None and self.process.poll() is None:
            self.process.terminate()
            return self.wait_ended("SIGTERM")
        return self.process.returncode if self.process is not None else 0


class Gate:
    """Held shut while the server shuts down: requests wait, and it shuts once none is in flight."""

    def __init__(self):
        self.condition = threading.Condition()
        self.shut, self.in_flight = False, 0

    def enter(self):
        with self.condition:
            self.condition.wait_for(lambda: not self.shut)
            self.in_flight += 1

    def leave(self):
        with self.condition:
            self.in_flight -= 1
            self.condition.notify_all()

    def close(self):
        with self.condition:
            self.shut = True
            self.condition.wait_for(lambda: self.in_flight == 0)

    def open(self):
        with self.condition:
            self.shut = False
            self.condition.notify_all()


class Client(threading.Thread):
    """One IPP client: sends its jobs one after the other and follows each to its end."""

    def __init__(self, number, port, documents, figures, gate):
        super().__init__(daemon=True)
        self.number, self.port, self.documents, self.figures = number, port, documents, figures
        self.gate = gate
        self.connection, self.request_id = None, 0
        self.results = {}  # job name: (printer, job-id, final state, message) or an error text

    def ask(self, printer, body):
        """The response's status and job groups, or None when no answer came. A refusal of the
        moment is asked again."""
        while time.monotonic() < self.figures.deadline:
            self.request_id += 1
            data = body(self.request_id, "ipp://127.0.0.1:%d/ipp/print/%s" % (self.port, printer))
            self.gate.enter()
            try:
                if self.connection is None:
                    self.connection = http.client.HTTPConnection("127.0.0.1", self.port,
                                                                 timeout=30)
                self.connection.request("POST", "/ipp/print/" + printer, data,
                                        {"Content-Type": "application/ipp"})
                response = self.connection.getresponse()
                answer = response.read()
                if response.status != 200:
                    raise OSError("HTTP %d" % response.status)
                answer = parse(answer)
            except (OSError, http.client.HTTPException, struct.error):
                if self.connection is not None:
                    self.connection.close()
                self.connection = None
                time.sleep(0.1)  # the server is away: ask again in a moment
                return None
            finally:
                self.gate.leave()
            if answer[0] not in TRY_AGAIN:
                return answer
            time.sleep(0.1)
        return None

    def find_by_name(self, printer, name):
        """The id of the server's job named `name`, 0 when it has none; None without an answer."""
        answer = self.ask(printer, lambda rid, uri: request(
            GET_JOBS, rid, uri, attribute(KEYWORD, "which-jobs", "all"),
            attribute(KEYWORD, "requested-attributes", "job-id", "job-name")))
        if answer is None:
            return None
        return next((job["job-id"] for job in answer[1] if job.get("job-name") == name), 0)

    def submit(self, printer, name, format, document):
        while time.monotonic() < self.figures.deadline:
            answer = self.ask(printer, lambda rid, uri: request(
                PRINT_JOB, rid, uri, attribute(NAME, "job-name", name),
                attribute(MIME, "document-format", format)) + document)
            if answer is not None:
                if answer[0] >= 0x0400 or not answer[1]:
                    return "refused with status 0x%04x" % answer[0]
                return answer[1][0]["job-id"]
            # No answer: the server may have taken the job before it went away.
            found = None
            while found is None and time.monotonic() < self.figures.deadline:
                found = self.find_by_name(printer, name)
            if found:
                self.figures.count("answers lost, job found by name")
                return found
            self.figures.count("answers lost, job not on the server, sent again")
        return "never accepted"

    def follow(self, printer, job_id):
        while time.monotonic() < self.figures.deadline:
            answer = self.ask(printer, lambda rid, uri: request(
                GET_JOB_ATTRIBUTES, rid, uri, attribute(INTEGER, "job-id", job_id),
                attribute(KEYWORD, "requested-attributes", "job-state", "job-state-message")))
            if answer is not None:
                if answer[0] == NOT_FOUND:
                    return "lost", ""
                job = answer[1][0] if answer[1] else {}
                if job.get("job-state") in ENDED:
                    return ENDED[job["job-state"]], job.get("job-state-message", "")
                time.sleep(0.1)
        return "stuck", ""

    def run(self):
        for index in range(self.number, JOBS, CLIENTS):
            name = "load-%03d" % index
            printer = PRINTERS[index % 2]
            format, document = self.documents[(index // 2) % 2]
            job_id = self.submit(printer, name, format, document)
            if isinstance(job_id, str):
                self.results[name] = job_id
                continue
            self.figures.accepted()
            state, message = self.follow(printer, job_id)
            self.results[name] = (printer, job_id, state, message)


class Figures:
    def __init__(self):
        self.lock = threading.Lock()
        self.counts, self.accepted_jobs = {}, 0
        self.deadline = time.monotonic() + DEADLINE

    def count(self, what):
        with self.lock:
            self.counts[what] = self.counts.get(what, 0) + 1

    def accepted(self):
        with self.lock:
            self.accepted_jobs += 1


def device_prints(folders):
    """Job name: [whole?] for every file the devices got (each file carries its job's title)."""
    prints = {}
    for folder in folders:
        for entry in os.listdir(folder):
            with open(os.path.join(folder, entry), "rb") as file:
                data = file.read()
            title = re.search(rb"^%%Title: \(?(load-\d+)", data, re.M)
            name = title.group(1).decode() if title else "untitled " + entry
            prints.setdefault(name, []).append(data.rstrip(b"\x04\r\n ").endswith(b"%%EOF"))
    return prints


def main():
    app, work, ps_document = sys.argv[1:4]
    pdf_document = os.path.join(work, "document.pdf")
    subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pdfwrite",
                    "-sOutputFile=" + pdf_document, ps_document], check=True)
    documents = [("application/pdf", open(pdf_document, "rb").read()),
                 ("application/postscript", open(ps_document, "rb").read())]
    server = Server(app, work)
    outputs = [os.path.join(work, "out", printer) for printer in PRINTERS]
    failures = []
    try:
        server.start()
        for printer, folder in zip(PRINTERS, outputs):
            os.makedirs(folder)
            added = server.command("add", "-d", printer, "-m", "wqseries", "-v",
                                   "file://" + folder + "/")
            if added.returncode != 0:
                raise SystemExit("FAIL: cannot add %s: %s" % (printer, added.stderr))
        figures, gate = Figures(), Gate()
        clients = [Client(number, server.port, documents, figures, gate)
                   for number in range(CLIENTS)]
        started = time.monotonic()
        for client in clients:
            client.start()
        for threshold, how in ((STOP_AT, "shutdown"), (KILL_AT, "SIGKILL")):
            while figures.accepted_jobs < threshold and any(c.is_alive() for c in clients):
                time.sleep(0.02)
            if how == "shutdown":
                gate.close()
                stopped = server.command("shutdown")
                status = server.wait_ended("shutdown")
                if stopped.returncode != 0 or status != 0:
                    failures.append("shutdown: %s, status %s" % (stopped.stderr.strip(), status))
            else:
                server.process.send_signal(signal.SIGKILL)
                server.wait_ended("SIGKILL")
            print("%s after %d accepted jobs" % (how, figures.accepted_jobs))
            server.start()
            gate.open()
        for client in clients:
            client.join(max(1, figures.deadline - time.monotonic()))
        elapsed = time.monotonic() - started

        results = {}
        for client in clients:
            results.update(client.results)
        prints = device_prints(outputs)
        ended = {}
        for name, result in sorted(results.items()):
            if isinstance(result, str):
                failures.append("%s: %s" % (name, result))
                continue
            printer, job_id, state, message = result
            ended[state] = ended.get(state, 0) + 1
            copies = prints.get(name, [])
            if state == "completed" and copies != [True]:
                failures.append("%s (job %d on %s) completed, printed %d times, whole: %s" %
                                (name, job_id, printer, len(copies), copies))
            elif state == "aborted" and not message:
                failures.append("%s (job %d on %s) aborted without a message" %
                                (name, job_id, printer))
            elif state not in ("completed", "aborted"):
                failures.append("%s (job %d on %s) %s" % (name, job_id, printer, state))
            elif len(copies) > 1:
                failures.append("%s (job %d on %s) %s, printed %d times" %
                                (name, job_id, printer, state, len(copies)))
        for name, copies in prints.items():
            if name not in results:
                failures.append("%s printed %d times, never accepted" % (name, len(copies)))
        # Ended jobs' files go within a few seconds.
        for _ in range(150):
            left = sorted(os.listdir(server.spool))
            if not left:
                break
            time.sleep(0.1)
        if left:
            failures.append("left in the spool: " + " ".join(left))

        print("%d jobs by %d clients in %.1f s: %d accepted; %s" % (
            JOBS, CLIENTS, elapsed, figures.accepted_jobs,
            ", ".join("%d %s" % (n, state) for state, n in sorted(ended.items()))))
        for what, n in sorted(figures.counts.items()):
            print("  %d %s" % (n, what))
        messages = {}
        for result in results.values():
            if not isinstance(result, str) and result[2] == "aborted":
                messages[result[3]] = messages.get(result[3], 0) + 1
        for message, n in sorted(messages.items()):
            print("  aborted %d: %s" % (n, message))
        print("  device files: %d, of %d jobs; printed more than once: %d" % (
            sum(len(c) for c in prints.values()), len(prints),
            sum(1 for c in prints.values() if len(c) > 1)))
    finally:
        status = server.stop()
        if status not in (0, None):
            failures.append("the application ended with status %s" % status)
    for failure in failures[:40]:
        print("FAIL:", failure)
    if len(failures) > 40:
        print("FAIL: ... %d more" % (len(failures) - 40))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
