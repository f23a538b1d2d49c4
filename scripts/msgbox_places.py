#!/usr/bin/env python3
"""Where message boxes are called from, and who writes what they say.

Rules return what they have to say (core/outcome.h) and the window that asked shows it
(ui::showOutcome). So core::msgbox, and the boxes beside it that ready another button than the
first (askNoFirst, showBox), are called only by window code, judged function by function:

  - anything in src/ui and src/app;
  - a member of a window class: a class derived, at any depth, from a Qt widget (QWidget, QDialog,
    ..., ui::StdForms and the windows built on it), whether defined in its class or out of line,
    and the lambdas inside such a member;
  - a function, or a lambda, that takes a window (a parameter of a widget class by pointer or
    reference), as the window table's builders and the helpers a window hands itself to do.

Anywhere else, a file that defines a window included, a call is rule code. The same judgement
holds for a text written in msgbox's own form, the box kind's letter first ("S 查無資料",
"W" + why): outside window code a rule names the kind as an Outcome's.

  msgbox_places.py [ROOT]           fails, naming each call in rule code and each line there
                                    that writes a text with the kind letter first (ctest runs it)
  msgbox_places.py --count [ROOT]   prints the calls in rule code and the lines that write such
                                    a text, by file with --kept
  msgbox_places.py --list [ROOT]    prints every call outside src/ui and src/app with the function
                                    that holds it and how it was judged
"""
import collections
import os
import re
import sys

NOT_WIDGETS = {'QObject', 'QValidator', 'QStyledItemDelegate', 'QSyntaxHighlighter', 'QThread',
               'QRunnable', 'QIODevice', 'QEvent'}
WINDOW_FOLDERS = ('src/ui/', 'src/app/')
MSGBOX_ITSELF = {'src/core/msgbox.cpp', 'src/core/msgbox.h'}
# Qt's own widget classes a signature may name without the tree deriving from them.
QT_WIDGETS = {'QWidget', 'QDialog', 'QMainWindow', 'QFrame', 'QLabel', 'QLineEdit', 'QTextEdit',
              'QPlainTextEdit', 'QPushButton', 'QAbstractButton', 'QToolButton', 'QCheckBox',
              'QRadioButton', 'QComboBox', 'QSpinBox', 'QTableView', 'QTableWidget', 'QTreeView',
              'QListView', 'QListWidget', 'QAbstractItemView', 'QAbstractScrollArea', 'QScrollArea',
              'QTabWidget', 'QStackedWidget', 'QGroupBox', 'QProgressBar', 'QDateEdit'}

DECL = re.compile(r'\b(?:class|struct)\s+(\w+)(?:\s+final)?\s*:\s*([^{;]*)\{')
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

# ------------------------------------------------------------------ the code without its texts


def _blank(text):
    """The same text with every character but line ends made a blank: positions keep their lines."""
    return re.sub(r'[^\n]', ' ', text)


RAW_LITERAL = re.compile(r'R"([^(\s]*)\((.*?)\)\1"', re.S)
ANY_LITERAL = re.compile(r'"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'')


def plain_code(text):
    """The text with comments, preprocessor lines and the insides of literals blanked."""
    text = RAW_LITERAL.sub(lambda m: '""' + _blank(m.group(0))[2:], text)
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
            out.append(_blank(text[i:j]))
            i = j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(_blank(text[i:j]))
            i = j
        elif c in '"\'':
            m = ANY_LITERAL.match(text, i)
            if not m:
                out.append(c)
                i += 1
                continue
            s = m.group(0)
            out.append(s[0] + ' ' * (len(s) - 2) + s[-1])
            i = m.end()
        else:
            out.append(c)
            i += 1
    return re.sub(r'(?m)^[ \t]*#.*$', lambda m: _blank(m.group(0)), ''.join(out))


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


def window_classes(files):
    """Every class derived, at any depth, from a Qt widget, with Qt's own widget classes."""
    bases = collections.defaultdict(set)
    for t in files.values():
        for m in DECL.finditer(code_of(t)):
            for b in m.group(2).split(','):
                b = re.sub(r'\b(public|protected|private|virtual)\b', '', b)
                b = re.sub(r'<.*', '', b).split('::')[-1].strip()
                if b:
                    bases[m.group(1)].add(b)
    qt = {b for bs in bases.values() for b in bs
          if re.fullmatch(r'Q[A-Z]\w*', b) and b not in NOT_WIDGETS and not b.endswith('Model')}
    windows = qt | QT_WIDGETS
    grew = True
    while grew:
        grew = False
        for c, bs in bases.items():
            if c not in windows and bs & windows:
                windows.add(c)
                grew = True
    return windows


# ------------------------------------------------------------------ functions and their bodies

CLASS_HEAD = re.compile(r'(?:^|[\s;}>])(?:class|struct|union)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)'
                        r'(?:\s+final)?\s*(?::(?!:)[^{]*)?$', re.S)
NAMESPACE_HEAD = re.compile(r'(?:^|\s)(?:namespace(?:\s+[\w:]+)?|extern\s+"\s*"\s*)\s*$', re.S)
ENUM_HEAD = re.compile(r'\benum\b')
# After a parameter list, what may come before the body: qualifiers, a trailing return type, a
# constructor's initializer list.
AFTER_PARAMS = re.compile(r'\)\s*(?:const|noexcept(?:\([^)]*\))?|override|final|mutable|volatile|'
                          r'&&?|->[^{]*|\s)*(?::[^{]*)?$', re.S)
# A brace of a constructor's initializer list, `: a(x), b{y}`: the head ends in the member's name.
INITIALIZER_BRACE = re.compile(r'\)\s*(?:const|noexcept|\s)*:(?!:).*(?:^|[,(\s:])\w+\s*$', re.S)
LAMBDA_HEAD = re.compile(r'\]\s*(?:\((?P<params>[^{}]*)\))?\s*(?:mutable|constexpr|noexcept|'
                         r'->[^{]*|\s)*$', re.S)
DECLARATOR = re.compile(r'((?:~?[A-Za-z_]\w*(?:<[^()]*>)?::)*(?:operator\s*\S+?|~?[A-Za-z_]\w*))$')


def declarator(head):
    """(name, parameters) of a function head: the name before its first parameter list outside
    template brackets and parentheses."""
    paren = angle = 0
    for j, ch in enumerate(head):
        if ch == '<' and not head[:j].rstrip().endswith('operator'):
            angle += 1
        elif ch == '>' and angle:
            angle -= 1
        elif ch == '(':
            if paren == 0 and angle == 0:
                m = DECLARATOR.search(head[:j].rstrip())
                if m:
                    depth = 0
                    for k in range(j, len(head)):
                        if head[k] == '(':
                            depth += 1
                        elif head[k] == ')':
                            depth -= 1
                            if depth == 0:
                                return m.group(1), head[j + 1:k]
            paren += 1
        elif ch == ')':
            paren -= 1
    return '', ''


class Body:
    """A function's body or a lambda's, from its opening brace to its closing one."""

    def __init__(self, start, name, owner, params, lambda_=False):
        self.start, self.end = start, None
        self.name, self.owner, self.params, self.lambda_ = name, owner, params, lambda_
        self.outer = None  # the body this one is written in


def bodies(code):
    """Every function and lambda body of the code, each knowing the body it is written in."""
    stack, found = [], []
    head_start = 0

    def context():
        for s in reversed(stack):
            if s[0] in ('namespace', 'class', 'function', 'lambda'):
                return s
        return None

    def innermost_body():
        for s in reversed(stack):
            if s[0] in ('function', 'lambda'):
                return s[1]
        return None

    i, n = 0, len(code)
    while i < n:
        c = code[i]
        if c == '{':
            head = code[head_start:i]
            stripped = head.strip()
            ctx = context()
            entry = ('block', None)
            in_body = ctx is not None and ctx[0] in ('function', 'lambda')
            cls = CLASS_HEAD.search(head)
            if cls and not stripped.endswith(')'):
                entry = ('class', cls.group(1))
            elif in_body:
                lam = LAMBDA_HEAD.search(stripped)
                if lam:
                    b = Body(i, '<lambda>', '', lam.group('params') or '', lambda_=True)
                    entry = ('lambda', b)
            elif NAMESPACE_HEAD.search(head):
                entry = ('namespace', None)
            elif ENUM_HEAD.search(stripped) and '(' not in stripped:
                entry = ('other', None)
            elif INITIALIZER_BRACE.search(stripped):
                entry = ('initializer', None)
            elif ')' in stripped and AFTER_PARAMS.search(stripped):
                name, params = declarator(stripped)
                parts = name.split('::')
                if len(parts) > 1:
                    owner = re.sub(r'<.*', '', parts[-2])
                else:
                    owner = ctx[1] if ctx is not None and ctx[0] == 'class' else ''
                entry = ('function', Body(i, name, owner, params))
            else:
                entry = ('other', None)
            if entry[0] in ('function', 'lambda'):
                entry[1].outer = innermost_body()
            stack.append(entry)
            head_start = i + 1
        elif c == '}':
            if stack:
                kind, what = stack.pop()
                if kind in ('function', 'lambda'):
                    what.end = i
                    found.append(what)
                if kind == 'initializer':
                    i += 1
                    continue  # the head goes on to the constructor's body
            head_start = i + 1
        elif c == ';':
            head_start = i + 1
        i += 1
    return found


# ------------------------------------------------------------------ the judgement


class Judge:
    def __init__(self, files):
        self.windows = window_classes(files)
        self.takes_window = re.compile(r'\b(?:\w+::)*(?:' + '|'.join(sorted(self.windows)) +
                                       r')\s*(?:const\s*)?[*&]')

    def holder(self, found, pos):
        inner = [b for b in found if b.start < pos < b.end]
        return max(inner, key=lambda b: b.start) if inner else None

    def window_code(self, body):
        """Whether the body, or one it is written in, is a window's member or takes a window."""
        while body is not None:
            if body.owner in self.windows or self.takes_window.search(body.params):
                return True
            body = body.outer
        return False

    def describe(self, body):
        if body is None:
            return 'outside any function'
        names = []
        while body is not None:
            names.append(body.name + ('(' + ' '.join(body.params.split())[:60] + ')'))
            body = body.outer
        return ' in '.join(names)


def places(files):
    """(path, line, kind, holder's description, judged window code) of every box call and every
    line writing a kind text outside src/ui and src/app."""
    judge = Judge(files)
    out = []
    for p, t in sorted(files.items()):
        if p.startswith(WINDOW_FOLDERS) or p in MSGBOX_ITSELF:
            continue
        code = plain_code(t)
        found = None
        line_starts = [0] + [m.end() for m in re.finditer('\n', code)]

        def judged(pos):
            nonlocal found
            if found is None:
                found = bodies(code)
            body = judge.holder(found, pos)
            return judge.describe(body), judge.window_code(body)

        for m in CALL.finditer(code):
            start = code.rfind('\n', 0, m.start()) + 1
            if DEFINITION.search(code[start:m.end()]):
                continue
            what, ok = judged(m.start())
            out.append((p, code.count('\n', 0, m.start()) + 1, 'box', what, ok))
        for i, line in enumerate(t.splitlines(), 1):
            if writes_kind_text(line):
                what, ok = judged(line_starts[i - 1] + len(line) - len(line.lstrip()))
                out.append((p, i, 'text', what, ok))
    return out


def main(argv):
    flags = {a for a in argv if a.startswith('--')}
    args = [a for a in argv if not a.startswith('--')]
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    found = places(read_sources(root))
    rule = [f for f in found if not f[4]]
    if '--list' in flags:
        for p, line, kind, what, ok in found:
            print(f'{p}:{line}: {kind} {"window" if ok else "RULE"}: {what}')
        return 0
    if '--count' in flags:
        calls = collections.Counter(p for p, _, kind, _, _ in rule if kind == 'box')
        texts = collections.Counter(p for p, _, kind, _, _ in rule if kind == 'text')
        for p, n in sorted(calls.items()):
            print(f'{n:4} {p}')
        print(f'msgbox, askNoFirst and showBox calls in rule code: {sum(calls.values())} in '
              f'{len(calls)} files')
        if '--kept' in flags:
            for p, n in sorted(texts.items()):
                print(f'{n:4} {p}')
        print(f'lines of rule code writing a text with the box kind first: '
              f'{sum(texts.values())} in {len(texts)} files')
        return 0
    for p, line, kind, what, _ in rule:
        if kind == 'box':
            print(f'{p}:{line}: a message box in rule code ({what}); return a core::Outcome (or '
                  f'take a core::Tell) and let the window show it')
        else:
            print(f'{p}:{line}: rule code ({what}) writes a text with the box kind first; make it '
                  f'a core::Outcome of that kind')
    return 1 if rule else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
