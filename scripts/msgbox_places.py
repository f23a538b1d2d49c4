#!/usr/bin/env python3
"""Where message boxes are called from, and who writes what they say.

Rules return what they have to say (core/outcome.h) and the window that asked shows it
(ui::showOutcome), so core::msgbox, and the boxes beside it that ready another button than the
first (askNoFirst, showBox), are called only from src/ui, src/app and the files that define a
window: a file that declares a class derived, at any depth, from a Qt widget (QWidget, QDialog, ...,
ui::StdForms and the windows built on it), defines members of one, or builds one (makes one, or
registers windows in the window table). Outside those files no text is written in msgbox's own
form, the box kind's letter first ("S 查無資料", "W" + why): a rule names the kind as an Outcome's.

  msgbox_places.py [ROOT]           fails, naming each file outside those that calls one of them
                                    and each line there that writes a text with the kind letter
                                    first (ctest runs it)
  msgbox_places.py --count [ROOT]   prints the calls outside windows and the lines that write such
                                    a text, by file with --kept
"""
import collections
import os
import re
import sys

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

# A literal that begins with a box kind's letter and then its text: a blank, a character outside
# ASCII or an English word ("SThe ..."); or the letter alone, joined to a text ("W" + why). The
# quantity mark "X" + qty of the customer display is no kind.
KIND_LITERAL = re.compile(r'"[SWXYZRIDC](?: |[^\x00-\x7f]|[A-Z][a-z])')
KIND_ALONE = re.compile(r'"[SWYZRIDC]"\s*\+')
LITERAL = re.compile(r'"(?:\\.|[^"\\\n])*"')


def code_of(text):
    """The text without // comments and without the insides of string literals."""
    text = LITERAL.sub('""', text)
    return re.sub(r'//[^\n]*', '', text)


def without_comments(line):
    """One line without its // comment; string literals, and a // inside one, stay."""
    out, i, inside = [], 0, False
    while i < len(line):
        c = line[i]
        if inside:
            if c == '\\':
                out.append(line[i:i + 2])
                i += 2
                continue
            inside = c != '"'
        elif c == '"':
            inside = True
        elif line.startswith('//', i):
            break
        out.append(c)
        i += 1
    return ''.join(out)


def writes_kind_text(line):
    code = without_comments(line)
    for m in LITERAL.finditer(code):
        if KIND_LITERAL.match(m.group(0)) or KIND_ALONE.match(code, m.start()):
            return True
    return False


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


def kind_texts(files):
    """Lines of files outside windows that write a text with the box kind's letter first."""
    return counts_outside_windows(files, lambda t: [i for i, line in enumerate(t.splitlines(), 1)
                                                    if writes_kind_text(line)])


def main(argv):
    count = '--count' in argv
    args = [a for a in argv if a not in ('--count', '--kept')]
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    files = read_sources(root)
    calls = outside_windows(files)
    texts = kind_texts(files)
    if count:
        for p, n in calls.items():
            print(f'{n:4} {p}')
        print(f'msgbox, askNoFirst and showBox calls outside windows: {sum(calls.values())} in '
              f'{len(calls)} files')
        if '--kept' in argv:
            for p, lines in texts.items():
                print(f'{len(lines):4} {p}')
        print(f'lines outside windows writing a text with the box kind first: '
              f'{sum(len(v) for v in texts.values())} in {len(texts)} files')
        return 0
    for p, n in calls.items():
        print(f'{p}: calls msgbox, askNoFirst or showBox ({n}x) but defines no window; return a '
              f'core::Outcome (or take a core::Tell) and let the window show it')
    for p, lines in texts.items():
        for i in lines:
            print(f'{p}:{i}: writes a text with the box kind first; make it a core::Outcome of that kind')
    return 1 if calls or texts else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
