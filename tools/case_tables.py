"""Rows of the tables of cases in a C++ source, for the checks of tools/.

A table of cases is a struct written out in braces: an array, std::array or
std::vector of it, a variable of it, or a row S{...} anywhere, e.g.

  struct Case { double T, P; int kph, kguess; };
  const Case kCases[] = {{300.0, 500.0, 2, 0}, {.T = 250.0, .kph = 1}};
  const struct { int level; double T; } calls[] = {{1, 250.0}};

rows() gives each value of such a row with the name of the field it fills:
by position, or by the name of a designated initializer. A field that is
itself a struct of the file is read in turn ({full, {1, 2.0}}). The struct
may be one of a header the file includes (included() finds them; the caller
hands their texts in), and a row may call a function-like macro of the file,
#define AT(t, kph) t, kph, read as its body with the call's arguments.
loops() gives each value of a range-for over a braced list,
for (int kph : {1, 2}) { ... }, or over an array written out in braces
before it, with the loop's variable and its body. passed_on() follows a
field or variable handed to a helper of the file (a function or named
lambda) into the helper's body. The text must have its comments, strings and
character literals blanked.
"""

import functools
import re
from dataclasses import dataclass
from pathlib import Path

IDENT = r"[A-Za-z_]\w*"
STRUCT = re.compile(rf"\bstruct\s+(?:(?P<name>{IDENT})\s*)?(?P<base>:[^{{;]*)?\{{")
# What a statement in a struct body starts with when it declares no field.
NOT_A_FIELD = re.compile(r"\s*(?:static|using|typedef|friend|enum|struct|class|template)\b")
ACCESS = re.compile(r"\b(?:public|private|protected)\s*:(?!:)")


@dataclass(frozen=True)
class Value:
    offset: int  # in the text
    text: str    # the value as written
    field: str   # the field it fills
    struct: str  # the struct of the row ("" for one without a name)


BRACKET = re.compile(r"[()\[\]{}]")


def closing(text, start):
    """Offset of the bracket that closes the one just before start."""
    depth = 0
    for m in BRACKET.finditer(text, start):
        if m.group() in "([{":
            depth += 1
        elif depth == 0:
            return m.start()
        else:
            depth -= 1
    return len(text)


def items(text, start, end):
    """(offset, text) of the comma-separated items between start and end, at depth 0."""
    found, depth, begin = [], 0, start
    for i in range(start, end):
        if text[i] in "([{":
            depth += 1
        elif text[i] in ")]}":
            depth -= 1
        elif text[i] == "," and depth == 0:
            found.append((begin, text[begin:i]))
            begin = i + 1
    if text[begin:end].strip():
        found.append((begin, text[begin:end]))
    return found


def without_templates(text):
    """The text with its template argument lists taken out: std::array<double, 3> x -> std::array x."""
    while True:
        shorter = re.sub(r"<[^<>;(){}]*>", "", text)
        if shorter == text:
            return text
        text = shorter


def fields(body):
    """(name, type) of the fields of a struct body, in order: the positions of a row."""
    found = []
    body = ACCESS.sub(" ", body)
    start, i = 0, 0
    while i < len(body):
        c = body[i]
        if c == "{":
            end = closing(body, i + 1)
            if re.search(r"\)\s*(?:const\s*|noexcept\s*|override\s*)*$", body[start:i]):
                start = end + 1  # a member function's body ends its statement
            i = end + 1
            continue
        if c == ";":
            found.extend(declared(body[start:i]))
            start = i + 1
        i += 1
    return found


def declared(statement):
    """(name, type) of each field a declaration statement declares (none for a function)."""
    if NOT_A_FIELD.match(statement) or not statement.strip():
        return []
    statement = without_templates(statement)
    head = re.split(r"=|\{", statement, maxsplit=1)[0]
    if "(" in head or "operator" in head:
        return []
    parts = [part for _, part in items(statement, 0, len(statement))]
    kind = re.match(rf"\s*(?:const\s+|mutable\s+)*(?P<t>(?:{IDENT}::)*{IDENT})", parts[0])
    names = []
    for part in parts:
        declarator = re.split(r"=|\{|\[", part, maxsplit=1)[0]
        name = re.findall(IDENT, declarator)
        if name:
            names.append((name[-1], kind.group("t") if kind else ""))
    return names


def enclosing_ends(text, offsets):
    """For each offset, the offset of the "}" closing the innermost block around it (len(text) at the top)."""
    ends, open_at, wanted = {}, [], sorted(set(offsets))
    k = 0
    for m in re.finditer(r"[{}]", text):
        while k < len(wanted) and wanted[k] <= m.start():
            ends[wanted[k]] = open_at[-1] if open_at else None
            k += 1
        if m.group() == "{":
            open_at.append(m.start())
        elif open_at:
            open_at.pop()
    for at in wanted[k:]:
        ends[at] = open_at[-1] if open_at else None
    return {at: len(text) if start is None else closing(text, start + 1) for at, start in ends.items()}


@dataclass(frozen=True)
class Struct:
    name: str     # "" for a struct without a name
    fields: list  # (name, type) in order
    start: int    # where its definition starts
    body_end: int  # its closing "}"
    scope_end: int  # where its name stops being seen: its block's end, or the next struct of that name


def structs(text):
    """Every struct defined in the text (one with a base is not read: its rows start with the base)."""
    found = []
    defined = list(STRUCT.finditer(text))
    ends = enclosing_ends(text, [m.start() for m in defined])
    for m in defined:
        end = closing(text, m.end())
        name = m.group("name") or ""
        later = [n.start() for n in defined if n.start() > m.start() and (n.group("name") or "") == name]
        scope_end = min([ends[m.start()]] + later) if name else ends[m.start()]
        found.append(Struct(name, [] if m.group("base") else fields(text[m.end():end]), m.start(), end, scope_end))
    return found


def visible(defined, name, offset):
    """The struct named name seen at offset, if any."""
    seen = [s for s in defined if s.name == name and s.start <= offset < s.scope_end]
    return seen[-1] if seen else None


def table_starts(text, struct):
    """(offset after "{", a list of rows?, a std::array?) of every braced list or row of the struct."""
    # The name first and its boundaries after it, so that the search skips to the name.
    element = rf"{struct.name}\b(?<!\w{struct.name})(?!\s*::)"
    if struct.name:
        listed = (rf"{element}\s*(?:const\s+)?{IDENT}\s*\[[^\]]*\]\s*=?\s*\{{",)
        if re.search(rf"<\s*(?:const\s+)?{struct.name}\b", text):  # a container of the struct: a slower search
            listed += (rf"\b(?:std::)?(?:array|vector|initializer_list)\s*<\s*(?:const\s+)?{struct.name}"
                       rf"\s*(?:,[^>]*)?>\s*(?:const\s+)?{IDENT}\s*=?\s*\{{",)
        single = (rf"{element}\s*(?:const\s+)?{IDENT}\s*=?\s*\{{", rf"{element}(?<!struct\s{struct.name})\s*\{{")
        region = (struct.body_end + 1, struct.scope_end)
    else:
        listed = (rf"\s*{IDENT}\s*\[[^\]]*\]\s*=?\s*\{{",)
        single = (rf"\s*{IDENT}\s*=?\s*\{{",)
        region = (struct.body_end + 1, struct.body_end + 1)  # only right after the body
    starts = []
    for patterns, listed_rows in ((listed, True), (single, False)):
        for pattern in patterns:
            compiled = re.compile(pattern)
            found = ([compiled.match(text, region[0])] if not struct.name
                     else compiled.finditer(text, region[0], region[1]))
            starts.extend((m.end(), listed_rows, "array" in m.group(0)) for m in found if m)
    return starts


def row_values(text, start, struct, defined, macros):
    """Values of the row whose "{" is just before start, with their fields (nested rows read in turn)."""
    values = []
    end = closing(text, start)
    for position, (at, item) in enumerate(expanded(text, items(text, start, end), macros)):
        designated = re.match(rf"\s*\.\s*({IDENT})\s*=?\s*", item)
        if designated:
            field = designated.group(1)
            kind = dict(struct.fields).get(field, "")
            at, item = at + designated.end(), item[designated.end():]
        elif position < len(struct.fields):
            field, kind = struct.fields[position]
        else:
            continue
        inner = re.match(rf"\s*(?:{IDENT}\s*)?\{{", item)
        nested = visible(defined, kind, at) if inner and kind else None
        if nested and nested.fields:
            values.extend(row_values(text, at + inner.end(), nested, defined, macros))
        elif item.strip():
            lead = len(item) - len(item.lstrip())
            values.append(Value(at + lead, item.strip(), field, struct.name))
    return values


@functools.lru_cache(maxsize=None)
def header_structs(header):
    """The named structs of a header's blanked text that have fields, seen in the whole of an including file."""
    return tuple(s for s in structs(header) if s.name and s.fields)


def rows(text, headers=()):
    """Every Value written in a row of a table of cases in the text; headers are the blanked texts of the headers
    it includes, whose structs it may fill (a struct of the text's own hides one of a header of the same name)."""
    own = structs(text)
    names = {s.name for s in own}
    defined = [Struct(s.name, s.fields, 0, -1, len(text)) for header in headers for s in header_structs(header)
               if s.name not in names and s.name in text] + own
    macros = function_macros(text)
    values = set()
    for struct in defined:
        if not struct.fields:
            continue
        for start, listed, array in table_starts(text, struct):
            if not listed:
                values.update(row_values(text, start, struct, defined, macros))
                continue
            entries = expanded(text, items(text, start, closing(text, start)), macros)
            if array and len(entries) == 1 and entries[0][1].lstrip().startswith("{"):
                at, entry = entries[0]  # std::array's own braces around its rows
                start = at + entry.index("{") + 1
                entries = expanded(text, items(text, start, closing(text, start)), macros)
            for at, entry in entries:
                inner = re.match(rf"\s*(?:{IDENT}\s*)?\{{", entry)
                if inner:
                    values.update(row_values(text, at + inner.end(), struct, defined, macros))
    return sorted(values, key=lambda v: v.offset)


INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"\n]+)"', re.MULTILINE)


def included(raw, path, roots):
    """The files of the quoted includes of a source (its raw text at path), found beside it or below one of the
    roots (folders), in that order."""
    found = []
    for name in INCLUDE.findall(raw):
        for folder in (Path(path).parent, *roots):
            if (Path(folder) / name).is_file():
                found.append(Path(folder) / name)
                break
    return found


# A function-like macro: #define NAME(a, b) body, the body perhaps continued with backslashes.
MACRO = re.compile(rf"^[ \t]*#[ \t]*define[ \t]+(?P<name>{IDENT})\((?P<p>[^)]*)\)(?P<body>(?:[^\n\\]|\\.)*)",
                   re.MULTILINE | re.DOTALL)


@dataclass(frozen=True)
class Macro:
    parameters: tuple
    items: tuple  # (offset, text) of the items of its body, as written in the definition


def function_macros(text):
    """The function-like macros defined in the text, by name."""
    return {m.group("name"): Macro(tuple(p.strip() for p in m.group("p").split(",")),
                                   tuple(items(text, m.start("body"), m.end("body"))))
            for m in MACRO.finditer(text)}


def expanded(text, entries, macros):
    """The items with each call of a macro replaced by the items of its body: an item that is one of its
    parameters by the argument as written in the call, the others as written in the definition."""
    if not macros:
        return entries
    found = []
    for at, entry in entries:
        call = re.match(rf"\s*({IDENT})\s*\(", entry)
        macro = macros.get(call.group(1)) if call else None
        if not macro or closing(text, at + call.end()) != at + len(entry.rstrip()) - 1:
            found.append((at, entry))
            continue
        given = dict(zip(macro.parameters, items(text, at + call.end(), at + len(entry.rstrip()) - 1)))
        found.extend(given.get(item.strip(), (item_at, item)) for item_at, item in macro.items)
    return found


RANGE_FOR = re.compile(rf"\bfor\s*\(\s*(?:const\s+)?(?:{IDENT}::)*{IDENT}\s*&?\s*(?P<v>{IDENT})\s*:\s*"
                       rf"(?:(?P<list>{IDENT})\s*\)|\{{)")
ARRAY_NAME = re.compile(rf"(?P<name>{IDENT})\s*\[[^\[\]]*\]\s*=?\s*$")
STD_ARRAY = re.compile(rf"\barray\s*<[^<>;]*>\s*(?:const\s+)?(?P<name>{IDENT})\s*=?\s*\{{")


def named_lists(text):
    """(name, offset after its "{") of every array written out in braces: int kCodes[] = {1, 2},
    std::array<int, 2> kCodes{1, 2}."""
    found = [(m.group("name"), m.end()) for m in STD_ARRAY.finditer(text)]
    for m in re.finditer(r"\]\s*=?\s*\{", text):
        name = ARRAY_NAME.search(text, max(0, m.start() - 80), m.start() + 1)
        if name:
            found.append((name.group("name"), m.end()))
    return found


def loops(text):
    """(Value, start and end of the loop's body) of every value in the braced list of a range-for, written in
    the for or as an array of the text defined before it (its values not rows of a struct)."""
    found, lists = [], None
    for m in RANGE_FOR.finditer(text):
        if m.group("list"):
            lists = named_lists(text) if lists is None else lists
            before = [at for name, at in lists if name == m.group("list") and at < m.start()]
            if not before:
                continue
            start, close = before[-1], m.end() - 1  # the ")" of the for
        else:
            start = m.end()
            close = closing(text, closing(text, start) + 1)  # the ")" of the for
        body_start = close + 1
        opening = re.compile(r"\s*\{").match(text, body_start)
        body_end = closing(text, opening.end()) if opening else text.find(";", body_start)
        for at, item in items(text, start, closing(text, start)):
            lead = len(item) - len(item.lstrip())
            if "{" not in item:
                found.append((Value(at + lead, item.strip(), m.group("v"), ""), body_start, body_end))
    return found


@dataclass(frozen=True)
class Helper:
    name: str
    parameters: tuple  # names, in order
    opening: int  # after the "(" of its parameters
    body_start: int
    body_end: int


# A function or a named lambda defined in the text: name(type a, type b) {, auto name = [&](type a) {.
HELPER = re.compile(rf"(?<![\w.:>])(?P<name>{IDENT})\s*(?:=\s*\[[^\]]*\]\s*)?\((?P<p>[^()]*)\)"
                    rf"\s*(?:const\s*|noexcept\s*|override\s*|mutable\s*)*(?:->\s*[\w:<>,\s]+?\s*)?\{{")
NOT_A_HELPER = {"if", "for", "while", "switch", "catch", "return", "sizeof", "decltype"}


@functools.lru_cache(maxsize=2)
def helpers(text):
    """Every function or named lambda of the text whose parameters all have a type and a name."""
    found = []
    for m in HELPER.finditer(text):
        if m.group("name") in NOT_A_HELPER:
            continue
        names = []
        for _, parameter in items(without_templates(m.group("p")), 0, len(without_templates(m.group("p")))):
            declarator = re.findall(IDENT, parameter.split("=")[0])
            names.append(declarator[-1] if len(declarator) >= 2 else None)
        if names and all(names):
            found.append(Helper(m.group("name"), tuple(names), m.start("p"), m.end(), closing(text, m.end())))
    return tuple(found)


@functools.lru_cache(maxsize=2)
def helper_calls(text):
    """(name, offset after its "(") of every call of a helper of the text."""
    defined = helpers(text)
    names = "|".join(sorted({h.name for h in defined}))
    definitions = {h.opening for h in defined}
    return tuple((m.group(1), m.end()) for m in re.finditer(rf"(?<![\w.>:])({names})\s*\(", text)
                 if m.end() not in definitions) if names else ()


ARGUMENT = rf"\s*(?:{IDENT}(?:\s*\[[^\]\n]*\])?\s*(?:\.|->)\s*)*(?P<f>{IDENT})\s*"


def passed_on(text, used):
    """(name, offset) of the fields and variables given, at a call of a helper of the text, for a parameter that
    its body uses as one of used, (name, offset) pairs, does, or passes on to another such helper in turn."""
    defined = helpers(text)
    reached = {(h.name, k) for h in defined for k, p in enumerate(h.parameters)
               if any(n == p and h.body_start <= at < h.body_end for n, at in used)}
    if not reached:
        return set()
    calls = helper_calls(text)
    given = set()
    while True:
        more = set()
        for name, start in calls:
            for k, (at, argument) in enumerate(items(text, start, closing(text, start))):
                field = re.fullmatch(ARGUMENT, argument) if (name, k) in reached else None
                if field and (field.group("f"), at + field.start("f")) not in given:
                    more.add((field.group("f"), at + field.start("f")))
        if not more:
            return given
        given |= more
        reached |= {(h.name, k) for h in defined for k, p in enumerate(h.parameters)
                    if any(n == p and h.body_start <= at < h.body_end for n, at in more)}
