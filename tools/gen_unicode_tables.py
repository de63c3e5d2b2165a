#!/usr/bin/env python3
"""Generates tests/host/unicode_tables.inc and tests/host/normalization_tables.inc
from the Unicode Character Database: the tables of the test host's lexer (the
shipped library has none; it asks the compiler).

Input: the directory holding the database's text files (default
/usr/share/unicode). On Debian and Ubuntu it comes with the `unicode-data`
package:

    apt-get install -y unicode-data
    python3 tools/gen_unicode_tables.py [UCD_DIR [OUT_DIR]]

OUT_DIR defaults to the repository's tests/host/ directory.

Files read: DerivedCoreProperties.txt (XID_Start, XID_Continue, Cased,
Case_Ignorable, Grapheme_Extend), UnicodeData.txt (simple lower-case mappings,
and the general categories that make a character unprintable: separators,
controls, format, surrogate, private-use and unassigned code points, except
the space) and SpecialCasing.txt (unconditional multi-character lower-case
mappings; the conditional ones are left out, the final sigma is handled in
code). For identifier normalization (NFC): the canonical combining classes
and canonical decompositions of UnicodeData.txt, and Full_Composition_Exclusion
of DerivedNormalizationProps.txt (decompositions of Hangul syllables are
computed in code).

The output is committed, so a build never needs the database.
"""

import os
import re
import sys


def read_lines(path):
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                yield line


def parse_range(text):
    if ".." in text:
        lo, hi = text.split("..")
        return int(lo, 16), int(hi, 16)
    value = int(text, 16)
    return value, value


def merge(ranges):
    merged = []
    for lo, hi in sorted(ranges):
        if merged and lo <= merged[-1][1] + 1:
            merged[-1][1] = max(merged[-1][1], hi)
        else:
            merged.append([lo, hi])
    return merged


def derived_properties(path, wanted):
    found = {name: [] for name in wanted}
    for line in read_lines(path):
        fields = [f.strip() for f in line.split(";")]
        if len(fields) >= 2 and fields[1] in found:
            found[fields[1]].append(parse_range(fields[0]))
    return {name: merge(r) for name, r in found.items()}


def lower_mappings(unicode_data, special_casing):
    mappings = {}
    for line in read_lines(unicode_data):
        fields = line.split(";")
        if len(fields) > 13 and fields[13]:
            mappings[int(fields[0], 16)] = [int(fields[13], 16)]
    for line in read_lines(special_casing):
        fields = [f.strip() for f in line.split(";")]
        # code; lower; title; upper; (condition;)
        if len(fields) >= 5 and fields[4]:
            continue  # conditional mapping
        code = int(fields[0], 16)
        lower = [int(c, 16) for c in fields[1].split()]
        if lower != [code]:
            mappings[code] = lower
    return dict(sorted(mappings.items()))


UNPRINTABLE = {"Zs", "Zl", "Zp", "Cc", "Cf", "Cs", "Co", "Cn"}


def unprintable_ranges(unicode_data):
    """Code points whose general category is in UNPRINTABLE (the space aside).

    Ranges written as `<..., First>` / `<..., Last>` pairs carry the category of
    their two ends; code points not listed at all are unassigned (Cn)."""
    category = {}
    first = None
    for line in read_lines(unicode_data):
        fields = line.split(";")
        code, name, cat = int(fields[0], 16), fields[1], fields[2]
        if name.endswith("First>"):
            first = code
            continue
        if first is not None:
            for c in range(first, code + 1):
                category[c] = cat
            first = None
        else:
            category[code] = cat
    ranges = []
    for c in range(0x110000):
        if category.get(c, "Cn") in UNPRINTABLE and c != 0x20:
            ranges.append((c, c))
    return merge(ranges)


def normalization_data(unicode_data, normalization_props):
    combining = []
    decompositions = {}
    for line in read_lines(unicode_data):
        fields = line.split(";")
        code = int(fields[0], 16)
        if fields[3] != "0":
            combining.append((code, int(fields[3])))
        mapping = fields[5]
        if mapping and not mapping.startswith("<"):
            decompositions[code] = [int(c, 16) for c in mapping.split()]
    classes = []
    for code, ccc in combining:
        if classes and classes[-1][1] == code - 1 and classes[-1][2] == ccc:
            classes[-1][1] = code
        else:
            classes.append([code, code, ccc])
    excluded = set()
    for line in read_lines(normalization_props):
        fields = [f.strip() for f in line.split(";")]
        if len(fields) >= 2 and fields[1] == "Full_Composition_Exclusion":
            lo, hi = parse_range(fields[0])
            excluded.update(range(lo, hi + 1))
    compositions = sorted((pair[0], pair[1], code) for code, pair in decompositions.items()
                          if len(pair) == 2 and code not in excluded)
    return classes, sorted(decompositions.items()), compositions


def version_of(path):
    with open(path, encoding="utf-8") as f:
        match = re.search(r"-(\d+\.\d+\.\d+)\.txt", f.readline())
    return match.group(1) if match else "unknown"


def emit_ranges(out, name, ranges):
    out.append(f"constexpr CodeRange {name}[] = {{")
    for lo, hi in ranges:
        out.append(f"    {{0x{lo:X}, 0x{hi:X}}},")
    out.append("};")
    out.append("")


def write_normalization(ucd, version, path):
    classes, decompositions, compositions = normalization_data(
        os.path.join(ucd, "UnicodeData.txt"), os.path.join(ucd, "DerivedNormalizationProps.txt"))
    out = [
        "// Generated by tools/gen_unicode_tables.py from the Unicode Character Database "
        f"{version}.",
        "// Do not edit by hand.",
        "// Included by tests/host/unicode_normalize.cpp inside its table namespace, after the",
        "// definitions of CombiningClass {char32_t first, last; std::uint8_t value;},",
        "// Decomposition {char32_t from; char32_t to[2];} and",
        "// Composition {char32_t first, second, composite;}.",
        "",
        "constexpr CombiningClass kCombiningClasses[] = {",
    ]
    for lo, hi, ccc in classes:
        out.append(f"    {{0x{lo:X}, 0x{hi:X}, {ccc}}},")
    out += ["};", "", "constexpr Decomposition kDecompositions[] = {"]
    for code, to in decompositions:
        padded = to + [0] * (2 - len(to))
        out.append(f"    {{0x{code:X}, {{0x{padded[0]:X}, 0x{padded[1]:X}}}}},")
    out += ["};", "", "constexpr Composition kCompositions[] = {"]
    for first, second, composite in compositions:
        out.append(f"    {{0x{first:X}, 0x{second:X}, 0x{composite:X}}},")
    out.append("};")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


def main():
    ucd = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/unicode"
    out_dir = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "tests", "host")
    derived = os.path.join(ucd, "DerivedCoreProperties.txt")
    props = derived_properties(derived, ["XID_Start", "XID_Continue", "Cased", "Case_Ignorable",
                                            "Grapheme_Extend"])
    lower = lower_mappings(os.path.join(ucd, "UnicodeData.txt"),
                           os.path.join(ucd, "SpecialCasing.txt"))
    out = [
        "// Generated by tools/gen_unicode_tables.py from the Unicode Character Database "
        f"{version_of(derived)}.",
        "// Do not edit by hand.",
        "// Included by tests/host/unicode.cpp inside its table namespace, after the definitions",
        "// of CodeRange {char32_t first, last;} and LowerMapping {char32_t from; char32_t to[3];}.",
        "",
    ]
    emit_ranges(out, "kXidStart", props["XID_Start"])
    emit_ranges(out, "kXidContinue", props["XID_Continue"])
    emit_ranges(out, "kCased", props["Cased"])
    emit_ranges(out, "kCaseIgnorable", props["Case_Ignorable"])
    emit_ranges(out, "kGraphemeExtend", props["Grapheme_Extend"])
    emit_ranges(out, "kUnprintable", unprintable_ranges(os.path.join(ucd, "UnicodeData.txt")))
    out.append("constexpr LowerMapping kLowerCase[] = {")
    for code, to in lower.items():
        padded = to + [0] * (3 - len(to))
        out.append(f"    {{0x{code:X}, {{" + ", ".join(f"0x{c:X}" for c in padded) + "}},")
    out.append("};")
    with open(os.path.join(out_dir, "unicode_tables.inc"), "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")
    write_normalization(ucd, version_of(derived), os.path.join(out_dir, "normalization_tables.inc"))


if __name__ == "__main__":
    main()
