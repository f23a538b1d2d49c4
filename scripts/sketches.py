#!/usr/bin/env python3
"""The code examples a reader copies are the code the sketch tests compile.

Every ```cpp block of docs/architecture.md, and the usage sketches of the headers named below, is
held verbatim by a marked region of a source under tests/sketches, which the test target
test_sketches compiles (and, where the sketch can act on a scratch data file, runs):

    // sketch: docs/architecture.md#write-transactions, src/platform/db/transaction.h
    db::WriteTransaction tx(db);
    ...
    // end sketch

A place is named
  - in a Markdown file by the anchor of the heading above the block (GitHub's: lower case, marks
    dropped, blanks made '-'), with ":2", ":3" ... for the second and later blocks under one heading;
  - in a source file by its path, with ":2" ... for its second and later sketches. A sketch of a
    source file is a run of comment lines whose text starts three blanks or more after the "//"
    (a bare "//" between two such lines belongs to the run). It begins after a bare "//", a line
    that is no comment or a line of prose ending in ':'; indented lines right under other prose
    go on that prose (a list's item continued), and are no sketch.

A region may name several places separated by commas when they show the same text. The region's
lines, their common indentation taken off, must equal each place's lines with the comment prefix
and their common indentation taken off (trailing blanks aside). Where the code around has to act
between two parts of a sketch (a user's typing, say), regions naming the same place in turn hold
its parts, read as one with a blank line between them.

  sketches.py [ROOT]          fails on a ```cpp block of the documents below that no region holds,
                              a sketch of a header under src that reads as code (reads_as_code)
                              and no region holds, a place a region names that does not exist,
                              and a region whose text is not its place's (with the difference);
                              ctest runs it
  sketches.py --list [ROOT]   prints every place a region holds and where
"""
import difflib
import os
import re
import sys

# Markdown files whose every ```cpp block must be compiled.
DOCUMENTS = ('docs/architecture.md',)
SKETCH_SOURCES = 'tests/sketches'

BEGIN = re.compile(r'^\s*//\s*sketch:\s*(.+?)\s*$')
END = re.compile(r'^\s*//\s*end sketch\s*$')
HEADING = re.compile(r'^(#{1,6})\s+(.*?)\s*#*\s*$')
FENCE = re.compile(r'^\s*```(\S*)')
# A comment line of a source file: its text after the "//".
COMMENT = re.compile(r'^\s*//(.*)$')


def dedent(lines):
    """The lines without trailing blanks and without the indentation all non-blank lines share."""
    lines = [l.rstrip() for l in lines]
    widths = [len(l) - len(l.lstrip(' ')) for l in lines if l.strip()]
    cut = min(widths) if widths else 0
    return [l[cut:] if l.strip() else '' for l in lines]


def anchor(heading):
    """GitHub's anchor of a heading: lower case, marks other than '-' and '_' dropped, blanks '-'."""
    text = re.sub(r'[^\w\- ]', '', heading.strip().lower())
    return text.replace(' ', '-')


def numbered(base, counts):
    counts[base] = counts.get(base, 0) + 1
    return base if counts[base] == 1 else '%s:%d' % (base, counts[base])


def markdown_blocks(path, text):
    """{place: (line, lines)} of the ```cpp blocks of a Markdown file."""
    blocks, counts = {}, {}
    heading, fence, body, start = '', None, [], 0
    for no, line in enumerate(text.split('\n'), 1):
        m = FENCE.match(line)
        if fence is None:
            if m:
                fence, body, start = m.group(1), [], no
                continue
            h = HEADING.match(line)
            if h:
                heading = h.group(2)
            continue
        if m and not m.group(1):
            if fence == 'cpp':
                place = numbered(path + '#' + anchor(heading), counts)
                blocks[place] = (start, dedent(body))
            fence = None
            continue
        body.append(line)
    return blocks


def source_sketches(path, text):
    """{place: (line, lines)} of the sketches in the comments of a source file."""
    sketches, counts = {}, {}
    run, start = [], 0
    opens = True  # the line before may begin a sketch: a bare "//", no comment, or ending in ':'

    def close():
        while run and not run[-1].strip():
            run.pop()
        if run:
            sketches[numbered(path, counts)] = (start, dedent(run))

    for no, line in enumerate(text.split('\n'), 1):
        m = COMMENT.match(line)
        inside = m and (m.group(1).startswith('   ') and m.group(1).strip())
        if inside and (run or opens):
            if not run:
                start = no
            run.append(m.group(1))
        elif run and m and not m.group(1).strip():
            run.append('')
        elif not inside:
            close()
            run = []
        opens = not m or not m.group(1).strip() or m.group(1).rstrip().endswith(':')
    close()
    return sketches


def places_of(root, path):
    full = os.path.join(root, path)
    if not os.path.isfile(full):
        return None
    with open(full, encoding='utf-8') as f:
        text = f.read()
    return markdown_blocks(path, text) if path.endswith('.md') else source_sketches(path, text)


def regions(root):
    """[(source, line, [places], lines)] of the marked regions under tests/sketches."""
    out, problems = [], []
    folder = os.path.join(root, SKETCH_SOURCES)
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        if not name.endswith(('.cpp', '.h')):
            continue
        rel = SKETCH_SOURCES + '/' + name
        with open(os.path.join(folder, name), encoding='utf-8') as f:
            lines = f.read().split('\n')
        open_at, places, body = None, [], []
        for no, line in enumerate(lines, 1):
            b, e = BEGIN.match(line), END.match(line)
            if b:
                if open_at is not None:
                    problems.append('%s:%d: a sketch begins inside the one of line %d' % (rel, no, open_at))
                open_at, places, body = no, [p.strip() for p in b.group(1).split(',')], []
            elif e:
                if open_at is None:
                    problems.append('%s:%d: "end sketch" without a beginning' % (rel, no))
                else:
                    out.append((rel, open_at, places, dedent(body)))
                open_at = None
            elif open_at is not None:
                body.append(line)
        if open_at is not None:
            problems.append('%s:%d: the sketch never ends' % (rel, open_at))
    return out, problems


def check(root):
    found, problems = regions(root)
    cache = {}
    held = set()
    # A place held by several regions in turn: their parts joined by a blank line, compared once
    # at the first region.
    parts = {}
    for source, line, places, body in found:
        for place in places:
            parts.setdefault(place, []).append(body)
    joined = {}
    for place, bodies in parts.items():
        whole = []
        for b in bodies:
            whole += ([''] if whole else []) + b
        joined[place] = whole
    for source, line, places, body in found:
        for place in places:
            if place in held:
                continue
            body = joined[place]
            path = place.split('#')[0].split(':')[0]
            if path not in cache:
                cache[path] = places_of(root, path)
            known = cache[path]
            if known is None:
                problems.append('%s:%d: no file %s' % (source, line, path))
                continue
            if place not in known:
                problems.append('%s:%d: %s holds no sketch %s (it holds: %s)' %
                                (source, line, path, place, ', '.join(sorted(known)) or 'none'))
                continue
            held.add(place)
            at, text = known[place]
            if text != body:
                diff = difflib.unified_diff(text, body, '%s:%d' % (path, at), '%s:%d' % (source, line),
                                            lineterm='')
                problems.append('%s:%d: the sketch differs from %s:\n%s' %
                                (source, line, place, '\n'.join(diff)))
    for doc in DOCUMENTS:
        for place, (at, text) in sorted((places_of(root, doc) or {}).items(), key=lambda p: p[1][0]):
            if place not in held:
                problems.append('%s:%d: a ```cpp block no sketch compiles (%s); hold it in a region '
                                'of %s:\n    %s' % (doc, at, place, SKETCH_SOURCES,
                                                   text[0] if text else ''))
    for path in header_paths(root):
        for place, (at, text) in sorted((places_of(root, path) or {}).items(), key=lambda p: p[1][0]):
            if place not in held and reads_as_code(text):
                problems.append('%s:%d: a code example no sketch compiles (%s); hold it in a region '
                                'of %s:\n    %s' % (path, at, place, SKETCH_SOURCES, text[0]))
    return found, problems


def header_paths(root):
    """The headers under src, relative to the root, in a stable order."""
    out = []
    for folder, _, names in os.walk(os.path.join(root, 'src')):
        out += [os.path.relpath(os.path.join(folder, n), root).replace(os.sep, '/')
                for n in names if n.endswith('.h')]
    return sorted(out)


def reads_as_code(lines):
    """Whether a sketch is C++ a reader would copy, not a table, a list or a file's text: every
    line ends as a statement or a piece of one does (';', a brace, a comma, a bracket, an
    operator), its own trailing "//" remark aside, at least one is a statement with a call, an
    assignment or a qualified name (a name right before its "("), no line begins as an item of a list ("1.", "-"), and it is
    not headed by the name of a file of another kind ("// prg/ex_pctm.js")."""
    code = [re.sub(r'(^|\s)//.*$', '', l).rstrip() for l in lines]
    if lines and re.match(r'^//\s*\S+\.(?!h$|cpp$)\w+\s*$', lines[0].strip()):
        return False
    code = [l for l in code if l]
    if any(re.match(r'^(\d+\.|[-*•])\s', l) for l in code):  # a numbered or marked list
        return False
    statements = [l for l in code if l.endswith(';')]
    return (any(re.search(r'\w\(|=|::|->', l) for l in statements) and
            all(l.endswith((';', '{', '}', ',', '(', ')', '[', '&&', '||', '+', '-', '<<', '?', ':',
                            '=')) for l in code))


def main(argv):
    listing = '--list' in argv
    args = [a for a in argv if not a.startswith('--')]
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    found, problems = check(root)
    if listing:
        for source, line, places, _ in found:
            for place in places:
                print('%s  %s:%d' % (place, source, line))
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
