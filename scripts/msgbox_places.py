#!/usr/bin/env python3
"""Where message boxes are called from.

Rules return what they have to say (core/outcome.h) and the window that asked shows it
(ui::showOutcome), so core::msgbox, and the boxes beside it that ready another button than the
first (askNoFirst, showBox), are called only from src/ui, src/app and the files that define a
window: a file that declares a class derived, at any depth, from a Qt widget (QWidget, QDialog, ...,
ui::StdForms and the windows built on it), defines members of one, or builds one (makes one, or
registers windows in the window table).

  msgbox_places.py [ROOT]           fails, naming each file outside those that calls one of them
                                    and is not on the list below of files still to convert (ctest
                                    runs it)
  msgbox_places.py --count [ROOT]   prints the calls and files outside windows, the rules that
                                    still return a text whose first letter is the box kind, and the
                                    texts of that form that rules still keep (assigned, initialised,
                                    thrown or returned in braces) to hand to a window; with
                                    --kept also each file that keeps them
"""
import collections
import os
import re
import sys

# Rule files that still call msgbox (or askNoFirst, showBox) themselves: still to convert to returning a core::Outcome (or
# taking a core::Tell for what they say on their way). Take a file off when it is converted; the
# check fails on an entry that no longer calls any of them, so the list only shrinks.
STILL_TO_CONVERT = set()

NOT_WIDGETS = {'QObject', 'QValidator', 'QStyledItemDelegate', 'QSyntaxHighlighter', 'QThread',
               'QRunnable', 'QIODevice', 'QEvent'}
WINDOW_FOLDERS = ('src/ui/', 'src/app/')
MSGBOX_ITSELF = {'src/core/msgbox.cpp', 'src/core/msgbox.h'}

DECL = re.compile(r'\b(?:class|struct)\s+(\w+)(?:\s+final)?\s*:\s*([^{;]*)\{')
PLAIN = re.compile(r'\b(?:class|struct)\s+(\w+)(?:\s+final)?\s*\{')
BOXES = r'(?:msgbox|askNoFirst|showBox)'
CALL = re.compile(r'\b' + BOXES + r'\s*\(')
# Their own declarations and definitions (msgbox.h, a window's function of the same name).
DEFINITION = re.compile(r'\b(?:int|bool|void)\s+(?:\w+::)*' + BOXES + r'\s*\(')
KIND_RETURN = re.compile(r'\breturn\s+(?:std::string\()?"[SWXYZRIDC](?: |[^\x00-\x7f])')
KIND_KEPT = re.compile(r'(?:[=,({]\s*|constexpr const char\*\s*\w+\s*=\s*|return\s+\{[^;]*?)'
                       r'"[SWXYZRIDC](?: |[^\x00-\x7f])')


def code_of(text):
    """The text without // comments and without the insides of string literals."""
    text = re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)
    return re.sub(r'//[^\n]*', '', text)


def read_sources(root):
    files = {}
    for d, _, names in os.walk(os.path.join(root, 'src')):
        for n in names:
            if n.endswith(('.cpp', '.h')):
                path = os.path.join(d, n)
                with open(path, encoding='utf-8', errors='replace') as f:
                    files[os.path.relpath(path, root).replace(os.sep, '/')] = f.read()
    return files


def window_files(files):
    bases = collections.defaultdict(set)
    declared_in = collections.defaultdict(set)
    for p, t in files.items():
        for m in DECL.finditer(code_of(t)):
            for b in m.group(2).split(','):
                b = re.sub(r'\b(public|protected|private|virtual)\b', '', b)
                b = re.sub(r'<.*', '', b).split('::')[-1].strip()
                if b:
                    bases[m.group(1)].add(b)
            declared_in[m.group(1)].add(p)
    qt = {b for bs in bases.values() for b in bs
          if re.fullmatch(r'Q[A-Z]\w*', b) and b not in NOT_WIDGETS and not b.endswith('Model')}
    windows = set(qt)
    grew = True
    while grew:
        grew = False
        for c, bs in bases.items():
            if c not in windows and bs & windows:
                windows.add(c)
                grew = True
    classes = windows - qt
    # A window class whose name is also a plain class elsewhere (another namespace) is told only by
    # the file that declares it.
    other = set()
    for t in files.values():
        c = code_of(t)
        other |= {m.group(1) for m in PLAIN.finditer(c)}
        other |= {m.group(1) for m in DECL.finditer(c) if m.group(1) not in windows}
    plain_named = classes & other
    result = set()
    for c in classes:
        result |= declared_in[c]
    named = '|'.join(sorted((classes - plain_named) | qt))
    member = re.compile(r'\b(?:' + '|'.join(sorted(classes - plain_named)) + r')::~?\w+\s*\(')
    builds = re.compile(r'(?m)\bnew\s+(?:\w+::)*(?:' + named + r')\b'
                        r'|^[ \t]+(?:\w+::)*(?:' + named + r')\s+\w+\s*[({;]'
                        r'|\bregister(?:Pick)?Window\s*\(')
    for p, t in files.items():
        c = code_of(t)
        if member.search(c) or builds.search(c):
            result.add(p)
    return result


def counts_outside_windows(files, count):
    """count(text) for each file outside src/ui, src/app and the window files, where it is not 0."""
    windows = window_files(files)
    out = {}
    for p, t in sorted(files.items()):
        if p.startswith(WINDOW_FOLDERS) or p in MSGBOX_ITSELF or p in windows:
            continue
        n = count(t)
        if n:
            out[p] = n
    return out


def outside_windows(files):
    return counts_outside_windows(files, lambda t: len(CALL.findall(DEFINITION.sub('', code_of(t)))))


def kind_returns(files):
    out = {}
    for p, t in sorted(files.items()):
        if p.startswith(WINDOW_FOLDERS):
            continue
        n = len(KIND_RETURN.findall(re.sub(r'//[^\n]*', '', t)))
        if n:
            out[p] = n
    return out


def kind_texts_kept(files):
    """Lines of rule files outside windows that keep a kind-letter text for a window to show."""
    return counts_outside_windows(files, lambda t: sum(
        1 for line in t.splitlines()
        if not line.strip().startswith('//') and KIND_KEPT.search(line) and 'msgbox(' not in line))


def main(argv):
    count = '--count' in argv
    args = [a for a in argv if a not in ('--count', '--kept')]
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    files = read_sources(root)
    calls = outside_windows(files)
    if count:
        for p, n in calls.items():
            print(f'{n:4} {p}' + ('  (still to convert)' if p in STILL_TO_CONVERT else ''))
        print(f'msgbox, askNoFirst and showBox calls outside windows: {sum(calls.values())} in '
              f'{len(calls)} files')
        kr = kind_returns(files)
        print(f'returns of a text whose first letter is the box kind: {sum(kr.values())} in {len(kr)} files')
        kept = kind_texts_kept(files)
        if '--kept' in argv:
            for p, n in kept.items():
                print(f'{n:4} {p}')
        print(f'lines keeping such a text for a window (fields, constants, throws): {sum(kept.values())} in '
              f'{len(kept)} files')
        return 0
    failed = False
    for p, n in calls.items():
        if p not in STILL_TO_CONVERT:
            print(f'{p}: calls msgbox, askNoFirst or showBox ({n}x) but defines no window; return a '
                  f'core::Outcome (or take a core::Tell) and let the window show it')
            failed = True
    for p in sorted(STILL_TO_CONVERT):
        if p not in calls:
            print(f'{p}: no longer calls a message box outside a window; take it off STILL_TO_CONVERT')
            failed = True
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
