#!/usr/bin/env python3
"""Lays out SQL written as many adjacent raw literals as one raw literal, a clause a line.

    python3 scripts/sql_layout.py FILE...            rewrite the files in place
    python3 scripts/sql_layout.py --check REV FILE... compare each file with its text at git REV

A run of adjacent string literals that holds a raw literal and spans lines becomes one raw literal.
Line breaks go only where the text already had white space outside quotes, before the clause words
at the statement's own depth (FROM, WHERE, ORDER BY, ...), and where a line would pass the column
limit. Every rewrite is checked before a file is written, and --check does the same check against
an older text: the code outside the literals is the same token for token, there are as many runs
of literals, and each run reads the same once runs of white space are one blank, with every quoted
name and text ('…', "…") unchanged.
"""
import re
import subprocess
import sys

LIMIT = 110
OPAQUE = "\x01"
CLAUSES = [
    ("LEFT", "OUTER", "JOIN"), ("LEFT", "JOIN"), ("INNER", "JOIN"), ("CROSS", "JOIN"), ("JOIN",),
    ("UNION", "ALL"), ("UNION",), ("EXCEPT",), ("INTERSECT",),
    ("GROUP", "BY"), ("ORDER", "BY"), ("ON", "CONFLICT"),
    ("FROM",), ("WHERE",), ("HAVING",), ("SET",), ("VALUES",), ("RETURNING",), ("SELECT",),
]


# ---------------------------------------------------------------- C++ literals
def scan(src):
    """Yields (kind, start, end, value) for each token that matters: 'lit' string literals with
    their value, 'code' for anything else (value: its text); white space is skipped, comments are
    'comment' tokens."""
    i, n = 0, len(src)
    out = []
    while i < n:
        c = src[i]
        if c in " \t\r\n":
            i += 1
            continue
        if src.startswith("//", i):
            j = src.find("\n", i)
            j = n if j < 0 else j
            out.append(("comment", i, j, src[i:j]))
            i = j
            continue
        if src.startswith("/*", i):
            j = src.index("*/", i) + 2
            out.append(("comment", i, j, src[i:j]))
            i = j
            continue
        m = re.match(r'(u8|u|U|L)?R"([^(\s]*)\(', src[i:i + 40])
        if m and (i == 0 or not (src[i - 1].isalnum() or src[i - 1] == "_")):
            delim = m.group(2)
            body = i + m.end()
            j = src.index(")" + delim + '"', body)
            out.append(("lit", i, j + len(delim) + 2, src[body:j]))
            i = j + len(delim) + 2
            continue
        if c == '"' or (c in "uUL8" and re.match(r'(u8|u|U|L)"', src[i:i + 3]) and
                        not (i and (src[i - 1].isalnum() or src[i - 1] == "_"))):
            q = src.index('"', i)
            j = q + 1
            val = []
            while src[j] != '"':
                if src[j] == "\\":
                    e = src[j + 1]
                    simple = {"n": "\n", "t": "\t", "\\": "\\", '"': '"', "'": "'", "r": "\r", "0": "\0"}
                    # any other escape stays as written, and its run is left alone
                    val.append(simple.get(e, OPAQUE + src[j:j + 2]))
                    j += 2
                else:
                    val.append(src[j])
                    j += 1
            out.append(("lit", i, j + 1, "".join(val)))
            i = j + 1
            continue
        if c == "'" and not (i and src[i - 1].isalnum()):
            j = i + 1
            while src[j] != "'":
                j += 2 if src[j] == "\\" else 1
            out.append(("code", i, j + 1, src[i:j + 1]))
            i = j + 1
            continue
        m = re.match(r"[A-Za-z_0-9]+|.", src[i:i + 200], re.S)
        out.append(("code", i, i + m.end(), m.group(0)))
        i += m.end()
    return out


def runs(src, toks):
    """Runs of adjacent literals: lists of token indices (a lone literal is a run of one)."""
    res, cur = [], []
    for k, t in enumerate(toks):
        if t[0] == "lit":
            cur.append(k)
            continue
        if cur:
            res.append(cur)
            cur = []
    if cur:
        res.append(cur)
    return res


def is_raw(src, tok):
    return re.match(r'(u8|u|U|L)?R"', src[tok[1]:tok[1] + 4]) is not None


# ---------------------------------------------------------------- SQL text
def atoms(sql):
    """Splits SQL into words at white space outside quotes: [(word, depth at its start, space
    before it)], plus the white space at the end. Refuses SQL comments."""
    words, i, n, depth = [], 0, len(sql), 0
    lead = re.match(r"\s*", sql).group(0)
    i = len(lead)
    space = lead
    while i < n:
        start, d0 = i, depth
        while i < n and not sql[i].isspace():
            c = sql[i]
            if c in "'\"":
                j = i + 1
                while True:
                    j = sql.index(c, j)
                    if j + 1 < n and sql[j + 1] == c:
                        j += 2
                        continue
                    break
                i = j + 1
                continue
            if sql.startswith("--", i) or sql.startswith("/*", i):
                raise ValueError("SQL comment")
            depth += c == "("
            depth -= c == ")"
            i += 1
        words.append((sql[start:i], d0, space))
        m = re.match(r"\s*", sql[i:])
        space = m.group(0)
        i += m.end()
    return words, space


def quoted(sql):
    return re.findall(r"'(?:[^']|'')*'|\"(?:[^\"]|\"\")*\"", sql)


def same_sql(a, b):
    return re.sub(r"\s+", " ", a) == re.sub(r"\s+", " ", b) and quoted(a) == quoted(b)


def clause_start(words, k):
    w = words[k][0].upper()
    prev = words[k - 1][0].upper() if k else ""
    for c in CLAUSES:
        if w != c[0]:
            continue
        if all(k + m < len(words) and words[k + m][0].upper() == c[m] for m in range(len(c))):
            if c == ("FROM",) and prev == "DELETE":
                return False
            if c == ("JOIN",) and prev in ("LEFT", "INNER", "CROSS", "OUTER"):
                return False
            if c == ("SELECT",) and (k == 0 or prev in ("(",)):
                return False
            if c == ("SET",) and prev not in () and k < 2:
                return False
            return True
    return False


def layout(sql, col, tail):
    """The literal's text laid out by clause, its first line starting at column `col` (after
    R"( ), the following lines indented to `col`; `tail` is what follows the literal on its line."""
    words, end = atoms(sql)
    if not words:
        return None
    one = "".join(s + w for w, _, s in words) + end
    if col + len(one) + 2 + len(tail) <= LIMIT:
        return one
    top = min(d for _, d, _ in words)
    lines = [[0]]
    for k in range(1, len(words)):
        if words[k][1] <= max(top, 0) and clause_start(words, k):
            lines.append([k])
        else:
            lines[-1].append(k)
    out = []
    for li, line in enumerate(lines):
        last = li == len(lines) - 1
        base = words[line[0]][1]

        def indent_of(ks, first):
            # a clause's own line at `col`, its wrapped lines 4 further, 8 inside a parenthesis
            return col if first else col + (8 if words[ks[0]][1] > base else 4)

        cur, first = [], True
        for k in line:
            cur.append(k)
            while len(cur) > 1 and indent_of(cur, first) + width(words, cur) > \
                    LIMIT - (len(tail) + 2 if last else 0):
                cut = wrap_at(words, cur, LIMIT - indent_of(cur, first))
                out.append((indent_of(cur, first), cur[:cut]))
                cur, first = cur[cut:], False
        out.append((indent_of(cur, first), cur))
    text = ""
    for n, (ind, ks) in enumerate(out):
        piece = words[ks[0]][0] + "".join(words[x][2] + words[x][0] for x in ks[1:])
        text += (words[ks[0]][2] if n == 0 else "\n" + " " * ind) + piece
    return text + end


def width(words, ks):
    return len(words[ks[0]][0]) + sum(len(words[x][2]) + len(words[x][0]) for x in ks[1:])


def wrap_at(words, cur, budget):
    """Where to break a line that is too long: after a comma or before AND/OR, at the shallowest
    depth that still fills half the line, else the latest such place, else before the last word."""
    fits = [m for m in range(1, len(cur)) if width(words, cur[:m]) <= budget] or [1]
    places = [m for m in fits
              if words[cur[m - 1]][0].endswith(",") or words[cur[m]][0].upper() in ("AND", "OR")]
    full = [m for m in places if width(words, cur[:m]) * 2 >= budget]
    if full:
        return min(full, key=lambda m: (words[cur[m]][1], -m))
    return max(places) if places else max(fits)


def literal(text):
    return 'R"sql(' + text + ')sql"' if ')"' in text else 'R"(' + text + ')"'


# ---------------------------------------------------------------- files
def rewrite(src):
    toks = scan(src)
    edits = []
    for run in runs(src, toks):
        first, last = toks[run[0]], toks[run[-1]]
        if len(run) < 2 or not any(is_raw(src, toks[k]) for k in run):
            continue
        if "\n" not in src[first[1]:last[2]]:
            continue
        value = "".join(toks[k][3] for k in run)
        if OPAQUE in value or "\0" in value:
            continue
        line_start = src.rfind("\n", 0, first[1]) + 1
        col = first[1] - line_start + 3
        eol = src.find("\n", last[2])
        tail = src[last[2]:eol].rstrip()
        text = layout(value, col, tail)
        if text is None or not same_sql(value, text):
            raise ValueError("refused at offset %d: %r" % (first[1], value))
        edits.append((first[1], last[2], literal(text)))
    for a, b, new in reversed(edits):
        src = src[:a] + new + src[b:]
    return src, len(edits)


def check(old, new):
    """Raises unless `new` is `old` with runs of literals joined and laid out."""
    to, tn = scan(old), scan(new)
    code_o = [t[3] for t in to if t[0] != "lit"]
    code_n = [t[3] for t in tn if t[0] != "lit"]
    if code_o != code_n:
        raise ValueError("the code outside the literals differs")
    ro, rn = runs(old, to), runs(new, tn)
    if len(ro) != len(rn):
        raise ValueError("the runs of literals differ in number")
    for a, b in zip(ro, rn):
        va = "".join(to[k][3] for k in a)
        vb = "".join(tn[k][3] for k in b)
        if va != vb and not same_sql(va, vb):
            raise ValueError("a statement differs: %r\n  became %r" % (va, vb))


def main(argv):
    if argv[:1] == ["--check"]:
        rev, files = argv[1], argv[2:]
        for f in files:
            old = subprocess.run(["git", "show", "%s:%s" % (rev, f)], capture_output=True, text=True,
                                 check=True).stdout
            check(old, open(f, encoding="utf-8").read())
            print("same", f)
        return 0
    for f in argv:
        old = open(f, encoding="utf-8").read()
        new, n = rewrite(old)
        check(old, new)
        if new != old:
            open(f, "w", encoding="utf-8").write(new)
        print(n, f)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
