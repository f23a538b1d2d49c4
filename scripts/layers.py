#!/usr/bin/env python3
"""The includes of src/ keep the order of libraries that docs/architecture.md draws.

The block under the page's heading "Layers and folders" stands one row a line, the top row first;
a row's names are the words of its line that name a target of the build (hd_cashier, hd_visits_ui,
hourdesk ...), the rest of the line says what the row is. A file may include a file of its own
target, or of a target on a row below its own: an include of a target beside it on its row, or on
a row above, runs against the order. The same holds for the libraries a target links (the DEPS of
its hd_library).

A file belongs to the target of the order whose sources list it; a file that only a module or a
tool lists (a library loaded at run time, a program run by the build), to the first library of its
CMakeLists.txt or of the nearest one above; a header no target lists, to the target of the source
of its name beside it (visits/exit.h with visits/exit.cpp), else to the one library of its folder.
A header of its own in a folder of two libraries is listed in the SOURCES of the one it belongs
to. Every library of src/ (hd_library) has a row.

  layers.py [ROOT]           fails, naming each include and each link that runs against the
                             order, with the two rows; and each library without a row (ctest runs it)
  layers.py --uses [ROOT]    prints, a target a line from the top row down, the targets its files
                             include
"""
import os
import re
import sys

PAGE = 'docs/architecture.md'
HEADING = 'Layers and folders'
SRC = 'src'

TARGET = re.compile(r'\b(hd_library|add_library|add_executable|qt_add_executable)\(\s*([\w.-]+)([^)]*)\)',
                    re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
SOURCE_FILE = re.compile(r'\.(?:c|cc|cpp|h|hpp)$')


def read(path):
    with open(path, encoding='utf-8') as f:
        return f.read()


def cmake_targets(root):
    """[(name, kind, folder, [files], [deps])] of every target declared under src/, in the order of
    the folders' walk and, within a CMakeLists.txt, of the file."""
    targets = []
    for folder, dirs, files in os.walk(os.path.join(root, SRC)):
        dirs.sort()
        if 'CMakeLists.txt' not in files:
            continue
        text = re.sub(r'#[^\n]*', '', read(os.path.join(folder, 'CMakeLists.txt')))
        rel = os.path.relpath(folder, root)
        for m in TARGET.finditer(text):
            kind, name, args = m.group(1), m.group(2), m.group(3).split()
            deps = []
            if kind == 'hd_library' and 'DEPS' in args:
                deps = args[args.index('DEPS') + 1:]
                args = args[:args.index('DEPS')]
            sources = [os.path.normpath(os.path.join(rel, a)) for a in args
                       if SOURCE_FILE.search(a) and '$' not in a]
            targets.append((name, kind, rel, sources, deps))
    return targets


def page_rows(root):
    """[(line number, text, [names])] of the order's block, the top row first."""
    lines = read(os.path.join(root, PAGE)).split('\n')
    heading = None
    for no, line in enumerate(lines):
        if re.match(r'#{1,6}\s+' + re.escape(HEADING) + r'\s*$', line):
            heading = no
            break
    if heading is None:
        raise SystemExit('%s: no heading "%s"' % (PAGE, HEADING))
    rows, inside = [], False
    for no in range(heading + 1, len(lines)):
        line = lines[no]
        if line.startswith('#'):
            break
        if line.lstrip().startswith('```'):
            if inside:
                return rows
            inside = True
            continue
        if inside and line.strip():
            rows.append((no + 1, line.rstrip(), re.findall(r'[\w-]+', line)))
    raise SystemExit('%s: no block of rows under "%s"' % (PAGE, HEADING))


def src_files(root):
    out = []
    for folder, dirs, files in os.walk(os.path.join(root, SRC)):
        dirs.sort()
        for f in sorted(files):
            if SOURCE_FILE.search(f):
                out.append(os.path.relpath(os.path.join(folder, f), root))
    return out


class Order:
    def __init__(self, root):
        self.targets = cmake_targets(root)
        known = {t[0] for t in self.targets}
        self.row_of, self.rows = {}, []
        for line, text, words in page_rows(root):
            names = [w for w in words if w in known and w not in self.row_of]
            if not names:
                continue
            for n in names:
                self.row_of[n] = len(self.rows)
            self.rows.append((line, text.strip(), names))
        # A row's number counts from the bottom: a file may use the rows of lower numbers.
        top = len(self.rows) - 1
        self.row_of = {n: top - r for n, r in self.row_of.items()}
        placed = [t for t in self.targets if t[0] in self.row_of]
        self.libraries = {}  # folder: the placed targets its CMakeLists.txt declares, in its order
        for name, _, folder, _, _ in placed:
            self.libraries.setdefault(folder, []).append(name)
        self.owner = {}
        for name, _, _, sources, _ in placed:
            for s in sources:
                self.owner.setdefault(s, name)
        for name, _, folder, sources, _ in self.targets:
            if name not in self.row_of:
                home = self.nearest(folder)
                for s in sources:
                    if home:
                        self.owner.setdefault(s, home[0])

    def unplaced(self):
        return [t for t in self.targets if t[1] == 'hd_library' and t[0] not in self.row_of]

    def nearest(self, folder):
        """The placed targets of the nearest CMakeLists.txt at or above a folder that declares any."""
        while folder and folder != '.':
            if folder in self.libraries:
                return self.libraries[folder]
            folder = os.path.dirname(folder)
        return None

    def target_of(self, path):
        """The target a file belongs to; None when that cannot be told (a header of its own in a
        folder of two libraries, listed by neither)."""
        if path in self.owner:
            return self.owner[path]
        stem = os.path.splitext(path)[0]
        for ext in ('.cpp', '.cc', '.c'):
            if stem + ext in self.owner:
                return self.owner[stem + ext]
        home = self.nearest(os.path.dirname(path))
        return home[0] if home and len(home) == 1 else None

    def named(self, name):
        """A target with its row, counted from the top as the page stands them."""
        return '%s (row %d)' % (name, len(self.rows) - self.row_of[name])


def includes(root, path):
    """[(line, included file)] of the quoted includes of a file that name a file of src/."""
    text = read(os.path.join(root, path))
    out = []
    for m in INCLUDE.finditer(text):
        written = m.group(1)
        for candidate in (os.path.join(os.path.dirname(path), written), os.path.join(SRC, written)):
            candidate = os.path.normpath(candidate)
            if os.path.isfile(os.path.join(root, candidate)):
                out.append((text.count('\n', 0, m.start()) + 1, candidate))
                break
    return out


def against(order, user, used):
    """Why `user` may not use `used`, or None."""
    if used == user:
        return None
    if order.row_of[used] < order.row_of[user]:
        return None
    return 'beside it on its row' if order.row_of[used] == order.row_of[user] else 'on a row above it'


def main(argv):
    args = [a for a in argv[1:] if not a.startswith('--')]
    root = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(__file__), '..'))
    order = Order(root)
    faults = []
    for name, _, folder, _, _ in order.unplaced():
        faults.append('%s/CMakeLists.txt: the library %s has no row in the order of %s' % (folder, name, PAGE))
    uses = {}
    for path in src_files(root):
        user = order.target_of(path)
        if user is None:
            faults.append('%s: its folder holds two libraries and neither lists it among its SOURCES'
                          % path)
            continue
        for line, inc in includes(root, path):
            used = order.target_of(inc)
            if used is None:
                continue
            uses.setdefault(user, set()).add(used)
            why = against(order, user, used)
            if why:
                faults.append('%s:%d: includes %s: %s uses %s, %s' % (
                    path, line, inc, order.named(user), order.named(used), why))
    for name, _, folder, _, deps in order.targets:
        if name not in order.row_of:
            continue
        for dep in deps:
            if dep in order.row_of:
                why = against(order, name, dep)
                if why:
                    faults.append('%s/CMakeLists.txt: %s links %s, %s' % (
                        folder, order.named(name), order.named(dep), why))
    if '--uses' in argv:
        for line, text, names in order.rows:
            for n in names:
                print('%-22s %s' % (n, ' '.join(sorted(uses.get(n, set()) - {n}, key=lambda u: -order.row_of[u]))))
        return 0
    for f in faults:
        print(f)
    if faults:
        print('%d against the order of %s' % (len(faults), PAGE))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
