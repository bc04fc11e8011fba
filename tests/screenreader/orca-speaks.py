#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Orca, the screen reader, working a face of the program as a pupil does, by keyboard only:
on a virtual X display of its own (Xvfb and IceWM), with a session bus and an accessibility bus
of its own, and its speech read from its debug log. The keys of each step and what Orca must say
at it are in tests/cases/window.json ("orca"), written by hand; each expected line must be
spoken once, in order, between that step's keys and the next's, which wait until Orca has
spoken them, however busy the machine. A missing Orca, or a line not spoken, fails the test and
shows the step with the expected and the spoken lines side by side.
  orca-speaks.py qt PROGRAM
  orca-speaks.py firefox SITE_FOLDER
ORCA_LOG=FILE keeps Orca's whole log there.
Orca runs once for each user: a new one stops any other (--replace), whatever its display or
bus. Two runs at once, from two build folders, take turns on a lock of the user's.
"""
import fcntl
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
X_SESSION = HERE.parent / 'support' / 'x-session.sh'
EXPECTED = json.loads((HERE.parent / 'cases' / 'window.json').read_text(encoding='utf-8'))
# Once a step's lines are spoken, the time a line said twice, or what Orca says after them, has to
# come before the next step's keys: only a repeat is looked for in it, nothing waits on it.
SETTLE_SECONDS = 2.0
# The same after the window opens, where Orca goes on reading the page for a while.
OPEN_SECONDS = 15
START_SECONDS = 60
# How long a step's lines may take to be spoken on a busy machine; once a step has waited this
# long in vain, the steps after it wait no more than their settling time, and the check says
# what was missing.
SPEAK_SECONDS = 30
# A line of Orca's debug log that it spoke: its time, and the words.
SPOKEN = re.compile(r"^(\d\d:\d\d:\d\d\.\d+) - SPEECH OUTPUT: '(.*)'\s*(?:\{.*\})?$")
# Orca 43.1 (Debian 12) writes its debug log in blocks, so it cannot be followed as Orca speaks;
# the customizations Orca loads from the user's folder as it starts have it write each line whole.
LINE_BY_LINE = 'import orca.debug\norca.debug.debugFile.reconfigure(line_buffering=True)\n'


def fail(message):
    print(f'FAIL: {message}', file=sys.stderr)
    sys.exit(1)


def wait_for(what, check, seconds=START_SECONDS):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = check()
        if found:
            return found
        time.sleep(0.2)
    fail(f'{what} within {seconds} s')


class Session:
    """The desktop the screen reader and the face run on, and everything started on it."""

    def __init__(self, folder):
        self.folder = folder
        self.children = []
        runtime = folder / 'runtime'
        home = folder / 'home'
        runtime.mkdir(mode=0o700)
        home.mkdir()
        self.env = {
            'PATH': os.environ.get('PATH', '/usr/bin:/bin'),
            'HOME': str(home),
            'XDG_RUNTIME_DIR': str(runtime),
            'XDG_CONFIG_HOME': str(home / '.config'),
            'XDG_DATA_HOME': str(home / '.local' / 'share'),
            'XDG_CACHE_HOME': str(home / '.cache'),
            'LANG': 'C.UTF-8',
        }
        # The sanitizers' settings reach the program under test.
        self.env.update({name: value for name, value in os.environ.items()
                         if name.endswith('SAN_OPTIONS')})
        customizations = home / '.local' / 'share' / 'orca'
        customizations.mkdir(parents=True)
        (customizations / 'orca-customizations.py').write_text(LINE_BY_LINE, encoding='utf-8')
        self.spoken = []
        self.read_up_to = 0

    def start(self, command, **options):
        options.setdefault('stdin', subprocess.DEVNULL)
        child = subprocess.Popen(command, env=self.env, start_new_session=True, **options)
        self.children.append(child)
        return child

    def run(self, command):
        return subprocess.run(command, env=self.env, capture_output=True, text=True, check=False)

    def start_desktop(self):
        # The script prints the display's name once IceWM has taken the screen, and keeps the
        # session while its input is open: until close(), or until this script ends.
        desktop = self.start([str(X_SESSION), '--window-manager', '--print-display'],
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        display = desktop.stdout.readline().strip()
        if not display:
            fail(f'{X_SESSION.name} named no display')
        self.env['DISPLAY'] = display
        # After the display: what the bus starts when asked, the accessibility bus among them,
        # takes its DISPLAY.
        bus = self.start(['dbus-daemon', '--session', '--nofork', '--print-address=1',
                          f'--address=unix:path={self.env["XDG_RUNTIME_DIR"]}/bus'],
                         stdout=subprocess.PIPE, text=True)
        self.env['DBUS_SESSION_BUS_ADDRESS'] = bus.stdout.readline().strip()

    def start_orca(self):
        if not shutil.which('orca'):
            fail('Orca is not installed (tools/install-deps.sh test installs it)')
        self.log = self.folder / 'orca.log'
        with open(self.folder / 'orca.out', 'w', encoding='utf-8') as output:
            self.orca = self.start(['orca', '--replace', f'--debug-file={self.log}'],
                                   stdout=output, stderr=subprocess.STDOUT)
        # The log tells what Orca says, not when it listens: the registry of the accessibility
        # bus can, once Orca has asked it for the events it reads.
        wait_for('Orca to listen to the accessibility bus', self.orca_listens)
        wait_for('Orca to load the customizations that have it write its log line by line',
                 self.orca_writes_lines)

    def orca_listens(self):
        if self.orca.poll() is not None:
            fail(f'Orca ended with {self.orca.returncode}: {self.output()}')
        address = self.run(['dbus-send', '--session', '--print-reply=literal', '--dest=org.a11y.Bus',
                            '/org/a11y/bus', 'org.a11y.Bus.GetAddress']).stdout.strip()
        if not address:
            return False
        events = self.run(['dbus-send', f'--bus={address}', '--print-reply',
                           '--dest=org.a11y.atspi.Registry', '/org/a11y/atspi/registry',
                           'org.a11y.atspi.Registry.GetRegisteredEvents']).stdout
        return 'Window:Activate' in events

    def orca_writes_lines(self):
        log = self.log.read_text(encoding='utf-8', errors='replace')
        if re.search(r'load orca-customizations from \S+ failed', log):
            fail(f'Orca did not load its customizations: {self.output()}')
        return re.search(r'load orca-customizations from \S+ succeeded', log)

    def heard(self):
        """Every line Orca has spoken so far, read from the log's whole lines."""
        with open(self.log, 'rb') as log:
            log.seek(self.read_up_to)
            written = log.read()
        whole = written[:written.rfind(b'\n') + 1]
        self.read_up_to += len(whole)
        self.spoken += spoken_lines(whole.decode('utf-8', errors='replace'))
        return self.spoken

    def output(self):
        return (self.folder / 'orca.out').read_text(encoding='utf-8', errors='replace')[-2000:]

    def stop_orca(self):
        # Orca writes its log whole only as it ends.
        self.orca.send_signal(signal.SIGTERM)
        try:
            self.orca.wait(timeout=30)
        except subprocess.TimeoutExpired:
            fail('Orca did not end')
        return self.log.read_text(encoding='utf-8', errors='replace')

    def close(self):
        for child in reversed(self.children):
            if child.poll() is None:
                os.killpg(child.pid, signal.SIGTERM)
                try:
                    child.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    os.killpg(child.pid, signal.SIGKILL)
                    child.wait()


def start_face(session, face, target):
    if face == 'qt':
        program = session.start([target, '-platform', 'xcb'], stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        return wait_for('the window to open', lambda: session.run(
            ['xdotool', 'search', '--onlyvisible', '--pid', str(program.pid)]).stdout.split())[0]
    profile = session.folder / 'profile'
    profile.mkdir()
    # A new profile's first run would open pages and questions of its own over ours.
    (profile / 'user.js').write_text(''.join(f'user_pref("{name}", {value});\n' for name, value in (
        ('browser.shell.checkDefaultBrowser', 'false'),
        ('browser.startup.homepage_override.mstone', '"ignore"'),
        ('browser.aboutwelcome.enabled', 'false'),
        ('datareporting.policy.dataSubmissionEnabled', 'false'),
        ('toolkit.telemetry.reportingpolicy.firstRun', 'false'),
        # A new tab's page, loaded unseen, which Orca would announce as loaded.
        ('browser.newtab.preload', 'false'),
    )))
    page = (Path(target) / 'index.html').resolve().as_uri()
    session.start(['firefox-esr', '--no-remote', '--new-instance', '--profile', str(profile), page],
                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return wait_for('the page to open', lambda: session.run(
        ['xdotool', 'search', '--onlyvisible', '--name', re.escape(EXPECTED['caption'])]
    ).stdout.split())[0]


def spoken_lines(log):
    """Every line Orca spoke, in the order it spoke them."""
    lines = []
    for line in log.splitlines():
        match = SPOKEN.match(line)
        if match:
            lines.append(match.group(2).strip())
    return lines


def in_order(expected, heard):
    """Whether every expected line is among those heard, in the order given."""
    at = 0
    for line in expected:
        if line not in heard[at:]:
            return False
        at = heard.index(line, at) + 1
    return True


def wait_to_hear(session, step, face, start, began):
    """Waits until Orca has spoken the step's lines since the line numbered start, and says how
    long after the step began (a time.monotonic()) that was; False if not within SPEAK_SECONDS."""
    while not in_order(step['says'][face], session.heard()[start:]):
        if time.monotonic() - began >= SPEAK_SECONDS:
            print(f'step «{step["step"]}»: its lines not spoken within {SPEAK_SECONDS} s')
            return False
        time.sleep(0.2)
    print(f'step «{step["step"]}»: spoken {time.monotonic() - began:.1f} s after it began')
    return True


def check(steps, starts, spoken, face):
    failures = []
    for index, step in enumerate(steps):
        end = starts[index + 1] if index + 1 < len(starts) else len(spoken)
        heard = spoken[starts[index]:end]
        expected = step['says'][face]
        at = 0
        for line in expected:
            count = heard.count(line)
            found = heard.index(line, at) if line in heard[at:] else -1
            if count != 1 or found < 0:
                why = 'not spoken' if count == 0 else (
                    f'spoken {count} times' if count > 1 else 'spoken out of order')
                failures.append((step['step'], why, expected, heard))
                break
            at = found + 1
    for name, why, expected, heard in failures:
        print(f'\nstep «{name}»: {why}', file=sys.stderr)
        width = max([len(line) for line in expected] + [8])
        print(f'  {"expected":<{width}} | spoken', file=sys.stderr)
        for row in range(max(len(expected), len(heard))):
            left = expected[row] if row < len(expected) else ''
            right = heard[row] if row < len(heard) else ''
            print(f'  {left:<{width}} | {right}', file=sys.stderr)
    return not failures


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ('qt', 'firefox'):
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    face, target = sys.argv[1], sys.argv[2]
    steps = EXPECTED['orca']['steps']
    lock_path = Path(tempfile.gettempdir()) / f'orca-speaks-{os.getuid()}.lock'
    with open(lock_path, 'a', encoding='utf-8') as lock, \
            tempfile.TemporaryDirectory(prefix='orca-speaks-') as folder:
        fcntl.flock(lock, fcntl.LOCK_EX)
        session = Session(Path(folder))
        try:
            session.start_desktop()
            session.start_orca()
            starts = [len(session.heard())]
            window = start_face(session, face, target)
            opened = time.monotonic()
            session.run(['xdotool', 'windowactivate', '--sync', window])
            # The window is there before the page has loaded and Orca has read it out: the next
            # keys wait for what it says of the window, however long that takes.
            patient = wait_to_hear(session, steps[0], face, starts[0], opened)
            time.sleep(max(SETTLE_SECONDS, opened + OPEN_SECONDS - time.monotonic()))
            for step in steps[1:]:
                starts.append(len(session.heard()))
                began = time.monotonic()
                for key in step['keys']:
                    if key.startswith('type '):
                        session.run(['xdotool', 'type', '--delay', '150', key[len('type '):]])
                    else:
                        session.run(['xdotool', 'key', '--delay', '150', key])
                    time.sleep(0.3)
                if patient:
                    patient = wait_to_hear(session, step, face, starts[-1], began)
                time.sleep(SETTLE_SECONDS)
            log = session.stop_orca()
            spoken = session.heard()
        finally:
            session.close()
        if os.environ.get('ORCA_LOG'):
            Path(os.environ['ORCA_LOG']).write_text(log, encoding='utf-8')
        if not check(steps, starts, spoken, face):
            fail(f'Orca did not say what {face} should have it say')
    print(f'{face}: Orca said every expected line at each of {len(steps)} steps')


if __name__ == '__main__':
    main()
