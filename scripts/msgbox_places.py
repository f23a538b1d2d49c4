#!/usr/bin/env python3
"""Where message boxes are called from.

Rules return what they have to say (core/outcome.h) and the window that asked shows it
(ui::showOutcome), so core::msgbox is called only from src/ui, src/app and the files that define a
window: a file that declares a class derived, at any depth, from a Qt widget (QWidget, QDialog, ...,
ui::StdForms and the windows built on it), defines members of one, or builds one (makes one, or
registers windows in the window table).

  msgbox_places.py [ROOT]           fails, naming each file outside those that calls msgbox and is
                                    not on the list below of files still to convert (ctest runs it)
  msgbox_places.py --count [ROOT]   prints the calls and files outside windows, and the rules that
                                    still return a text whose first letter is the box kind
"""
import collections
import os
import re
import sys

# Rule files that still call msgbox themselves: still to convert to returning a core::Outcome (or
# taking a core::Tell for what they say on their way). Take a file off when it is converted; the
# check fails on an entry that no longer calls msgbox, so the list only shrinks.
STILL_TO_CONVERT = set()

NOT_WIDGETS = {'QObject', 'QValidator', 'QStyledItemDelegate', 'QSyntaxHighlighter', 'QThread',
               'QRunnable', 'QIODevice', 'QEvent'}
WINDOW_FOLDERS = ('src/ui/', 'src/app/')
MSGBOX_ITSELF = {'src/core/msgbox.cpp', 'src/core/msgbox.h'}

DECL = re.compile(r'\b(?:class|struct)\s+(\w+)(?:\s+final)?\s*:\s*([^{;]*)\{')
PLAIN = re.compile(r'\b(?:class|struct)\s+(\w+)(?:\s+final)?\s*\{')
CALL = re.compile(r'\bmsgbox\s*\(')
KIND_RETURN = re.compile(r'\breturn\s+(?:std::string\()?"[SWXYZRIDC](?: |[^\x00-\x7f])')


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


def outside_windows(files):
    windows = window_files(files)
    calls = {}
    for p, t in sorted(files.items()):
        if p.startswith(WINDOW_FOLDERS) or p in MSGBOX_ITSELF or p in windows:
            continue
        n = len(CALL.findall(code_of(t)))
        if n:
            calls[p] = n
    return calls


def kind_returns(files):
    out = {}
    for p, t in sorted(files.items()):
        if p.startswith(WINDOW_FOLDERS):
            continue
        n = len(KIND_RETURN.findall(re.sub(r'//[^\n]*', '', t)))
        if n:
            out[p] = n
    return out


def main(argv):
    count = '--count' in argv
    args = [a for a in argv if a != '--count']
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    files = read_sources(root)
    calls = outside_windows(files)
    if count:
        for p, n in calls.items():
            print(f'{n:4} {p}' + ('  (still to convert)' if p in STILL_TO_CONVERT else ''))
        print(f'msgbox calls outside windows: {sum(calls.values())} in {len(calls)} files')
        kr = kind_returns(files)
        print(f'returns of a text whose first letter is the box kind: {sum(kr.values())} in {len(kr)} files')
        return 0
    failed = False
    for p, n in calls.items():
        if p not in STILL_TO_CONVERT:
            print(f'{p}: calls msgbox ({n}x) but defines no window; return a core::Outcome '
                  f'(or take a core::Tell) and let the window show it')
            failed = True
    for p in sorted(STILL_TO_CONVERT):
        if p not in calls:
            print(f'{p}: no longer calls msgbox outside a window; take it off STILL_TO_CONVERT')
            failed = True
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
