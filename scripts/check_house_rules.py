#!/usr/bin/env python3
"""The house rules the compiler does not enforce, checked on every C/C++ file of the tree:

- constants are UPPER_SNAKE_CASE: a variable declared constexpr (at any scope) and a
  const at namespace scope or as a static member, and no kName-style names at all;
- a visible non-ASCII character in a string literal is written as itself (so grep finds
  it): no \\u escape for it and no \\x bytes that spell its UTF-8 form; escapes stay for
  invisible, space, format, combining and private-use characters and for bytes that are
  not UTF-8 text.

usage: check_house_rules.py [FILE...]   (default: every tracked C/C++ file)
"""

import re
import subprocess
import sys
import unicodedata
from dataclasses import dataclass

# Names that outside interfaces give us (COM's CLSID_/IID_ convention).
ALLOWED_NAMES = re.compile(r"^(CLSID|IID)_[A-Za-z0-9]+_?$")

IDENT = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
PPNUM = re.compile(r"\.?[0-9](?:[eEpP][+-]|'[0-9A-Za-z_]|[0-9A-Za-z_.])*")
STRING_PREFIXES = {"u8", "u", "U", "L"}
RAW_PREFIXES = {"R", "u8R", "uR", "UR", "LR"}
PUNCT3 = {"...", "<=>", "<<=", ">>=", "->*"}
PUNCT2 = {"::", "->", "++", "--", "<<", "<=", ">=", "==", "!=", "&&", "||", "+=", "-=", "*=",
          "/=", "%=", "&=", "|=", "^=", "##", ".*"}
# '>>' is deliberately not a token: template argument lists close one '>' at a time.


@dataclass
class Tok:
    kind: str  # ident, number, string, char, punct, comment, directive, header
    start: int
    end: int
    text: str
    prefix: str = ""   # string/char: encoding prefix ("", u8, u, U, L)
    raw: bool = False
    line: int = 0


def tokenize(src):
    """All tokens including comments; whitespace dropped. '#include <...>' is one
    'header' token so nothing inside it is taken for an identifier."""
    toks = []
    i, n = 0, len(src)
    line = 1
    line_start_code = True  # only whitespace since the last newline
    while i < n:
        c = src[i]
        if c == "\n":
            line += 1
            i += 1
            line_start_code = True
            continue
        if c in " \t\r\f\v":
            i += 1
            continue
        if c == "\\" and i + 1 < n and src[i + 1] in "\r\n":
            i += 1
            continue
        start = i
        if src.startswith("//", i):
            j = i
            while True:
                j = src.find("\n", j)
                if j == -1:
                    j = n
                    break
                # a comment continued with a trailing backslash
                k = j - 1
                if k >= 0 and src[k] == "\r":
                    k -= 1
                if k >= i and src[k] == "\\":
                    j += 1
                    continue
                break
            toks.append(Tok("comment", i, j, src[i:j], line=line))
            line += src.count("\n", i, j)
            i = j
            continue
        if src.startswith("/*", i):
            j = src.find("*/", i + 2)
            j = n if j == -1 else j + 2
            toks.append(Tok("comment", i, j, src[i:j], line=line))
            line += src.count("\n", i, j)
            i = j
            continue
        if c == "#" and line_start_code:
            m = re.compile(r"#\s*include\s*(<[^>\n]*>)?").match(src, i)
            if m and m.group(1):
                toks.append(Tok("header", i, m.end(), src[i:m.end()], line=line))
                i = m.end()
                line_start_code = False
                continue
            toks.append(Tok("directive", i, i + 1, "#", line=line))
            i += 1
            line_start_code = False
            continue
        line_start_code = False
        m = IDENT.match(src, i)
        if m:
            word = m.group(0)
            j = m.end()
            if j < n and src[j] == '"' and word in RAW_PREFIXES:
                k = j + 1
                d_end = src.find("(", k)
                delim = src[k:d_end]
                close = src.find(")" + delim + '"', d_end)
                close = n if close == -1 else close + len(delim) + 2
                toks.append(Tok("string", i, close, src[i:close], prefix=word[:-1], raw=True, line=line))
                line += src.count("\n", i, close)
                i = close
                continue
            if j < n and src[j] in "\"'" and word in STRING_PREFIXES:
                end = _quoted_end(src, j)
                kind = "string" if src[j] == '"' else "char"
                toks.append(Tok(kind, i, end, src[i:end], prefix=word, line=line))
                i = end
                continue
            toks.append(Tok("ident", i, j, word, line=line))
            i = j
            continue
        if c.isdigit() or (c == "." and i + 1 < n and src[i + 1].isdigit()):
            m = PPNUM.match(src, i)
            toks.append(Tok("number", i, m.end(), m.group(0), line=line))
            i = m.end()
            continue
        if c in "\"'":
            end = _quoted_end(src, i)
            toks.append(Tok("string" if c == '"' else "char", i, end, src[i:end], line=line))
            i = end
            continue
        for width, table in ((3, PUNCT3), (2, PUNCT2)):
            if src[i:i + width] in table:
                toks.append(Tok("punct", i, i + width, src[i:i + width], line=line))
                i += width
                break
        else:
            toks.append(Tok("punct", i, i + 1, c, line=line))
            i += 1
    return toks


def _quoted_end(src, j):
    q = src[j]
    k = j + 1
    n = len(src)
    while k < n and src[k] != q and src[k] != "\n":
        k += 2 if src[k] == "\\" else 1
    return min(k + 1, n)


def code(toks):
    return [t for t in toks if t.kind != "comment"]


# --- names -------------------------------------------------------------------------------

K_NAME = re.compile(r"^k[A-Z][A-Za-z0-9_]*$")
UPPER = re.compile(r"^[A-Z][A-Z0-9]*(?:_[A-Z0-9]+)*$")


def upper_snake(name):
    """kFooBar -> FOO_BAR, kUtf16Le -> UTF16_LE, kHTTPServer -> HTTP_SERVER, tab_width ->
    TAB_WIDTH; digits stay with the word before them."""
    if K_NAME.match(name):
        name = name[1:]
    out = []
    for i, ch in enumerate(name):
        if ch == "_":
            out.append("_")
            continue
        prev = name[i - 1] if i else ""
        nxt = name[i + 1] if i + 1 < len(name) else ""
        if i and ch.isupper() and prev != "_":
            if prev.islower() or prev.isdigit() or (prev.isupper() and nxt.islower()):
                out.append("_")
        out.append(ch.upper())
    return re.sub(r"_+", "_", "".join(out)).strip("_")


# --- declarations ------------------------------------------------------------------------

@dataclass
class Decl:
    name: str
    tok_index: int      # index in the code token list
    scope: str          # ns, class, local
    scope_end: int      # code token index of the enclosing '}' (len for file scope)
    how: str            # constexpr, const
    line: int = 0
    space: str = ""     # innermost namespace name
    runtime: bool = False  # a const whose initializer calls a function


DECL_START_BEFORE = {";", "{", "}", ":", "static", "inline", "extern", "constexpr", "const",
                     "thread_local", "friend", "mutable", ">", "volatile", "constinit", "]"}
STOPS = {"=", "{", ";", ",", "[", "("}


def _matching(ctoks, i):
    """Index of the token that closes the bracket at i (or len)."""
    pairs = {"(": ")", "[": "]", "{": "}"}
    want = pairs[ctoks[i].text]
    depth = 0
    for j in range(i, len(ctoks)):
        t = ctoks[j].text if ctoks[j].kind == "punct" else None
        if t == ctoks[i].text:
            depth += 1
        elif t == want:
            depth -= 1
            if depth == 0:
                return j
    return len(ctoks)


def _class_head_body(ctoks, i):
    """If ctoks[i] is struct/class/union starting a definition, the index of its '{'."""
    j = i + 1
    n = len(ctoks)
    while j < n and ctoks[j].text in ("[[", "alignas") :
        j += 1
    while j < n and (ctoks[j].kind == "ident" or ctoks[j].text == "::"):
        j += 1
    if j < n and ctoks[j].text == "{":
        return j
    if j < n and ctoks[j].text == ":" and ctoks[i].text != "enum":
        depth = 0
        while j < n:
            t = ctoks[j].text
            if t in "([<":
                depth += 1
            elif t in ")]>":
                depth -= 1
            elif t in ("{", ";") and depth <= 0:
                return j if t == "{" else None
            j += 1
    if j < n and ctoks[j].text == ":" and ctoks[i].text == "enum":
        while j < n and ctoks[j].text not in ("{", ";"):
            j += 1
        return j if j < n and ctoks[j].text == "{" else None
    return None


def scopes(ctoks):
    """For each code token, the kind of the innermost brace scope around it (ns, class,
    enum, local), where that scope ends, and the name of the innermost namespace."""
    kinds = ["ns"] * len(ctoks)
    ends = [len(ctoks)] * len(ctoks)
    spaces = [""] * len(ctoks)
    stack = [("ns", len(ctoks), "")]
    pending = {}  # '{' index -> kind
    names = {}  # '{' index -> namespace name
    for i, t in enumerate(ctoks):
        if t.kind == "ident" and t.text in ("struct", "class", "union", "enum"):
            if t.text in ("class", "struct") and i and ctoks[i - 1].text == "enum":
                continue
            body = _class_head_body(ctoks, i)
            if body is not None:
                pending[body] = "enum" if t.text == "enum" else "class"
        elif t.kind == "ident" and t.text == "namespace":
            j = i + 1
            while j < len(ctoks) and (ctoks[j].kind == "ident" or ctoks[j].text == "::"):
                j += 1
            if j < len(ctoks) and ctoks[j].text == "{":
                pending[j] = "ns"
                names[j] = ctoks[j - 1].text if ctoks[j - 1].kind == "ident" else ""
        elif t.kind == "string" and i and ctoks[i - 1].text == "extern" and i + 1 < len(ctoks) \
                and ctoks[i + 1].text == "{":
            pending[i + 1] = "ns"
        if t.kind == "punct" and t.text == "{":
            kind = pending.pop(i, "local")
            space = names.get(i, stack[-1][2]) if kind == "ns" else stack[-1][2]
            stack.append((kind, _matching(ctoks, i), space))
        kinds[i], ends[i], spaces[i] = stack[-1]
        if t.kind == "punct" and t.text == "}" and len(stack) > 1:
            stack.pop()
    return kinds, ends, spaces


def enumerators(ctoks):
    """Names declared as enumerators in the file."""
    kinds, _, _ = scopes(ctoks)
    out = set()
    for i, t in enumerate(ctoks):
        if t.kind == "ident" and kinds[i] == "enum" and i and ctoks[i - 1].text in ("{", ","):
            out.add(t.text)
    return out


def declarations(ctoks):
    """Constants declared in a file: every variable declared constexpr, and const
    variables at namespace scope or static const class members."""
    kinds, ends, spaces = scopes(ctoks)
    found = []
    skipped = []
    brackets = []
    for i, t in enumerate(ctoks):
        if t.kind == "punct" and t.text in "([{":
            brackets.append(t.text)
        elif t.kind == "punct" and t.text in ")]}" and brackets:
            brackets.pop()
        if t.kind != "ident" or t.text not in ("constexpr", "const", "constinit"):
            continue
        if brackets and brackets[-1] != "{":
            continue  # a parameter, a condition or an attribute, not a declaration
        prev = ctoks[i - 1] if i else None
        if prev is not None and prev.text not in DECL_START_BEFORE and prev.kind != "directive":
            continue
        if prev is not None and prev.text == ">" and not _closes_template_head(ctoks, i - 1):
            continue
        # decl-specifiers before this keyword, back to the statement start
        specs = set()
        j = i - 1
        while j >= 0 and ctoks[j].kind == "ident" and ctoks[j].text in (
                "static", "inline", "extern", "constexpr", "const", "thread_local", "friend",
                "constinit", "volatile", "mutable"):
            specs.add(ctoks[j].text)
            j -= 1
        if specs & {"constexpr", "const", "constinit"}:
            continue  # the first keyword of the run handles the declaration
        scope = kinds[i]
        if scope == "enum":
            continue
        # read the rest of the decl-specifiers and the first declarator
        k = i
        angle = 0
        has_constexpr = t.text == "constexpr"
        top_const_ok = True
        words = []
        while k < len(ctoks):
            x = ctoks[k]
            if x.kind == "ident":
                words.append(x.text)
                if x.text == "constexpr":
                    has_constexpr = True
                if x.text == "const":
                    top_const_ok = True
                if x.text == "operator":
                    k = None
                    break
            if x.kind == "punct":
                if x.text == "<":
                    angle += 1
                elif x.text == ">" and angle:
                    angle -= 1
                elif x.text in "([{" and angle:
                    k = _matching(ctoks, k)
                elif angle == 0 and x.text in ("*", "&", "&&"):
                    top_const_ok = False
                elif angle == 0 and x.text in STOPS:
                    break
            k += 1
        if k is None or k >= len(ctoks):
            continue
        stop = ctoks[k].text
        if stop == "(":
            continue  # a function
        name_tok = ctoks[k - 1]
        if name_tok.kind != "ident" or name_tok.text in ("const", "constexpr", "auto"):
            continue
        is_const_only = not has_constexpr
        if is_const_only:
            if scope == "local":
                continue
            if scope == "class" and "static" not in specs:
                continue
            if not top_const_ok:
                continue
        how = "constexpr" if has_constexpr else "const"
        init_end = _skip_initializer(ctoks, k)
        found.append(Decl(name_tok.text, k - 1, scope, ends[i], how, name_tok.line, spaces[i],
                          how == "const" and _calls(ctoks, k, init_end)))
        # further declarators: ', NAME =' ...
        k = init_end
        while k is not None and k < len(ctoks) and ctoks[k].text == ",":
            if k + 2 < len(ctoks) and ctoks[k + 1].kind == "ident" and ctoks[k + 2].text in STOPS - {"("}:
                init_end = _skip_initializer(ctoks, k + 2)
                found.append(Decl(ctoks[k + 1].text, k + 1, scope, ends[i], how, ctoks[k + 1].line,
                                  spaces[i], how == "const" and _calls(ctoks, k + 2, init_end)))
                k = init_end
            else:
                break
    return found, skipped


def _calls(ctoks, a, b):
    """Whether the initializer between a and b calls a function (a lower-case name
    followed by '('): such a const is computed at run time, not a constant."""
    b = len(ctoks) if b is None else b
    for j in range(a, min(b, len(ctoks)) - 1):
        t = ctoks[j]
        if t.kind == "ident" and t.text[:1].islower() and ctoks[j + 1].text == "(":
            return True
    return False


def _closes_template_head(ctoks, gt):
    depth = 0
    for j in range(gt, -1, -1):
        t = ctoks[j].text
        if t == ">":
            depth += 1
        elif t == "<":
            depth -= 1
            if depth == 0:
                return j > 0 and ctoks[j - 1].text == "template"
        elif t in (";", "{", "}"):
            return False
    return False


def _skip_initializer(ctoks, k):
    """From a declarator's stop token to the ',' or ';' that ends its initializer."""
    while k < len(ctoks):
        t = ctoks[k]
        if t.kind == "punct":
            if t.text in "([{":
                k = _matching(ctoks, k)
            elif t.text in (",", ";"):
                return k
            elif t.text == "}":
                return None
        k += 1
    return None


# --- string literals ---------------------------------------------------------------------

ESCAPE = re.compile(r"\\(x[0-9A-Fa-f]+|u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|[0-7]{1,3}|.)", re.S)
UNREADABLE = {"Cc", "Cf", "Co", "Cs", "Cn", "Zs", "Zl", "Zp", "Mn", "Mc", "Me"}


def readable(cp):
    """A character worth writing as itself: printable and not a space, format,
    combining, private-use or unassigned code point."""
    return cp >= 0x80 and unicodedata.category(chr(cp)) not in UNREADABLE


@dataclass
class Piece:
    start: int  # offset in the literal's text
    end: int
    kind: str   # char (plain source text), byte (\xNN / octal >= 0x80), ucn, other
    value: int = 0


def literal_pieces(body):
    """The escapes and characters of a literal's body (between the quotes)."""
    pieces = []
    i = 0
    while i < len(body):
        if body[i] == "\\":
            m = ESCAPE.match(body, i)
            e = m.group(1)
            if e[0] == "x":
                v = int(e[1:], 16)
                pieces.append(Piece(i, m.end(), "byte" if 0x80 <= v <= 0xFF else "other", v))
            elif e[0] in "uU" and len(e) > 1:
                pieces.append(Piece(i, m.end(), "ucn", int(e[1:], 16)))
            elif e[0] in "01234567":
                v = int(e, 8)
                pieces.append(Piece(i, m.end(), "byte" if 0x80 <= v <= 0xFF else "other", v))
            else:
                pieces.append(Piece(i, m.end(), "other"))
            i = m.end()
        else:
            pieces.append(Piece(i, i + 1, "char", ord(body[i])))
            i += 1
    return pieces


def utf8_runs(pieces):
    """Runs of consecutive byte escapes that decode as one valid multi-byte UTF-8
    character: (first piece index, last piece index + 1, code point)."""
    runs = []
    i = 0
    while i < len(pieces):
        p = pieces[i]
        if p.kind != "byte":
            i += 1
            continue
        b = p.value
        size = 2 if 0xC2 <= b <= 0xDF else 3 if 0xE0 <= b <= 0xEF else 4 if 0xF0 <= b <= 0xF4 else 0
        if size and i + size <= len(pieces) and all(q.kind == "byte" for q in pieces[i + 1:i + size]):
            data = bytes(q.value for q in pieces[i:i + size])
            try:
                ch = data.decode("utf-8")
                runs.append((i, i + size, ord(ch)))
                i += size
                continue
            except UnicodeDecodeError:
                pass
        i += 1
    return runs


def literal_body(tok):
    """(offset of the body in tok.text, body) for a non-raw string or char literal."""
    q = tok.text.index(tok.text[len(tok.prefix)])
    return q + 1, tok.text[q + 1:-1]


def bytes_are_utf8_units(tok):
    """\\x escapes in plain and u8 literals are UTF-8 code units; in L/u/U they are wider units."""
    return tok.prefix in ("", "u8")


def problems(path, text):
    """(line, message) for every break of the rules in one file."""
    out = []
    toks = tokenize(text)
    ctoks = code(toks)
    enums = enumerators(ctoks)
    for d in declarations(ctoks)[0]:
        if d.runtime or ALLOWED_NAMES.match(d.name) or UPPER.match(d.name):
            continue
        out.append((d.line, f"constant '{d.name}' is not UPPER_SNAKE_CASE"))
    declared = {ctoks[d.tok_index].start for d in declarations(ctoks)[0]}
    for t in ctoks:
        if t.kind == "ident" and K_NAME.match(t.text) and t.text not in enums and t.start not in declared:
            out.append((t.line, f"'{t.text}': constants are UPPER_SNAKE_CASE, not kName"))
    for t in toks:
        if t.kind not in ("string", "char") or t.raw or (t.kind == "char" and t.prefix == ""):
            continue
        _, body = literal_body(t)
        pieces = literal_pieces(body)
        if bytes_are_utf8_units(t):
            for a, b, cp in utf8_runs(pieces):
                shown = chr(cp) if readable(cp) else f"\\u{cp:04X}"
                out.append((t.line, f"{body[pieces[a].start:pieces[b - 1].end]} spells U+{cp:04X}: write {shown}"))
        for p in pieces:
            if p.kind == "ucn" and readable(p.value):
                out.append((t.line, f"{body[p.start:p.end]} is visible: write {chr(p.value)}"))
            elif p.kind == "char" and p.value >= 0x80 and not readable(p.value):
                out.append((t.line, f"invisible U+{p.value:04X} written as itself: write \\u{p.value:04X}"))
    return sorted(set(out))


def main(argv):
    if argv:
        files = argv
    else:
        listed = subprocess.run(["git", "ls-files", "--", "*.cpp", "*.h", "*.c", "*.cpp.in", ":!fuzz/corpus/**"],
                                capture_output=True, text=True, check=True)
        files = listed.stdout.split()
    bad = 0
    for f in files:
        with open(f, encoding="utf-8", newline="") as fh:
            text = fh.read()
        for line, message in problems(f, text):
            print(f"{f}:{line}: {message}")
            bad += 1
    if bad:
        print(f"check-house-rules: {bad} problem(s); see docs/design.md (Constants and literals)", file=sys.stderr)
        return 1
    print(f"check-house-rules: {len(files)} files follow the constant and literal rules")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
