#!/usr/bin/env python3
"""Writes seed inputs for the fuzz targets from the unit tests' source texts.

Every string literal of tests/unit/*_test.cpp (plain, concatenated or raw) is
a candidate; each target takes the literals of the tests that exercise what it
reads. The attribute entries read "arguments, newline, item", so their seeds
pair the entry tests' settings with their items.

    tests/fuzz/make_seeds.py OUT_DIR

writes OUT_DIR/<target>/<hash>. Then shrink them into the kept corpus with the
fuzz build (libFuzzer keeps only inputs that add coverage):

    build/fuzz/fuzz_<target> -merge=1 tests/fuzz/corpus/<target> OUT_DIR/<target>
"""

import hashlib
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
UNIT = ROOT / "tests" / "unit"

LITERAL = re.compile(
    r'R"(?P<delim>[^(\s]{0,16})\((?P<raw>.*?)\)(?P=delim)"'
    r'|"(?P<plain>(?:[^"\\\n]|\\.)*)"',
    re.S,
)
SIMPLE_ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "0": "\0", "\\": "\\", '"': '"',
                  "'": "'", "?": "?", "a": "\a", "b": "\b", "f": "\f", "v": "\v"}


def unescape(body):
    out = bytearray()
    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\" or i + 1 == len(body):
            out += c.encode()
            i += 1
            continue
        e = body[i + 1]
        if e == "x":
            m = re.match(r"[0-9a-fA-F]+", body[i + 2:])
            out.append(int(m.group(0), 16) & 0xFF)
            i += 2 + len(m.group(0))
        elif e in "uU":
            n = 4 if e == "u" else 8
            out += chr(int(body[i + 2:i + 2 + n], 16)).encode()
            i += 2 + n
        elif e in "01234567" and re.match(r"[0-7]{2,3}", body[i + 1:]):
            m = re.match(r"[0-7]{1,3}", body[i + 1:])
            out.append(int(m.group(0), 8) & 0xFF)
            i += 1 + len(m.group(0))
        else:
            out += SIMPLE_ESCAPES.get(e, e).encode()
            i += 2
    return bytes(out)


def literals(path):
    """The file's string literals, adjacent pieces joined, #include lines left out."""
    text = "\n".join(line for line in path.read_text().splitlines()
                     if not line.lstrip().startswith("#include"))
    found = []
    last_end = None
    for m in LITERAL.finditer(text):
        value = m.group("raw").encode() if m.group("raw") is not None else unescape(m.group("plain"))
        if last_end is not None and text[last_end:m.start()].strip() == "" and found:
            found[-1] += value  # "a" "b" is one literal
        else:
            found.append(value)
        last_end = m.end()
    return [v for v in found if v.strip()]


def from_tests(*prefixes):
    out = []
    for path in sorted(UNIT.glob("*_test.cpp")):
        if any(path.name.startswith(p) for p in prefixes):
            out.extend(literals(path))
    return out


def unique(values):
    return list(dict.fromkeys(values))


def entry_seeds(item_fallback):
    texts = from_tests("entry_")
    items = unique(t for t in texts if re.search(rb"\bfn\b", t))
    args = unique(t for t in texts if b"\n" not in t and not re.search(rb"\bfn\b", t) and len(t) < 200)
    seeds = [b"\n" + item for item in items]
    seeds += [a + b"\n" + item_fallback for a in args]
    return seeds


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = pathlib.Path(sys.argv[1])
    everything = from_tests("")
    settings = from_tests("syntax_setting", "syntax_expr", "entry_settings", "entry_options",
                          "entry_value", "entry_validation", "entry_config")
    targets = {
        "lexer": everything,
        "path_tokens": from_tests("syntax_literal", "syntax_path", "syntax_generics"),
        "syntax_type": from_tests("syntax_type", "syntax_path", "syntax_generics"),
        "syntax_pattern": from_tests("syntax_pattern", "select_clean_pattern"),
        "syntax_signature": from_tests("syntax_signature", "syntax_generics", "syntax_visibility",
                                       "entry_fn"),
        "syntax_attribute": from_tests("syntax_attribute", "entry_test_attr"),
        "syntax_setting": settings,
        "entry_main": entry_seeds(b"async fn main() {}"),
        "entry_main_rt": entry_seeds(b"async fn main() {}"),
        "entry_test": entry_seeds(b"async fn t() {}"),
        "entry_test_rt": entry_seeds(b"async fn t() {}"),
        "entry_main_fail": entry_seeds(b"async fn main() {}")[:20],
        "entry_test_fail": entry_seeds(b"async fn t() {}")[:20],
        "entry_declare_output_enum": from_tests("select_output_enum"),
        "entry_clean_pattern": from_tests("select_clean_pattern", "syntax_pattern"),
    }
    for target, seeds in targets.items():
        directory = out / target
        directory.mkdir(parents=True, exist_ok=True)
        for seed in unique(seeds):
            (directory / hashlib.sha1(seed).hexdigest()).write_bytes(seed)
        print(f"{target}: {len(unique(seeds))} seeds")


if __name__ == "__main__":
    main()
