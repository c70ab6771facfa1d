"""Rows of the tables of cases in a C++ source, for the checks of tools/.

A table of cases is a struct written out in braces: an array, std::array or
std::vector of it, a variable of it, or a row S{...} anywhere, e.g.

  struct Case { double T, P; int kph, kguess; };
  const Case kCases[] = {{300.0, 500.0, 2, 0}, {.T = 250.0, .kph = 1}};
  const struct { int level; double T; } calls[] = {{1, 250.0}};

rows() gives each value of such a row with the name of the field it fills:
by position, or by the name of a designated initializer. A field that is
itself a struct of the file is read in turn ({full, {1, 2.0}}).
loops() gives each value of a range-for over a braced list,
for (int kph : {1, 2}) { ... }, with the loop's variable and its body. The
text must have its comments, strings and character literals blanked.
"""

import re
from dataclasses import dataclass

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


def closing(text, start):
    """Offset of the bracket that closes the one just before start."""
    depth = 0
    for i in range(start, len(text)):
        if text[i] in "([{":
            depth += 1
        elif text[i] in ")]}":
            if depth == 0:
                return i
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
    for i, c in enumerate(text):
        while k < len(wanted) and wanted[k] == i:
            ends[i] = open_at[-1] if open_at else None
            k += 1
        if c == "{":
            open_at.append(i)
        elif c == "}" and open_at:
            open_at.pop()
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
    element = rf"\b{struct.name}\b(?!\s*::)"
    if struct.name:
        listed = (rf"{element}\s*(?:const\s+)?{IDENT}\s*\[[^\]]*\]\s*=?\s*\{{",
                  rf"\b(?:std::)?(?:array|vector|initializer_list)\s*<\s*(?:const\s+)?{struct.name}\s*(?:,[^>]*)?>"
                  rf"\s*(?:const\s+)?{IDENT}\s*=?\s*\{{")
        single = (rf"{element}\s*(?:const\s+)?{IDENT}\s*=?\s*\{{", rf"(?<!struct\s){element}\s*\{{")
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


def row_values(text, start, struct, defined):
    """Values of the row whose "{" is just before start, with their fields (nested rows read in turn)."""
    values = []
    end = closing(text, start)
    for position, (at, item) in enumerate(items(text, start, end)):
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
            values.extend(row_values(text, at + inner.end(), nested, defined))
        elif item.strip():
            lead = len(item) - len(item.lstrip())
            values.append(Value(at + lead, item.strip(), field, struct.name))
    return values


def rows(text):
    """Every Value written in a row of a table of cases in the text."""
    defined = structs(text)
    values = set()
    for struct in defined:
        if not struct.fields:
            continue
        for start, listed, array in table_starts(text, struct):
            if not listed:
                values.update(row_values(text, start, struct, defined))
                continue
            entries = items(text, start, closing(text, start))
            if array and len(entries) == 1 and entries[0][1].lstrip().startswith("{"):
                at, entry = entries[0]  # std::array's own braces around its rows
                start = at + entry.index("{") + 1
                entries = items(text, start, closing(text, start))
            for at, entry in entries:
                inner = re.match(rf"\s*(?:{IDENT}\s*)?\{{", entry)
                if inner:
                    values.update(row_values(text, at + inner.end(), struct, defined))
    return sorted(values, key=lambda v: v.offset)


RANGE_FOR = re.compile(rf"\bfor\s*\(\s*(?:const\s+)?(?:{IDENT}::)*{IDENT}\s*&?\s*(?P<v>{IDENT})\s*:\s*\{{")


def loops(text):
    """(Value, start and end of the loop's body) of every value in the braced list of a range-for."""
    found = []
    for m in RANGE_FOR.finditer(text):
        end = closing(text, m.end())
        close = closing(text, end + 1)  # the ")" of the for
        body_start = close + 1
        opening = re.match(r"\s*\{", text[body_start:])
        body_end = closing(text, body_start + opening.end()) if opening else text.find(";", body_start)
        for at, item in items(text, m.end(), end):
            lead = len(item) - len(item.lstrip())
            found.append((Value(at + lead, item.strip(), m.group("v"), ""), body_start, body_end))
    return found
