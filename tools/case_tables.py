"""Rows of the tables of cases in a C++ source, for the checks of tools/.

A table of cases is a struct written out in braces: an array, std::array or
std::vector of it, a variable of it, or a row S{...} anywhere, e.g.

  struct Case { double T, P; int kph, kguess; };
  const Case kCases[] = {{300.0, 500.0, 2, 0}, {.T = 250.0, .kph = 1}};
  const struct { int level; double T; } calls[] = {{1, 250.0}};

rows() gives each value of such a row with the name of the field it fills:
by position, or by the name of a designated initializer. A field that is
itself a struct of the file is read in turn ({full, {1, 2.0}}). The struct
may be one of a header the file includes, or of one that a header includes
in turn (included() finds them; the caller hands their texts in), and a row
may call a function-like macro of the file or of a header, #define AT(t,
kph) t, kph, read as its body with the call's arguments, or name an
object-like macro, read as its body.
loops() gives each value of a range-for over a braced list,
for (int kph : {1, 2}) { ... }, or over an array written out in braces
before it, with the loop's variable and its body. assignments() gives each
value given to a plain name (int side = 2; side = 2;) or an object-like
macro, with where the name is seen, and returned() each value a helper
returns. reach() follows a field or variable handed to a helper of the file
(a function or named lambda), or to one of a header whose parameters are
known to reach, into the helper's body, and gives the other arguments handed
to such a parameter (Sides(300.0, 2)); called() names the helper of a call
that stands where a value would, returned_names() the names it returns.
Across the files of a tree: exports() gives what a file tells the others
(its routines' parameters that reach, the calls of routines of other files
and the header macros that stand where a value would), imports() what those
tell a file, and tree_index() reads the files until that stops growing; a
routine links a caller to its source through a header that both include
(routine_names()). The text must have its comments, strings and character
literals blanked.
"""

import functools
import os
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


def enclosing_blocks(text, offsets):
    """For each offset, (start, end) of the innermost block around it: after its "{" and at the "}" closing it
    ((0, len(text)) at the top)."""
    opened, open_at, wanted = {}, [], sorted(set(offsets))
    k = 0
    for m in re.finditer(r"[{}]", text):
        while k < len(wanted) and wanted[k] <= m.start():
            opened[wanted[k]] = open_at[-1] if open_at else None
            k += 1
        if m.group() == "{":
            open_at.append(m.start())
        elif open_at:
            open_at.pop()
    for at in wanted[k:]:
        opened[at] = open_at[-1] if open_at else None
    return {at: (0, len(text)) if start is None else (start + 1, closing(text, start + 1)) for at, start in opened.items()}


def argument_end(text, start):
    """End of the argument or expression starting at start: the first ",", ";" or unmatched closing bracket at
    depth 0."""
    depth = 0
    for i in range(start, len(text)):
        c = text[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            if depth == 0:
                return i
            depth -= 1
        elif c in ",;" and depth == 0:
            return i
    return len(text)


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
    blocks = enclosing_blocks(text, [m.start() for m in defined])
    for m in defined:
        end = closing(text, m.end())
        name = m.group("name") or ""
        later = [n.start() for n in defined if n.start() > m.start() and (n.group("name") or "") == name]
        scope_end = min([blocks[m.start()][1]] + later) if name else blocks[m.start()][1]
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
    macros = function_macros(text, headers)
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


@functools.lru_cache(maxsize=None)
def include_file(folder, name, roots):
    """The file an include of name in a file of folder finds: beside it, or below one of the roots, in that
    order (None when none has it)."""
    for base in (folder, *roots):
        candidate = Path(os.path.normpath(os.path.join(base, name)))
        if candidate.is_file():
            return candidate
    return None


@functools.lru_cache(maxsize=None)
def include_names(header):
    """The names of the quoted includes of the header file."""
    return tuple(INCLUDE.findall(header.read_text(encoding="utf-8", errors="replace")))


def included(raw, path, roots):
    """The files of the quoted includes of a source (its raw text at path), and of their includes in turn, each
    found beside the file that includes it or below one of the roots (folders), in that order."""
    found, pending, roots = [], [(INCLUDE.findall(raw), Path(path))], tuple(str(r) for r in roots)
    while pending:
        names, at = pending.pop(0)
        for name in names:
            header = include_file(str(at.parent), name, roots)
            if header and header not in found:
                found.append(header)
                pending.append((include_names(header), header))
    return found


# A function-like macro: #define NAME(a, b) body, the body perhaps continued with backslashes.
MACRO = re.compile(rf"^[ \t]*#[ \t]*define[ \t]+(?P<name>{IDENT})\((?P<p>[^)]*)\)(?P<body>(?:[^\n\\]|\\.)*)",
                   re.MULTILINE | re.DOTALL)
# An object-like macro: #define SIDE 2.
OBJECT_MACRO = re.compile(rf"^[ \t]*#[ \t]*define[ \t]+(?P<name>{IDENT})(?![\w(])(?P<body>(?:[^\n\\]|\\.)*)",
                          re.MULTILINE | re.DOTALL)


@dataclass(frozen=True)
class Macro:
    parameters: tuple  # None for an object-like macro
    items: tuple  # (offset, text) of the items of its body, as written in the definition
    own: bool = True  # defined in the text read; a header's macro has its items placed at the call


@functools.lru_cache(maxsize=None)
def defined_macros(text):
    """The macros defined in the text, by name: function-like and object-like (with a body)."""
    found = {m.group("name"): Macro(tuple(p.strip() for p in m.group("p").split(",")),
                                    tuple(items(text, m.start("body"), m.end("body"))))
             for m in MACRO.finditer(text)}
    found.update({m.group("name"): Macro(None, tuple(items(text, m.start("body"), m.end("body"))))
                  for m in OBJECT_MACRO.finditer(text) if m.group("body").strip()})
    return found


def function_macros(text, headers=()):
    """The macros the text sees, by name: those of the headers it includes (blanked texts) and its own, which
    hide them."""
    found = {}
    for header in headers:
        found.update({name: Macro(m.parameters, m.items, False) for name, m in defined_macros(header).items()})
    found.update(defined_macros(text))
    return found


def expanded(text, entries, macros):
    """The items with each call of a macro replaced by the items of its body: an item that is one of its
    parameters by the argument as written in the call, the others as written in the definition (at the call
    for a header's macro); an item that names an object-like macro by its body."""
    if not macros:
        return entries
    found = []
    for at, entry in entries:
        lead = at + len(entry) - len(entry.lstrip())
        macro = macros.get(entry.strip())
        if macro and macro.parameters is None:
            found.extend(item if macro.own else (lead, item[1]) for item in macro.items)
            continue
        call = re.match(rf"\s*({IDENT})\s*\(", entry)
        macro = macros.get(call.group(1)) if call else None
        if (not macro or macro.parameters is None
                or closing(text, at + call.end()) != at + len(entry.rstrip()) - 1):
            found.append((at, entry))
            continue
        given = dict(zip(macro.parameters, items(text, at + call.end(), at + len(entry.rstrip()) - 1)))
        found.extend(given.get(item.strip(), (item_at, item) if macro.own else (lead, item))
                     for item_at, item in macro.items)
    return found


# A value given to a plain name: int side = 2, side = 2 (not a member, not a designated initializer).
ASSIGNMENT = re.compile(rf"(?<![\w.>:])(?<!->)(?P<name>{IDENT})\s*=(?!=)")


def assignments(text):
    """(Value, start and end of its scope) of every value given to a plain name, where it is declared or assigned
    later (int side = 2; side = 2;), seen in the block around it (a default argument in its helper's body), and of
    the body of every object-like macro of the text (#define SIDE 2), seen after it; the field is the name."""
    found = []
    given = list(ASSIGNMENT.finditer(text))
    blocks = enclosing_blocks(text, [m.start() for m in given])
    for m in given:
        end = argument_end(text, m.end())
        value = text[m.end():end]
        if value.strip():
            lead = len(value) - len(value.lstrip())
            found.append((Value(m.end() + lead, value.strip(), m.group("name"), ""), *default_scope(text, m.start(),
                                                                                                  blocks[m.start()])))
    for m in OBJECT_MACRO.finditer(text):
        for at, item in items(text, m.start("body"), m.end("body")):
            if item.strip():
                lead = len(item) - len(item.lstrip())
                found.append((Value(at + lead, item.strip(), m.group("name"), ""), m.start(), len(text)))
    return found


def default_scope(text, offset, block):
    """Where a value given at offset is seen: the body of the helper whose parameter list holds it (a default
    argument, int kph = 0), else block."""
    around = [h for h in helpers(text) if h.opening <= offset < h.body_start]
    return (around[-1].body_start, around[-1].body_end) if around else block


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
    references: tuple = ()  # for each parameter, whether it is a reference the helper may set (int& kph)


def is_output(parameter):
    """Whether a parameter's declaration (without template arguments) is a reference its routine may set."""
    declaration = parameter.split("=")[0]
    return bool(re.search(r"(?<!&)&(?!&)", declaration)) and not re.match(r"\s*const\b", declaration)


# A function or a named lambda defined in the text: name(type a, type b) {, auto name = [&](type a) {.
HELPER = re.compile(rf"(?<![\w.:>])(?P<name>{IDENT})\s*(?:=\s*\[[^\]]*\]\s*)?\((?P<p>[^()]*)\)"
                    rf"\s*(?:const\s*|noexcept\s*|override\s*|mutable\s*)*(?:->\s*[\w:<>,\s]+?\s*)?\{{")
NOT_A_HELPER = {"if", "for", "while", "switch", "catch", "return", "sizeof", "decltype"}


@functools.lru_cache(maxsize=8)
def helpers(text):
    """Every function or named lambda of the text whose parameters all have a type and a name."""
    found = []
    for m in HELPER.finditer(text):
        if m.group("name") in NOT_A_HELPER:
            continue
        names, references = [], []
        plain = without_templates(m.group("p"))
        for _, parameter in items(plain, 0, len(plain)):
            declarator = re.findall(IDENT, parameter.split("=")[0])
            names.append(declarator[-1] if len(declarator) >= 2 else None)
            references.append(is_output(parameter))
        if all(names):
            found.append(Helper(m.group("name"), tuple(names), m.start("p"), m.end(), closing(text, m.end()),
                                tuple(references)))
    return tuple(found)


@functools.lru_cache(maxsize=8)
def helper_calls(text, elsewhere=frozenset()):
    """(name, offset after its "(") of every call of a helper of the text, or of one of the names elsewhere (of
    helpers defined in other texts)."""
    defined = helpers(text)
    names = "|".join(sorted({h.name for h in defined} | set(elsewhere)))
    definitions = {h.opening for h in defined}
    return tuple((m.group(1), m.end()) for m in re.finditer(rf"(?<![\w.>])({names})\s*\(", text)
                 if m.end() not in definitions) if names else ()


ARGUMENT = rf"\s*(?:{IDENT}(?:\s*\[[^\]\n]*\])?\s*(?:\.|->)\s*)*(?P<f>{IDENT})\s*"


# What stands before a member's name (FLDCONST.nc, w->kph): no parameter of that name.
MEMBER_BEFORE = re.compile(r"(?:\.|->)\s*$")


@dataclass(frozen=True)
class Reach:
    given: frozenset      # (name, offset) of the fields and variables handed to a parameter that reaches
    arguments: tuple      # (Value, "") of the other arguments handed to one; the field says which
    parameters: frozenset  # (helper, position from 0) of the parameters that reach, of the text's helpers and
    #                        those elsewhere


def reach(text, used, elsewhere=frozenset()):
    """What reaches used, (name, offset) pairs, through the helpers of the text (a function or named lambda): a
    parameter its body uses as one of used, or hands to a parameter that reaches in turn, or one of elsewhere,
    (helper, position) of helpers defined in other texts (headers) whose parameter reaches."""
    return reach_of(text, frozenset(used), frozenset(elsewhere))


@functools.lru_cache(maxsize=64)
def reach_of(text, used, elsewhere):
    defined = helpers(text)

    def parameters_using(names):
        plain = [(n, at) for n, at in names if not MEMBER_BEFORE.search(text, max(0, at - 4), at)]
        return {(h.name, k) for h in defined for k, p in enumerate(h.parameters)
                if any(n == p and h.body_start <= at < h.body_end for n, at in plain)}

    reached = parameters_using(used) | elsewhere
    if not reached:
        return Reach(frozenset(), (), frozenset())
    calls = helper_calls(text, frozenset(name for name, _ in elsewhere))
    given, handed = set(), {}
    while True:
        more = set()
        for name, start in calls:
            for k, (at, argument) in enumerate(items(text, start, closing(text, start))):
                if (name, k) not in reached:
                    continue
                field = re.fullmatch(ARGUMENT, argument)
                call = not field and called(text, at, at + len(argument))
                if call:
                    more |= {(call, at)} - given  # what the call returns is handed on
                elif not field:
                    lead = len(argument) - len(argument.lstrip())
                    handed[at] = Value(at + lead, argument.strip(), f"{name} (argument {k + 1})", "")
                elif (field.group("f"), at + field.start("f")) not in given:
                    more.add((field.group("f"), at + field.start("f")))
        if not more:
            return Reach(frozenset(given), tuple(handed[at] for at in sorted(handed)), frozenset(reached))
        given |= more
        reached |= parameters_using(more)


def passed_on(text, used, elsewhere=frozenset()):
    """(name, offset) of the fields and variables given, at a call of a helper of the text (or elsewhere, see
    reach), for a parameter that its body uses as one of used, (name, offset) pairs, does, or passes on to
    another such helper in turn."""
    return set(reach(text, used, elsewhere).given)


RETURN = re.compile(r"\breturn\b")


@functools.lru_cache(maxsize=2)
def returned(text):
    """Value of every return statement's value in a helper of the text (the innermost around it); the field is
    the helper's name."""
    found, defined = [], helpers(text)
    for m in RETURN.finditer(text):
        around = [h for h in defined if h.body_start <= m.start() < h.body_end]
        value = text[m.end():argument_end(text, m.end())]
        if around and value.strip():
            owner = max(around, key=lambda h: h.body_start)
            found.append(Value(m.end() + len(value) - len(value.lstrip()), value.strip(), owner.name, ""))
    return tuple(found)


CALL = re.compile(rf"\s*(?:{IDENT}::)*(?P<f>{IDENT})\s*\(")


def called(text, start, end):
    """The name of the helper called, when the text between start and end is one call, name(...), else None."""
    call = CALL.match(text, start, end)
    if call and closing(text, call.end()) == start + len(text[start:end].rstrip()) - 1:
        return call.group("f")
    return None


def returned_names(text, used):
    """(name, offset) of the plain names and the calls that the helpers of the text return where a call of the
    helper is among used, (name, offset), and in turn where a call of a helper they return is: they reach as the
    call's result does (return side; return side_of(x);)."""
    found, calls = set(), {n for n, _ in used}
    while True:
        more = set()
        for v in returned(text):
            if v.field in calls:
                name = v.text if re.fullmatch(IDENT, v.text) else called(text, v.offset, v.offset + len(v.text))
                if name and (name, v.offset) not in found:
                    more.add((name, v.offset))
        if not more:
            return found
        found |= more
        calls |= {n for n, _ in more}


# A routine declared or defined: double SATT(double t, int kph); inline int side(int kph) {.
ROUTINE = re.compile(rf"(?<=[\w&*>])\s+(?:{IDENT}::)*(?P<name>{IDENT})\s*\(")
ROUTINE_END = re.compile(r"[\s\w]*(?:->[^;{}=]*)?(?:=\s*\w+\s*)?[;{]")
NOT_A_TYPE = re.compile(r"(?:return|else|new|delete|case|throw|goto|define)$")


@functools.lru_cache(maxsize=None)
def routine_names(text):
    """The names of the routines the text declares or defines (double SATT(double t, int kph);)."""
    found = set()
    for m in ROUTINE.finditer(text):
        if m.group("name") in NOT_A_HELPER or NOT_A_TYPE.search(text, max(0, m.start() - 6), m.start()):
            continue
        if ROUTINE_END.match(text, closing(text, m.end()) + 1):
            found.add(m.group("name"))
    return frozenset(found)


@functools.lru_cache(maxsize=None)
def output_positions(text):
    """The positions (from 0) of the reference parameters (int& kph) of the routines the text declares or defines,
    by routine name."""
    found = {}
    for m in ROUTINE.finditer(text):
        if m.group("name") in NOT_A_HELPER or NOT_A_TYPE.search(text, max(0, m.start() - 6), m.start()):
            continue
        end = closing(text, m.end())
        if ROUTINE_END.match(text, end + 1):
            plain = without_templates(text[m.end():end])
            found.setdefault(m.group("name"), set()).update(
                k for k, (_, parameter) in enumerate(items(plain, 0, len(plain))) if is_output(parameter))
    return found


def scope_of(text, offset):
    """(start, end) of the body of the innermost helper of the text around offset, else of the whole text."""
    around = [h for h in helpers(text) if h.body_start <= offset < h.body_end]
    return max(((h.body_start, h.body_end) for h in around), default=(0, len(text)))


@functools.lru_cache(maxsize=None)
def reference_arguments(text, headers):
    """(routine, position, name, offset, start, end) of every argument of a call of the text that is a variable or
    a member (its last name) handed to a reference parameter of a routine of a header it includes (blanked texts)
    or of its own, with the body of the helper around the call (start, end)."""
    positions = reference_positions(text, headers)
    names = "|".join(sorted(n for n in positions if n in identifiers(text)))
    found = []
    for m in re.finditer(rf"(?<![\w.>])({names})\s*\(", text) if names else ():
        wanted = positions[m.group(1)]
        for k, (at, argument) in enumerate(items(text, m.end(), closing(text, m.end()))):
            field = re.fullmatch(ARGUMENT, argument) if k in wanted else None
            if field:
                found.append((m.group(1), k, field.group("f"), at + field.start("f"), *scope_of(text, at)))
    return tuple(found)


def reference_outputs(text, holds):
    """(helper, position) of the reference parameters (int& kph) of the text's helpers for which holds(name,
    start, end) holds in the helper's body: what the helper leaves there leaves through the caller's argument."""
    return frozenset((h.name, k) for h in helpers(text) for k, (p, output) in enumerate(zip(h.parameters, h.references))
                     if output and holds(p, h.body_start, h.body_end))


def parameters_handed(text, handed):
    """(name, start, end, helper) of the reference parameters (helper, position) among handed of the text's
    helpers, seen in the helper's body."""
    return {(h.parameters[k], h.body_start, h.body_end, h.name) for h in helpers(text)
            for k, output in enumerate(h.references) if output and (h.name, k) in handed}


@functools.lru_cache(maxsize=None)
def identifiers(text):
    """Every name written in the text."""
    return frozenset(re.findall(IDENT, text))


@functools.lru_cache(maxsize=None)
def linked(text, headers, header):
    """(the routines of other files the text may call: declared or defined in the headers it includes, not its
    own; its own routines that other files may call: declared in those headers, or all when it is a header)."""
    own = {h.name for h in helpers(text)}
    seen = frozenset().union(*(routine_names(h) for h in headers))
    return seen - own, frozenset(own if header else own & seen)


@functools.lru_cache(maxsize=None)
def object_macros(text):
    """Offset of the definition of every object-like macro of the text with a body, by name."""
    return {m.group("name"): m.start() for m in OBJECT_MACRO.finditer(text) if m.group("body").strip()}


@dataclass(frozen=True)
class Export:
    """What a file tells the other files of its tree: a parameter of one of its routines reaches a code
    ("parameter"), or a call of a routine of another file ("return") or an object-like macro of a header
    ("macro") stands where a code does; a reference parameter of one of its routines leaves a code to the
    caller ("output"), or one of a routine of another file is handed a variable that holds a code
    ("reference")."""
    what: str
    kind: object  # the use it reaches, in the check's own terms
    name: str     # of the routine or macro
    position: int = 0  # of a parameter, from 0


def exports(text, headers, header, uses):
    """The Exports of the text, which includes headers (blanked texts; header: whether it is one itself); uses
    gives, by kind, the (name, offset) pairs that stand where a code does and the parameters (helper, position)
    that reach one."""
    calls, own = linked(text, headers, header)
    macros = {name for name, m in function_macros(text, headers).items() if not m.own and m.parameters is None}
    found = set()
    for kind, (names, parameters) in uses.items():
        found.update(Export("parameter", kind, name, k) for name, k in parameters if name in own)
        for name, at in names:
            call = CALL.match(text, at) if name in calls else None
            if name in macros:
                found.add(Export("macro", kind, name))
            elif call and call.group("f") == name:
                found.add(Export("return", kind, name))
    return frozenset(found)


def imports(text, headers, header, entries, kind):
    """What the Exports of other files (entries) tell the text about one kind of use: (parameters (routine,
    position) of the routines of other files it calls that reach; (name, offset) of its own routines and
    object-like macros that stand where a code does, read as if the text used them there)."""
    calls, own = linked(text, headers, header)
    macros = object_macros(text)
    parameters, names = set(), set()
    for e in entries:
        if e.kind != kind:
            continue
        if e.what == "parameter" and e.name in calls:
            parameters.add((e.name, e.position))
        elif e.what == "return" and e.name in own:
            names.add((e.name, 0))
        elif e.what == "macro" and e.name in macros:
            names.add((e.name, macros[e.name]))
    return frozenset(parameters), frozenset(names)


def imports_by_reference(text, headers, header, entries, kind):
    """What the Exports of other files (entries) tell the text about its reference parameters and those of the
    routines it calls, for one kind of use: ((routine, position) of the routines of other files it calls whose
    reference parameter leaves a code; those of its own routines that a caller hands a variable holding one)."""
    calls, own = linked(text, headers, header)
    outputs = {(e.name, e.position) for e in entries if e.kind == kind and e.what == "output" and e.name in calls}
    handed = {(e.name, e.position) for e in entries if e.kind == kind and e.what == "reference" and e.name in own}
    return frozenset(outputs), frozenset(handed)


def exports_by_reference(text, headers, header, kind, outputs, handed):
    """The Exports of the text's reference parameters for one kind of use: its own routines' among outputs, and
    the parameters among handed, (routine, position), of the routines of other files it calls."""
    calls, own = linked(text, headers, header)
    return frozenset({Export("output", kind, name, k) for name, k in outputs if name in own}
                     | {Export("reference", kind, name, k) for name, k in handed if name in calls})


@functools.lru_cache(maxsize=None)
def reference_positions(text, headers):
    """The positions (from 0) of the reference parameters of the routines a text may call, by name: those of the
    headers it includes (blanked texts) and its own helpers."""
    found = {}
    own = {h.name: {k for k, output in enumerate(h.references) if output} for h in helpers(text)}
    for positions in [output_positions(h) for h in headers] + [own]:
        for name, ks in positions.items():
            found.setdefault(name, set()).update(ks)
    return found


def index_slice(index, text):
    """The entries of a tree's index (name -> Exports) that the text may need: those of the names it writes."""
    names = index.keys() & identifiers(text)
    return frozenset().union(*(index[n] for n in names)) if names else frozenset()


def tree_index(sources, read):
    """The index of a tree, name -> the Exports of that name: read(source, index) gives the Exports of one
    source when it sees the index; the sources are read again until the index stops growing (a code handed on
    through routines of several files)."""
    index = {}
    while True:
        grown = {}
        for source in sources:
            for e in read(source, index):
                grown.setdefault(e.name, set()).add(e)
        if grown == index:
            return index
        index = grown
